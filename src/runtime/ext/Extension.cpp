#include "runtime/ext/Extension.h"

#include "runtime/core/Scheduler.h"
#include "runtime/device/Settings.h"

namespace rt::ext {

void Extension::postStatus(const std::string& code, const std::string& level, Value data) {
    std::weak_ptr<Object> weak = weak_from_this();
    std::weak_ptr<const void> life = lifeToken();
    scheduler().post([this, life, weak, code, level, data] {
        if (life.expired()) return;
        auto keep = weak.lock();
        Event e(STATUS);
        e.code = code;
        e.level = level;
        e.data = data;
        dispatchEvent(e);
    });
}

void Extension::postEvent(std::function<std::shared_ptr<Event>()> make) {
    std::weak_ptr<Object> weak = weak_from_this();
    std::weak_ptr<const void> life = lifeToken();
    scheduler().post([this, life, weak, make = std::move(make)] {
        if (life.expired()) return;
        auto keep = weak.lock();
        auto e = make();
        if (e) dispatchEvent(*e);
    });
}

Registry& registry() {
    static Registry r;
    return r;
}

void Registry::registerStandIn(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

void Registry::install(const std::string& name, std::shared_ptr<Extension> ext) { instances_[name] = std::move(ext); }

std::shared_ptr<Extension> Registry::get(const std::string& name) {
    auto it = instances_.find(name);
    if (it != instances_.end()) return it->second;
    auto f = factories_.find(name);
    if (f == factories_.end()) return nullptr;
    auto made = f->second(settings().extension(name));
    instances_[name] = made;
    return made;
}

bool Registry::has(const std::string& name) const { return instances_.count(name) || factories_.count(name); }

void Registry::resetInstances() { instances_.clear(); }

}  // namespace rt::ext

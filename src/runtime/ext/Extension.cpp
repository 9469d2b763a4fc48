/*
 * Delivers extension notices through the loop, reads typed settings with a logged fallback, and
 * keeps the registry of extensions. Posting captures the target's life token and checks it when
 * the task runs, so a notice to a destroyed target is dropped. The setting readers share one
 * lookup and differ in the test they put the value to. The registry makes an instance from its
 * factory on the first get and hands out that same one until it is replaced or reset.
 */
#include "runtime/ext/Extension.h"

#include <cmath>
#include <sstream>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Settings.h"

namespace rt::ext {

void Extension::postStatus(const std::string& code, const std::string& level, Value data) {
    std::weak_ptr<Object> weak = weak_from_this();
    std::weak_ptr<const void> life = lifeToken();
    scheduler().post([this, life, weak, code, level, data] {
        if (life.expired()) return;
        // Holds the object during dispatch, so a listener that lets go of the last other reference
        // does not destroy it midway. The lock may come back empty for an object no shared_ptr
        // owns; the life token alone decides whether to send.
        auto keep = weak.lock();
        Event e(STATUS);
        e.code = code;
        e.level = level;
        e.data = data;
        dispatchEvent(e);
    });
}

void Extension::postEvent(std::function<std::shared_ptr<Event>()> make) { postEventTo(*this, std::move(make)); }

void postEventTo(EventDispatcher& target, std::function<std::shared_ptr<Event>()> make) {
    EventDispatcher* to = &target;
    std::weak_ptr<Object> weak = target.weak_from_this();
    std::weak_ptr<const void> life = target.lifeToken();
    scheduler().post([to, life, weak, make = std::move(make)] {
        if (life.expired()) return;
        auto keep = weak.lock();
        // The event is built on the tick, so it shows the state of that moment, and `make` may
        // return null to send nothing.
        auto e = make();
        if (e) to->dispatchEvent(*e);
    });
}

void logStandIn(const std::string& extension, const std::string& message) {
    log::rt("ext", extension + ": " + message);
}

namespace {
// The value under `key` when the settings object has one.
const nlohmann::json* setting(const nlohmann::json& cfg, const char* key) {
    // A null or non-object config thus reads as all defaults, without a log line. A key holding
    // JSON null does count as present and fails the type tests. The pointer returned points into
    // `cfg`.
    if (!cfg.is_object()) return nullptr;
    auto it = cfg.find(key);
    return it == cfg.end() ? nullptr : &*it;
}
}  // namespace

bool settingBool(const nlohmann::json& cfg, const std::string& extension, const char* key, bool fallback) {
    const auto* v = setting(cfg, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    logStandIn(extension, std::string("setting '") + key + "' must be true or false; using " + (fallback ? "true" : "false"));
    return fallback;
}

std::string settingText(const nlohmann::json& cfg, const std::string& extension, const char* key,
                        const std::string& fallback) {
    const auto* v = setting(cfg, key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    logStandIn(extension, std::string("setting '") + key + "' must be a text; using \"" + fallback + "\"");
    return fallback;
}

double settingNumber(const nlohmann::json& cfg, const std::string& extension, const char* key, double fallback,
                     double min, double max) {
    const auto* v = setting(cfg, key);
    if (!v) return fallback;
    // Both ends are allowed: with 0 and 10, 10 passes while 10.5 is logged and replaced.
    if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= min && v->get<double>() <= max)
        return v->get<double>();
    std::ostringstream msg;
    msg << "setting '" << key << "' must be a number of at least " << min;
    if (max < std::numeric_limits<double>::max()) msg << " and at most " << max;
    msg << "; using " << fallback;
    logStandIn(extension, msg.str());
    return fallback;
}

std::string settingChoice(const nlohmann::json& cfg, const std::string& extension, const char* key,
                          const std::vector<std::string>& choices) {
    const auto* v = setting(cfg, key);
    // The first choice doubles as the default, so `choices` must not be empty.
    if (!v) return choices.front();
    if (v->is_string())
        for (const auto& c : choices)
            if (v->get<std::string>() == c) return c;
    std::string list;
    for (const auto& c : choices) list += (list.empty() ? "\"" : ", \"") + c + "\"";
    logStandIn(extension, std::string("setting '") + key + "' must be one of " + list + "; using \"" +
                              choices.front() + "\"");
    return choices.front();
}

Registry& registry() {
    static Registry r;
    return r;
}

// A later factory replaces the earlier one, but an instance already made stays in use until
// resetInstances.
void Registry::registerStandIn(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

void Registry::install(const std::string& name, std::shared_ptr<Extension> ext) { instances_[name] = std::move(ext); }

std::shared_ptr<Extension> Registry::get(const std::string& name) {
    // Instances come first, so an installed fake hides the factory. An unknown name is not
    // remembered, and a factory registered later still works.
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

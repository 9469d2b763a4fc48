/*
 * Forwards key-value calls to the app-group extension and turns enabled_ on once that extension
 * reports READY on a fitting device. init must come before instance; the key methods look the
 * extension up at each call and do nothing, or answer none or false, when it is absent.
 */
#include "com/privacy/AppGroup.h"

#include "com/privacy/Singleton.h"
#include "runtime/device/Device.h"
#include "runtime/ext/AppGroupDefaults.h"

namespace privacy {

using One = Singleton<AppGroup>;

void AppGroup::init() {
    if (One::make()) One::held()->setUp();
}

std::shared_ptr<AppGroup> AppGroup::instance() { return One::instance(); }

AppGroup* AppGroup::current() { return One::held().get(); }

AppGroup::AppGroup() { One::checkMaking(); }

AppGroup::~AppGroup() { ready_.disconnect(); }

std::shared_ptr<rt::ext::AppGroupDefaults> AppGroup::extension() const {
    rt::ext::registerAppGroupDefaultsStandIn();
    auto ext = rt::ext::registry().get<rt::ext::AppGroupDefaults>(rt::ext::AppGroupDefaults::NAME);
    return ext && ext->isSupported() ? ext : nullptr;
}

void AppGroup::setUp() {
    auto ext = extension();
    if (!ext) return;
    // The token tells the handler whether this object still exists before it touches a member.
    std::weak_ptr<const void> life = lifeToken();
    // Subscribed before setup(), so a READY sent during that call is not missed.
    ready_ = ext->on(rt::ext::STATUS, [this, life](rt::Event& e) {
        if (life.expired() || e.code != rt::ext::AppGroupDefaults::READY) return;
        const std::string maker = rt::device::manufacturer();
        // enabled_ is only ever switched on; with another manufacturer it stays false even after
        // READY.
        if (maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos) enabled_ = true;
    });
    ext->setup(SETUP_KEY, GROUP_IDENTIFIER, STORAGE_TYPE);
}

std::optional<std::string> AppGroup::getKeyValue(const std::string& key) const {
    auto ext = extension();
    return ext ? ext->get(key) : std::nullopt;
}

bool AppGroup::setKeyValue(const std::string& key, const std::string& value) {
    auto ext = extension();
    return ext && ext->set(key, value);
}

void AppGroup::RemoveKeyValue(const std::string& key) {
    if (auto ext = extension()) ext->remove(key);
}

void AppGroup::RemoveAll() {
    if (auto ext = extension()) ext->removeAll();
}

}  // namespace privacy

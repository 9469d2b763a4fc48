/*
 * Answers for the device's preferences, identifier and external files folder out of one settings
 * object, read in full by the constructor. Later reads use just the members filled there, and a
 * preference written at run time stays in memory, so it is gone with the instance. The registered
 * factory delays all this until the registry first needs the extension.
 */
#include "runtime/ext/AppExtension.h"

#include <memory>

#include "runtime/device/Application.h"
#include "runtime/ext/StandIn.h"
#include "runtime/files/Roots.h"

namespace rt::ext {

DesktopAppExtension::DesktopAppExtension(const nlohmann::json& config) {
    StandInConfig cfg(NAME, config);
    present_ = cfg.flag("present", mobileProfile());
    for (auto& [k, v] : cfg.object("preferences").items()) {
        if (v.is_string()) prefs_[k] = v.get<std::string>();
        else cfg.log("preference '" + k + "' must be a text; left out");
    }
    deviceId_ = cfg.text("deviceId", "desktop-device-id");
    std::string fallback =
        (files::roots().dataDirectory() / "external" / Application::instance().applicationId).string();
    // The fallback is worked out even when the setting is given, so Application and the roots must
    // be usable by then.
    externalDir_ = cfg.text("externalFilesDir", fallback);
}

std::string DesktopAppExtension::preference(const std::string& key) const {
    auto it = prefs_.find(key);
    return it == prefs_.end() ? std::string() : it->second;
}

std::string FakeAppExtension::preference(const std::string& key) const {
    auto it = preferences.find(key);
    return it == preferences.end() ? std::string() : it->second;
}

void registerAppExtensionStandIn() {
    auto& reg = registry();
    // An installed fake counts here too, and then no factory is registered.
    if (reg.has(AppExtension::NAME)) return;
    reg.registerStandIn(AppExtension::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopAppExtension>(config); });
}

}  // namespace rt::ext

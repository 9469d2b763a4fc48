/*
 * Gives the plugin's answers from settings on the desktop, and from plain fields in the fake. The
 * desktop class reads everything in its constructor and fails only for an identifier type it
 * lacks. In the fake, the native functions pass through one helper that records the call and can
 * make it throw, while present() and notify() bypass it.
 */
#include "runtime/ext/LumosnestPlugin.h"

#include <stdexcept>

#include "runtime/ext/StandIn.h"

namespace rt::ext {

DesktopLumosnestPlugin::DesktopLumosnestPlugin(const nlohmann::json& config) {
    StandInConfig cfg(NAME, config);
    present_ = cfg.flag("present", mobileProfile());
    supported_ = cfg.flag("supported", true);
    version_ = cfg.text("version", "desktop");
    implementation_ = cfg.text("implementation", "desktop");
    const auto& ids = cfg.object("deviceIds");
    // The default applies only when no identifiers are given. With {"other": "x"} the type
    // "vendor" is unknown and deviceUniqueId("vendor") throws; a lone entry that is not a text has
    // the same effect.
    if (ids.empty()) ids_["vendor"] = "desktop-vendor-id";
    for (auto& [type, id] : ids.items()) {
        if (id.is_string()) ids_[type] = id.get<std::string>();
        else cfg.log("device id '" + type + "' must be a text; left out");
    }
}

std::string DesktopLumosnestPlugin::deviceUniqueId(const std::string& type) {
    auto it = ids_.find(type);
    if (it == ids_.end()) throw std::runtime_error("no device identifier of the type \"" + type + "\"");
    return it->second;
}

void FakeLumosnestPlugin::call(const std::string& what) const {
    // Recorded before the throw, so failed calls show up in `calls` as well.
    calls.push_back(what);
    if (failing) throw std::runtime_error("the native call " + what + " failed");
}

bool FakeLumosnestPlugin::isSupported() const {
    call("isSupported");
    return supported;
}

std::string FakeLumosnestPlugin::version() {
    call("version");
    return versionText;
}

std::string FakeLumosnestPlugin::implementation() {
    call("implementation");
    return implementationText;
}

std::string FakeLumosnestPlugin::deviceUniqueId(const std::string& type) {
    call("deviceUniqueId:" + type);
    auto it = ids.find(type);
    // An unknown type fails even when `failing` is off, as on the desktop.
    if (it == ids.end()) throw std::runtime_error("no device identifier of the type \"" + type + "\"");
    return it->second;
}

void FakeLumosnestPlugin::listenFor(const std::string& type) { call("addEventListener:" + type); }

void registerLumosnestPluginStandIn() {
    auto& reg = registry();
    if (reg.has(LumosnestPlugin::NAME)) return;
    reg.registerStandIn(LumosnestPlugin::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopLumosnestPlugin>(config); });
}

}  // namespace rt::ext

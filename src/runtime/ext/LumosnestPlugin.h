#pragma once
// The cross-promotion library's own native extension ("com.lumosnest.Plugin"): whether it is
// supported, its version and implementation texts, the device identifier of a type ("vendor" by
// default), and notices of packages removed from the device once asked for. It reports with status
// notices (ext::STATUS) posted on the loop: code "extension:error" with the error text as level, or
// "packagemanager:packageremoved" with a JSON object {"packageName": ...} as level.
//
// Three implementations: the interface, the desktop stand-in "lumosnest" (settings object
// "extensions": {"lumosnest": {...}}, see DesktopLumosnestPlugin) and FakeLumosnestPlugin for tests.
// A native function that fails throws std::runtime_error.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt::ext {

class LumosnestPlugin : public Extension {
public:
    static inline const std::string NAME = "lumosnest";
    static inline const std::string CONTEXT_ID = "com.lumosnest.Plugin";
    static inline const std::string ERROR = "extension:error";
    static inline const std::string PACKAGE_REMOVED = "packagemanager:packageremoved";

    LumosnestPlugin() : Extension(NAME) {}

    // Whether the native side is on the device at all (an extension context can be made).
    virtual bool present() const = 0;
    // The native functions: "isSupported" is isSupported(), then "version", "implementation",
    // "deviceUniqueId" and "addEventListener" (from then on, notices of that type are sent).
    virtual std::string version() = 0;
    virtual std::string implementation() = 0;
    virtual std::string deviceUniqueId(const std::string& type) = 0;
    virtual void listenFor(const std::string& type) = 0;
};

// The desktop stand-in. Settings (each optional):
//   "present": bool         default true on the android and ios profiles, false on linux
//   "supported": bool       default true
//   "version": text         default "desktop"
//   "implementation": text  default "desktop"
//   "deviceIds": {type: text}   device identifiers by type; default {"vendor": "desktop-vendor-id"};
//                           a type it lacks fails
// A setting of the wrong type is logged with its name and the default is used.
class DesktopLumosnestPlugin : public LumosnestPlugin {
public:
    explicit DesktopLumosnestPlugin(const nlohmann::json& config);
    bool present() const override { return present_; }
    bool isSupported() const override { return supported_; }
    std::string version() override { return version_; }
    std::string implementation() override { return implementation_; }
    std::string deviceUniqueId(const std::string& type) override;
    void listenFor(const std::string&) override {}

private:
    bool present_;
    bool supported_;
    std::string version_;
    std::string implementation_;
    std::map<std::string, std::string> ids_;
};

// Scriptable in tests: set the answers, read the calls, send notices.
class FakeLumosnestPlugin : public LumosnestPlugin {
public:
    bool isPresent = true;
    bool supported = true;
    std::string versionText = "9.9.9";
    std::string implementationText = "fake";
    std::map<std::string, std::string> ids = {{"vendor", "fake-vendor-id"}};
    // Every native function fails (throws) while set.
    bool failing = false;
    // Native calls in order ("isSupported", "version", "deviceUniqueId:vendor", "addEventListener:<type>").
    mutable std::vector<std::string> calls;

    bool present() const override { return isPresent; }
    bool isSupported() const override;
    std::string version() override;
    std::string implementation() override;
    std::string deviceUniqueId(const std::string& type) override;
    void listenFor(const std::string& type) override;
    // A notice, delivered on the loop at the next tick.
    void notify(const std::string& code, const std::string& level) { postStatus(code, level); }

private:
    void call(const std::string& what) const;
};

// Registers the desktop stand-in under LumosnestPlugin::NAME (once).
void registerLumosnestPluginStandIn();

}  // namespace rt::ext

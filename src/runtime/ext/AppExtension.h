#pragma once
// The application native extension: platform preferences read as text by key (the IAB TCF v2
// strings the ad network's consent form leaves on the device), the device's unique identifier and the
// app's external files directory.
//
// Desktop stand-in "application" (settings "extensions": {"application": {...}}):
//   "present": bool            default true on the android and ios profiles, false on linux
//   "preferences": {key: text} the platform preference store (a key it lacks reads as "")
//   "deviceId": text           default "desktop-device-id"
//   "externalFilesDir": text   default <data folder>/external/<application id>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt::ext {

class AppExtension : public Extension {
public:
    static inline const std::string NAME = "application";
    AppExtension() : Extension(NAME) {}
    // A key the preference store does not hold reads as the empty text.
    virtual std::string preference(const std::string& key) const = 0;
    virtual std::string deviceUniqueId() const = 0;
    virtual std::string externalFilesDirectory() const = 0;
    // The platform's preference store changes (the ad network's consent form writes it).
    virtual void setPreference(const std::string& key, const std::string& value) = 0;
};

class DesktopAppExtension : public AppExtension {
public:
    explicit DesktopAppExtension(const nlohmann::json& config);
    bool isSupported() const override { return present_; }
    std::string preference(const std::string& key) const override;
    std::string deviceUniqueId() const override { return deviceId_; }
    std::string externalFilesDirectory() const override { return externalDir_; }
    void setPreference(const std::string& key, const std::string& value) override { prefs_[key] = value; }

private:
    bool present_;
    std::map<std::string, std::string> prefs_;
    std::string deviceId_;
    std::string externalDir_;
};

// Scriptable in tests: set the fields.
class FakeAppExtension : public AppExtension {
public:
    bool isSupported() const override { return present; }
    std::string preference(const std::string& key) const override;
    std::string deviceUniqueId() const override { return deviceId; }
    std::string externalFilesDirectory() const override { return externalDir; }
    void setPreference(const std::string& key, const std::string& value) override { preferences[key] = value; }
    bool present = true;
    std::map<std::string, std::string> preferences;
    std::string deviceId = "fake-device-id";
    std::string externalDir;
};

// Registers the desktop stand-in under AppExtension::NAME (once).
void registerAppExtensionStandIn();

}  // namespace rt::ext

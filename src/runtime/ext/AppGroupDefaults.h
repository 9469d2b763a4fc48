#pragma once
// The app-group shared-defaults extension: a key-value store of texts shared by one maker's apps.
// `setup` starts it; a READY notice (ext::STATUS) tells that it has finished.
//
// Desktop stand-in "appGroup" (settings "extensions": {"appGroup": {...}}): keeps the group's texts
// in the local store "appGroup:<group>" (shared by every app run on the same data folder, which is as
// near as the desktop comes to a group of apps).
//   "present": bool   default true on the android and ios profiles, false on linux
//   "ready": "now" | "later" | "never" | "fail", "delayMs": number   when the READY notice comes
//                      ("fail" sends none)
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt::ext {

class AppGroupDefaults : public Extension {
public:
    static inline const std::string NAME = "appGroup";
    static inline const std::string READY = "READY";
    AppGroupDefaults() : Extension(NAME) {}
    virtual void setup(const std::string& key, const std::string& groupId, const std::string& storageType) = 0;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void removeAll() = 0;
};

class DesktopAppGroupDefaults : public AppGroupDefaults {
public:
    explicit DesktopAppGroupDefaults(const nlohmann::json& config);
    bool isSupported() const override { return present_; }
    void setup(const std::string& key, const std::string& groupId, const std::string& storageType) override;
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void removeAll() override;

private:
    std::string storeName() const { return "appGroup:" + group_; }
    bool present_;
    nlohmann::json config_;
    std::string group_;
};

// Scriptable in tests: the values live in `values`; setups are recorded; ready() sends the notice.
class FakeAppGroupDefaults : public AppGroupDefaults {
public:
    bool isSupported() const override { return present; }
    void setup(const std::string& key, const std::string& groupId, const std::string& storageType) override;
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override { values.erase(key); }
    void removeAll() override { values.clear(); }
    void ready() { postStatus(READY); }
    bool present = true;
    bool stores = true;  // what set() answers
    std::map<std::string, std::string> values;
    std::vector<std::string> setups;  // "key|group|type"
};

void registerAppGroupDefaultsStandIn();

}  // namespace rt::ext

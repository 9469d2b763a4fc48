/*
 * Keeps a group's texts in a local store named after the group, and offers a fake that keeps them
 * in a map. The desktop class holds no store handle: each call opens the store by name, so setup
 * must run first to choose the group. Each desktop change is followed by a flush.
 */
#include "runtime/ext/AppGroupDefaults.h"

#include <memory>

#include "runtime/ext/StandIn.h"
#include "runtime/store/Store.h"

namespace rt::ext {

DesktopAppGroupDefaults::DesktopAppGroupDefaults(const nlohmann::json& config) : config_(config) {
    StandInConfig cfg(NAME, config);
    present_ = cfg.flag("present", mobileProfile());
}

void DesktopAppGroupDefaults::setup(const std::string&, const std::string& groupId, const std::string&) {
    group_ = groupId;
    StandInConfig cfg(NAME, config_);
    // The plan is read from the kept settings at each setup. The callback holds a bare `this`,
    // hence the life token beside it.
    AnswerPlan::read(cfg, "ready").run(lifeToken(), [this] { postStatus(READY); });
}

std::optional<std::string> DesktopAppGroupDefaults::get(const std::string& key) const {
    auto v = store::Store::open(storeName()).get(key);
    // A missing key and a value that is not a text look the same to the caller.
    if (!v || !v->isText()) return std::nullopt;
    return v->asText();
}

bool DesktopAppGroupDefaults::set(const std::string& key, const std::string& value) {
    auto st = store::Store::open(storeName());
    // True needs both steps; a refused set skips the flush.
    return st.set(key, store::StoreValue(value)) && st.flush();
}

void DesktopAppGroupDefaults::remove(const std::string& key) {
    auto st = store::Store::open(storeName());
    st.remove(key);
    st.flush();
}

void DesktopAppGroupDefaults::removeAll() {
    auto st = store::Store::open(storeName());
    st.clear();
    st.flush();
}

void FakeAppGroupDefaults::setup(const std::string& key, const std::string& groupId, const std::string& type) {
    setups.push_back(key + "|" + groupId + "|" + type);
}

std::optional<std::string> FakeAppGroupDefaults::get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool FakeAppGroupDefaults::set(const std::string& key, const std::string& value) {
    // A refused write leaves the old value in place.
    if (!stores) return false;
    values[key] = value;
    return true;
}

void registerAppGroupDefaultsStandIn() {
    auto& reg = registry();
    if (reg.has(AppGroupDefaults::NAME)) return;
    reg.registerStandIn(AppGroupDefaults::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopAppGroupDefaults>(config); });
}

}  // namespace rt::ext

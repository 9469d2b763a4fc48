#include "runtime/ext/StandIn.h"

#include "runtime/core/Scheduler.h"
#include "runtime/device/Device.h"
#include "runtime/ext/Extension.h"

namespace rt::ext {

bool mobileProfile() {
    const std::string profile = device::profileName();
    return profile == "android" || profile == "ios";
}

StandInConfig::StandInConfig(std::string owner, const nlohmann::json& config) : owner_(std::move(owner)) {
    // A null config counts as no settings and is not logged. In both fallback cases config_ stays
    // null, so object() finds no key in it.
    if (config.is_object()) config_ = config;
    else if (!config.is_null()) log("settings must be an object; using the defaults");
}

void StandInConfig::log(const std::string& message) const { logStandIn(owner_, message); }

bool StandInConfig::flag(const char* key, bool fallback) const { return settingBool(config_, owner_, key, fallback); }

std::string StandInConfig::text(const char* key, const std::string& fallback) const {
    return settingText(config_, owner_, key, fallback);
}

double StandInConfig::number(const char* key, double fallback, double min, double max) const {
    return settingNumber(config_, owner_, key, fallback, min, max);
}

std::string StandInConfig::choice(const char* key, const std::vector<std::string>& choices) const {
    return settingChoice(config_, owner_, key, choices);
}

const nlohmann::json& StandInConfig::object(const char* key) const {
    // Static because a reference is returned. The other result points into config_ and is valid
    // only as long as this object.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!config_.contains(key)) return empty;
    if (config_[key].is_object()) return config_[key];
    log(std::string("setting '") + key + "' must be an object; ignored");
    return empty;
}

AnswerPlan AnswerPlan::read(const StandInConfig& cfg, const char* key, const char* fallback) {
    AnswerPlan p;
    std::string m = cfg.text(key, fallback);
    if (m == "later") p.mode = Mode::Later;
    else if (m == "never") p.mode = Mode::Never;
    else if (m == "fail") p.mode = Mode::Fail;
    else if (m != "now") cfg.log(std::string("setting '") + key + "' must be now, later, never or fail; using now");
    // Without a delayMs setting, later waits 1000 ms and fail 0.
    p.delayMs = cfg.number("delayMs", p.mode == Mode::Later ? 1000 : 0, 0);
    return p;
}

void AnswerPlan::run(std::weak_ptr<const void> owner, std::function<void()> ok, std::function<void()> failed) const {
    if (mode == Mode::Never) return;
    // Fail without a failure callback schedules nothing, and Now ignores any delayMs that was
    // read.
    auto fn = mode == Mode::Fail ? std::move(failed) : std::move(ok);
    if (!fn) return;
    scheduler().setTimeout(std::move(fn), mode == Mode::Now ? 0 : delayMs, std::move(owner));
}

}  // namespace rt::ext

#pragma once
// What the desktop stand-ins of the consent chain's extensions share: their settings object read
// through the setting* helpers of Extension.h, when they answer (at once, later, never, or with a
// failure), and the profile test.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt::ext {

// True on the "android" and "ios" device profiles, where the extensions exist.
bool mobileProfile();

// The settings object of one stand-in, read with its name in every log line.
class StandInConfig {
public:
    StandInConfig(std::string owner, const nlohmann::json& config);
    bool flag(const char* key, bool fallback) const;
    std::string text(const char* key, const std::string& fallback) const;
    double number(const char* key, double fallback, double min = -1e15, double max = 1e15) const;
    // One of `choices` (the first is the default).
    std::string choice(const char* key, const std::vector<std::string>& choices) const;
    // An object under `key` (an empty one when absent or not an object).
    const nlohmann::json& object(const char* key) const;
    void log(const std::string& message) const;

private:
    std::string owner_;
    nlohmann::json config_;
};

// When a stand-in answers a request: "now" (on the loop at the next tick), "later" (after `delayMs`),
// "never", or "fail" (the failure path, at the next tick or after the delay).
struct AnswerPlan {
    enum class Mode { Now, Later, Never, Fail };
    Mode mode = Mode::Now;
    double delayMs = 0;
    // Reads "<key>" ("now" | "later" | "never" | "fail", default `fallback`) and "delayMs".
    static AnswerPlan read(const StandInConfig& cfg, const char* key, const char* fallback = "now");
    // Runs `ok` or `failed` as planned, never inside the caller's own call; nothing once `owner` is gone.
    void run(std::weak_ptr<const void> owner, std::function<void()> ok, std::function<void()> failed = {}) const;
};

}  // namespace rt::ext

#pragma once
// What the desktop stand-ins of the native extensions share: reading their settings object
// ("extensions": {"<name>": {...}}) with a clear log line and the default for a value of the wrong
// type, when they answer (at once, later, never, or with a failure), and the cards they show a person.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/core/Scheduler.h"
#include "runtime/display/Container.h"
#include "runtime/display/TextField.h"

namespace rt::ext {

// True on the "android" and "ios" device profiles, where the extensions exist.
bool mobileProfile();

// Settings values of one stand-in; `owner` names it in log lines ("adId: setting 'status' ...").
class StandInConfig {
public:
    StandInConfig(std::string owner, const nlohmann::json& config);
    bool flag(const char* key, bool fallback) const;
    std::string text(const char* key, const std::string& fallback) const;
    double number(const char* key, double fallback) const;
    // One of `choices` (the first is the default).
    std::string choice(const char* key, std::initializer_list<const char*> choices) const;
    const nlohmann::json& object(const char* key) const;
    const std::string& owner() const { return owner_; }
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

// A full-stage card of the stand-ins: a dim backdrop, a cream panel with a title and a text, and
// the given buttons under it; it takes every press. `host` receives it (the stage when absent).
std::shared_ptr<Container> standInCard(const std::string& name, const std::string& title, const std::string& text);
// A wide rounded button with a caption, for a stand-in card (220 x 96).
std::shared_ptr<Container> standInButton(const std::string& name, const std::string& caption, uint32_t face);
std::shared_ptr<TextField> standInLabel(const std::string& text, double x, double y, double w, double h, double size,
                                        uint32_t color, bool bold);

}  // namespace rt::ext

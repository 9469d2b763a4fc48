#include "runtime/ext/StandIn.h"

#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"

namespace rt::ext {

namespace {
// Palette (ART.md).
constexpr uint32_t kInk = 0x3D3A4B, kCream = 0xFFF4E0, kNight = 0x2E2B3F, kWhite = 0xFFFFFF;
}  // namespace

bool mobileProfile() {
    const std::string profile = device::profileName();
    return profile == "android" || profile == "ios";
}

StandInConfig::StandInConfig(std::string owner, const nlohmann::json& config) : owner_(std::move(owner)) {
    if (config.is_object()) config_ = config;
    else if (!config.is_null()) log("settings must be an object; using the defaults");
}

void StandInConfig::log(const std::string& message) const { log::rt("ext", owner_ + ": " + message); }

bool StandInConfig::flag(const char* key, bool fallback) const {
    if (!config_.contains(key)) return fallback;
    if (config_[key].is_boolean()) return config_[key].get<bool>();
    log(std::string("setting '") + key + "' must be true or false; using " + (fallback ? "true" : "false"));
    return fallback;
}

std::string StandInConfig::text(const char* key, const std::string& fallback) const {
    if (!config_.contains(key)) return fallback;
    if (config_[key].is_string()) return config_[key].get<std::string>();
    log(std::string("setting '") + key + "' must be a text; using \"" + fallback + "\"");
    return fallback;
}

double StandInConfig::number(const char* key, double fallback) const {
    if (!config_.contains(key)) return fallback;
    if (config_[key].is_number()) return config_[key].get<double>();
    log(std::string("setting '") + key + "' must be a number; using " + std::to_string(fallback));
    return fallback;
}

std::string StandInConfig::choice(const char* key, std::initializer_list<const char*> choices) const {
    std::string first = *choices.begin();
    std::string v = text(key, first);
    for (const char* c : choices)
        if (v == c) return v;
    std::string all;
    for (const char* c : choices) all += std::string(all.empty() ? "" : ", ") + c;
    log(std::string("setting '") + key + "' must be one of " + all + "; using " + first);
    return first;
}

const nlohmann::json& StandInConfig::object(const char* key) const {
    static const nlohmann::json empty = nlohmann::json::object();
    if (!config_.contains(key)) return empty;
    if (config_[key].is_object()) return config_[key];
    log(std::string("setting '") + key + "' must be an object; ignored");
    return empty;
}

AnswerPlan AnswerPlan::read(const StandInConfig& cfg, const char* key, const char* fallback) {
    AnswerPlan p;
    std::string m = cfg.text(key, fallback);
    if (m == "now") p.mode = Mode::Now;
    else if (m == "later") p.mode = Mode::Later;
    else if (m == "never") p.mode = Mode::Never;
    else if (m == "fail") p.mode = Mode::Fail;
    else cfg.log(std::string("setting '") + key + "' must be now, later, never or fail; using now");
    p.delayMs = std::max(0.0, cfg.number("delayMs", p.mode == Mode::Later ? 1000 : 0));
    return p;
}

void AnswerPlan::run(std::weak_ptr<const void> owner, std::function<void()> ok, std::function<void()> failed) const {
    if (mode == Mode::Never) return;
    auto fn = mode == Mode::Fail ? std::move(failed) : std::move(ok);
    if (!fn) return;
    scheduler().setTimeout(std::move(fn), mode == Mode::Now ? 0 : delayMs, std::move(owner));
}

std::shared_ptr<TextField> standInLabel(const std::string& text, double x, double y, double w, double h, double size,
                                        uint32_t color, bool bold) {
    auto tf = std::make_shared<TextField>();
    tf->setPosition(x, y);
    tf->setBox(w, h);
    tf->multiline = true;
    tf->wordWrap = true;
    tf->selectable = false;
    tf->setMouseEnabled(false);
    TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = color;
    f.align = "center";
    tf->setDefaultTextFormat(f);
    tf->setText(text);
    return tf;
}

std::shared_ptr<Container> standInCard(const std::string& name, const std::string& title, const std::string& text) {
    auto c = std::make_shared<Container>();
    c->setName(name);
    auto& g = c->graphics;
    g.beginFill(kNight, 0.6);
    g.drawRect(0, 0, Stage::kDesignWidth, Stage::kDesignHeight);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(kCream);
    g.drawRoundRect(240, 134, 800, 500, 24);
    g.endFill();
    c->addChild(standInLabel(title, 280, 170, 720, 60, 34, kInk, true));
    c->addChild(standInLabel(text, 300, 250, 680, 200, 22, kInk, false));
    return c;
}

std::shared_ptr<Container> standInButton(const std::string& name, const std::string& caption, uint32_t face) {
    auto b = std::make_shared<Container>();
    b->setName(name);
    b->setButtonMode(true);
    b->setMouseChildren(false);
    auto& g = b->graphics;
    g.lineStyle(4, kInk);
    g.beginFill(face);
    g.drawRoundRect(-110, -48, 220, 96, 24);
    g.endFill();
    b->addChild(standInLabel(caption, -105, -18, 210, 40, 24, kWhite, true));
    return b;
}

}  // namespace rt::ext

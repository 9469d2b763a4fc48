#include "consent/BootUp.h"

#include <optional>
#include <stdexcept>

#include "runtime/core/RunScope.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Device.h"
#include "runtime/device/Settings.h"
#include "consent/GateHost.h"

// First form of the consent gate: the chain settles by itself one tick after it starts (after an
// optional delay from the settings, extension "consent", key "delayMs"), so the shell's preloader
// and its waits can be played and tested before the privacy library stands. The consent values its
// getters answer come from the same settings object, under the global values' names ("int_coppa",
// "int_coppa_eu", "int_coppa_wr", "int_iba", "int_fundingchoice": numbers; "str_content_rating",
// "str_country": texts), read at each call; unset, they answer as a user who has given none.
namespace consent {

namespace {

std::shared_ptr<BootUp>& single() {
    static std::shared_ptr<BootUp> gate;
    rt::run::onReset(&gate, [] { BootUp::reset(); });
    return gate;
}
// A consent value of the settings: the number under an "int_" name (none when unset or not a number)
// and the text under a "str_" name.
std::optional<double> intValue(const char* name) {
    auto cfg = rt::settings().extension("consent");
    auto it = cfg.find(name);
    if (it == cfg.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}
std::string strValue(const char* name) {
    auto cfg = rt::settings().extension("consent");
    auto it = cfg.find(name);
    return it != cfg.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool flagSet(const char* name) {
    auto v = intValue(name);
    return v && *v != 0;
}

bool& constructing() {
    static bool flag = false;
    return flag;
}

}  // namespace

std::shared_ptr<BootUp> BootUp::init() {
    auto& gate = single();
    if (gate) return gate;
    constructing() = true;
    try {
        gate = std::make_shared<BootUp>();
    } catch (...) {
        constructing() = false;
        throw;
    }
    constructing() = false;
    return gate;
}

std::shared_ptr<BootUp> BootUp::instance() {
    if (!single()) throw std::logic_error("Call init method first");
    return single();
}

void BootUp::reset() {
    auto& gate = single();
    if (!gate) return;
    gate->removeFromParent();
    gate.reset();
}

BootUp::BootUp() {
    if (!constructing()) throw std::logic_error("Instantiate with init() first");
    setName("bootUp");
    // The gate starts its work on the next frame tick; it lives for the whole run, on stage or not.
    setTimeOutlivesStage(true);
    after(0, [this] { begin(); });
}

BootUp::~BootUp() = default;

void BootUp::begin() {
    if (started_) return;
    started_ = true;
    rt::log::trace("[BootUp] start");
    double delayMs = 0;
    auto cfg = rt::settings().extension("consent");
    if (auto it = cfg.find("delayMs"); it != cfg.end() && it->is_number()) delayMs = it->get<double>();
    if (delayMs < 0) delayMs = 0;
    after(delayMs, [this] { startApp(); });
}

void BootUp::startApp() {
    if (isInit_) return;
    rt::log::trace("[BootUp] startApp");
    auto* host = GateHost::of(this);
    if (host) {
        if (auto bar = host->preloaderPanel()) {
            bar->setVisible(true);
            bar->goTo(1);
        }
        host->startNetworkWatcher();
    }
    dispatch(CONSENT_ACQUIRE);
    isInit_ = true;
    // The dispatch may have taken the gate off its host; look again.
    if (auto* h = GateHost::of(this)) h->setPreloaderActive(0);
}

void BootUp::addConfigBtn(const std::shared_ptr<rt::Clip>& clip) {
    if (!clip) return;
    // Placeholder corner menu: a small round button with an "i"; the privacy library replaces it.
    auto menu = std::make_shared<rt::Clip>();
    menu->setName("btnConfig");
    menu->graphics.lineStyle(4, 0x3D3A4B);
    menu->graphics.beginFill(0xFFF4E0);
    menu->graphics.drawCircle(0, 0, 24);
    menu->graphics.endFill();
    menu->graphics.noLine();
    menu->graphics.beginFill(0x3FA7D6);
    menu->graphics.drawCircle(0, -10, 4);
    menu->graphics.drawRoundRect(-4, -3, 8, 17, 4);
    menu->graphics.endFill();
    clip->addChild(menu);
}

bool BootUp::isCoppa() const { return flagSet("int_coppa"); }
bool BootUp::isCoppaEU() const { return flagSet("int_coppa_eu"); }
bool BootUp::isCoppaWR() const { return flagSet("int_coppa_wr"); }
bool BootUp::isIBA() const {
    auto v = intValue("int_iba");
    return v && *v == 1;
}
bool BootUp::isFundingChoice() const { return flagSet("int_fundingchoice"); }
std::string BootUp::getContentRating() const { return strValue("str_content_rating"); }
std::string BootUp::approximativeRegion() const { return strValue("str_country"); }
std::string BootUp::advertiserId() const { return ""; }
std::string BootUp::os() const { return rt::device::profileName(); }
int BootUp::agree() const { return 0; }

}  // namespace consent

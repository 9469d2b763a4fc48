#include "consent/BootUp.h"

#include <stdexcept>

#include "runtime/core/RunScope.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Device.h"
#include "runtime/device/Settings.h"
#include "consent/GateHost.h"

// First form of the consent gate: the chain settles by itself one tick after it starts (after an
// optional delay from the settings, extension "consent", key "delayMs"), so the shell's preloader
// and its waits can be played and tested before the privacy library stands.
namespace consent {

namespace {

std::shared_ptr<BootUp>& single() {
    static std::shared_ptr<BootUp> gate;
    rt::run::onReset(&gate, [] { BootUp::reset(); });
    return gate;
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
    bool first = !isInit_;
    if (first) rt::log::trace("[BootUp] startApp");
    dispatch(CONSENT_ACQUIRE);
    isInit_ = true;
    if (!first) return;
    if (auto* host = GateHost::of(this)) {
        if (auto bar = host->preloaderPanel()) {
            bar->setVisible(true);
            bar->goTo(1);
        }
        host->setPreloaderActive(0);
    }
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

bool BootUp::isCoppa() const { return false; }
bool BootUp::isCoppaEU() const { return false; }
bool BootUp::isCoppaWR() const { return false; }
bool BootUp::isIBA() const { return false; }
bool BootUp::isFundingChoice() const { return false; }
std::string BootUp::getContentRating() const { return ""; }
std::string BootUp::approximativeRegion() const { return ""; }
std::string BootUp::advertiserId() const { return ""; }
std::string BootUp::os() const { return rt::device::profileName(); }
int BootUp::agree() const { return 0; }

}  // namespace consent

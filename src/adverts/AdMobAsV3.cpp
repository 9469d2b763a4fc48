#include "adverts/AdMobAsV3.h"

#include <stdexcept>

#include "consent/BootUp.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/device/Device.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

// First form of the advert manager: supported or not by its extension stand-in; an interstitial is
// a loading card for 3 s of frame ticks, then an advert card with a close button (with fill) or
// "FAILED_LOAD" (without, or within 7 s of an activation). No banner unit is configured, so banner
// requests only log.
namespace adverts {

namespace {

void trace(const std::string& line) { rt::log::trace("[AdMob] " + line); }

// An interstitial shows only when more than this has passed since the last activation.
constexpr double kAfterActivationMs = 7000;

// A full-stage container drawn in code.
std::shared_ptr<rt::Container> card(const std::string& name) {
    auto c = std::make_shared<rt::Container>();
    c->setName(name);
    return c;
}

std::shared_ptr<rt::TextField> label(const std::string& text, double x, double y, double w, double h, double size,
                                     uint32_t color) {
    auto t = std::make_shared<rt::TextField>();
    t->setPosition(x, y);
    t->setBox(w, h);
    rt::TextFormat f;
    f.size = size;
    f.bold = true;
    f.color = color;
    f.align = "center";
    t->setDefaultTextFormat(f);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}

}  // namespace

AdMobAsV3::AdMobAsV3(rt::Stage* stage, std::string, std::string androidInterstitialId, std::string,
                     std::string iosInterstitialId, int, int, bool, bool, bool, std::string, std::string,
                     std::string)
    : stage_(stage) {
    rt::ext::registerAdNetworkStandIn();
    auto ext = rt::ext::registry().get(rt::ext::AdNetwork::NAME);
    supported_ = ext && ext->isSupported();
    bool ios = rt::device::manufacturer().find("iOS") != std::string::npos;
    interstitialId_ = ios ? iosInterstitialId : androidInterstitialId;
    if (!supported_) return;

    lastActivationMs_ = rt::now();
    auto life = lifeToken();
    auto& app = rt::Application::instance();
    deactivateConn_ = app.on(rt::Application::DEACTIVATE, [this](rt::Event&) { deactivated_ = true; }, 0, false, life);
    exitConn_ = app.on(rt::Application::EXITING, [this](rt::Event&) { deactivated_ = true; }, 0, false, life);
    activateConn_ = app.on(rt::Application::ACTIVATE, [this](rt::Event&) {
        deactivated_ = false;
        lastActivationMs_ = rt::now();
    }, 0, false, life);

    // The ad network starts once consent is settled.
    try {
        auto gate = consent::BootUp::instance();
        if (gate->isInit()) initNetwork();
        else consentConn_ = gate->on(consent::BootUp::CONSENT_ACQUIRE, [this](rt::Event&) { initNetwork(); }, 0,
                                     false, life);
    } catch (const std::logic_error&) {
        // No gate yet: the network starts at the first advert request.
    }
}

AdMobAsV3::~AdMobAsV3() {
    consentConn_.disconnect();
    activateConn_.disconnect();
    deactivateConn_.disconnect();
    exitConn_.disconnect();
    tickConn_.disconnect();
    closeCover();
}

bool AdMobAsV3::isSupported() const { return supported_; }

void AdMobAsV3::initNetwork() {
    if (initialised_) return;
    initialised_ = true;
    consentConn_.disconnect();
    trace("init");
}

void AdMobAsV3::showInterstitialAd(bool) {
    if (deactivated_) return;
    if (!supported_) {
        dispatch(FAILED_LOAD);
        return;
    }
    if (showingInterstitial()) return;
    initNetwork();
    destroyAd();
    if (!stage_) {
        dispatch(FAILED_LOAD);
        return;
    }
    auto c = card("admobLoading");
    c->graphics.beginFill(0x2E2B3F, 0.85);
    c->graphics.drawRect(0, 0, rt::Stage::kDesignWidth, rt::Stage::kDesignHeight);
    c->graphics.beginFill(0xFFF4E0);
    c->graphics.drawRoundRect(440, 284, 400, 200, 24);
    c->graphics.beginFill(0x3FA7D6);
    for (int i = 0; i < 3; ++i) c->graphics.drawCircle(580 + i * 60, 420, 14);
    c->graphics.endFill();
    c->addChild(label("Loading", 440, 320, 400, 60, 36, 0x3D3A4B));
    stage_->addChild(c);
    cover_ = c;

    // 3 s of frame ticks, not counted while the app is in the background.
    ticksLeft_ = static_cast<int>(rt::scheduler().frameRate() * 3);
    tickConn_ = rt::scheduler().ticker().on(rt::events::TICK, [this](rt::Event&) {
        if (deactivated_) return;
        if (--ticksLeft_ > 0) return;
        tickConn_.disconnect();
        auto ext = rt::ext::registry().get<rt::ext::AdNetwork>(rt::ext::AdNetwork::NAME);
        // No advert within 7 s of an activation: the player has just come back.
        if (ext && ext->fill() && rt::now() - lastActivationMs_ > kAfterActivationMs) {
            showAdvertCard();
        } else {
            closeCover();
            dispatch(FAILED_LOAD);
        }
    }, 0, false, lifeToken());
}

void AdMobAsV3::showAdvertCard() {
    closeCover();
    if (!stage_) return;
    auto c = card("admobAdvert");
    c->graphics.beginFill(0x8FD3F4);
    c->graphics.drawRect(0, 0, rt::Stage::kDesignWidth, rt::Stage::kDesignHeight);
    c->graphics.beginFill(0xFFFFFF);
    c->graphics.drawRoundRect(240, 154, 800, 460, 24);
    c->graphics.beginFill(0xFFD23F);
    c->graphics.drawCircle(640, 360, 90);
    c->graphics.endFill();
    c->addChild(label("ADVERT", 240, 500, 800, 70, 44, 0x3D3A4B));

    // The close button: a coral disc with a white cross, 112 px across.
    auto close = std::make_shared<rt::Container>();
    close->setName("close_btn");
    close->setPosition(1160, 96);
    close->graphics.lineStyle(4, 0x3D3A4B);
    close->graphics.beginFill(0xFF6B6B);
    close->graphics.drawCircle(0, 0, 56);
    close->graphics.endFill();
    close->graphics.lineStyle(10, 0xFFFFFF);
    close->graphics.moveTo(-20, -20);
    close->graphics.lineTo(20, 20);
    close->graphics.moveTo(20, -20);
    close->graphics.lineTo(-20, 20);
    close->setButtonMode(true);
    close->setMouseChildren(false);
    close->on(rt::PointerEvent::CLICK, [this](rt::Event&) {
        closeCover();
        dispatch(SCREEN_DISMISSED);
    }, 0, false, lifeToken());
    c->addChild(close);
    stage_->addChild(c);
    cover_ = c;
}

void AdMobAsV3::closeCover() {
    if (auto c = cover_.lock()) c->removeFromParent();
    cover_.reset();
}

void AdMobAsV3::setVisibility(bool) {
    trace("Toggle visibility.");
    trace("cant change visibility - do you have an ad loaded?");
}

void AdMobAsV3::destroyAd() { dispatch(DESTROY_BANNER); }

}  // namespace adverts

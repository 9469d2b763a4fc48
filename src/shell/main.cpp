/*
 * Takes the main timeline from its creation to the menu and keeps sound and banner in step with
 * cross-promotion screens. frame1 builds its long-lived helpers once, resets the preloader and
 * starts two separate waits: progressing counts ticks once the consent gate is ready, and a timer
 * sets interstitialSkip. When the count is full, doLoadGame checks each second until the timer has
 * fired and the leave form does not object, then plays on to frame 2. The lum handlers share
 * LumosNestOutClick, which records that a click has switched the sound off and that a return
 * should restore it.
 */
#include "shell/main.h"

#include <cmath>

#include "runtime/core/RunScope.h"
#include "adverts/AdMobAsV3.h"
#include "com/lumosnest/LumosNest.h"
#include "com/nnetwork/NetworkInfoState.h"
#include "consent/BootUp.h"
#include "localization/LocalizationGAMETITLE.h"
#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/device/Device.h"
#include "runtime/device/Settings.h"
#include "runtime/display/Stage.h"
#include "shell/LeaveUi.h"
#include "shell/RateBoxExample.h"
#include "shell/main_sound.h"

// Construction, the start-up order of frame 1, the preloader and its exit to the menu, and the
// reactions to the cross-promotion library's events.
namespace shell {

namespace {

// The main timeline under construction or alive. Held raw and resolved through weak_from_this, so
// it is valid from the constructor on and never keeps the timeline alive.
main*& currentRaw() {
    static main* m = nullptr;
    return m;
}

using com::lumosnest::LumosNest;

// The game's interstitial units, unless the settings name others ("adUnits").
const char* const kAndroidInterstitial = "ca-app-pub-4271306658021937/3052917462";
const char* const kIosInterstitial = "ca-app-pub-4271306658021937/2419063735";

}  // namespace

main::main() {
    currentRaw() = this;
    // adDisplay is not tied to one timeline, so building a new one leaves it alone; only a run
    // reset brings it back to 0.
    rt::run::onReset(&adDisplay, [] { adDisplay = 0; });

    stop();

    setupSound(*this);
    sou = 0.5;
    loadProgress();
}

// A dotted name is a path through nested clips, such as bar_content.loadbar.bar, which frame1
// looks up from bar_content. Frames 2, 4, 5 and 6 are bound by number together with their label,
// frames 1 and 3 by number alone.
rt::art::Contract<main> main::contract() {
    return {.children = {"bar_content.Loader_txt", "bar_content.loadbar.bar", "bar_content.loading",
                         "bar_content.wait", "play_btn", "more_bt", "more_bt1", "rateus_btn", "mute_mc.mute",
                         "mute_mc1.mute1", "TranslationBox_26", "privacyTxtMc_36", "level1", "level2", "levl1",
                         "levl2", "levl3", "screen_mc.levl1", "screen_mc.levl3", "screen_mc.levl6", "screen_mc.levl7",
                         "screen_mc.levl8", "screen_mc.levl9", "screen_mc.tx1", "screen_mc.tx6", "screen_mc.can",
                         "stopPanel", "cont_mc", "screen_mc1", "lepg", "dis_screen1.pl", "help_bt.hp",
                         "anipanel.ani", "dh1", "dh2", "dh3", "dh4"},
            .scripts = {{1, &main::frame1},
                        {{2, "playpage"}, &main::frame2},
                        {3, &main::frame3},
                        {{4, "gamestart1"}, &main::frame4},
                        {{5, "gamestart"}, &main::frame5},
                        {{6, "addlevel"}, &main::frame6}}};
}

main::~main() {
    // A newer timeline may have registered itself before this one dies; clearing without the check
    // would make current() forget it.
    if (currentRaw() == this) currentRaw() = nullptr;
    if (timerPreloader) timerPreloader->stop();
}

// Answers null when no timeline is registered, and also when the registered one has no shared
// owner to lock, as during its construction.
std::shared_ptr<main> main::current() {
    main* m = currentRaw();
    if (!m) return nullptr;
    return std::dynamic_pointer_cast<main>(m->weak_from_this().lock());
}

// Climbs from the node itself to the nearest main, so a main passed in answers itself. A node
// whose topmost ancestor is reached without meeting one gives null; callers such as the rate-us
// button then fall back on current().
std::shared_ptr<main> main::of(const rt::Node* node) {
    if (!node) return nullptr;
    const rt::Node* n = node;
    while (n->parent() && !dynamic_cast<const main*>(n)) n = n->parent();
    auto* m = dynamic_cast<const main*>(n);
    if (!m) return nullptr;
    // The cast only serves to obtain a non-const owner from a const node.
    return std::dynamic_pointer_cast<main>(const_cast<main*>(m)->weak_from_this().lock());
}

void main::locTx(const std::shared_ptr<rt::TextField>& field, const std::string& key, int maxLine, bool setY,
                 const std::string& toCase, bool toCenter) {
    // Before frame1 has created the table, or when the art lacks the field, the text is left as
    // drawn.
    if (!LOC || !field) return;
    LOC->locText(field, key, maxLine, setY, toCase, toCenter);
}

std::shared_ptr<rt::Clip> main::art(const std::string& instanceName) const { return child<rt::Clip>(instanceName); }

// Names listed here are answered before the clip's own properties; anything else goes on to
// rt::Clip.
bool main::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "lev") { out = lev; return true; }
    if (prop == "selectCnt") { out = selectCnt; return true; }
    if (prop == "selectCnt1") { out = selectCnt1; return true; }
    if (prop == "countPlay") { out = countPlay; return true; }
    if (prop == "preloaderActive") { out = preloaderActive; return true; }
    if (prop == "percentage") { out = percentage; return true; }
    if (prop == "frameLoaded") { out = frameLoaded; return true; }
    if (prop == "totalFrameToLoad") { out = totalFrameToLoad; return true; }
    if (prop == "interstitialSkip") { out = interstitialSkip; return true; }
    if (prop == "lumosnestInterstitial") { out = lumosnestInterstitial; return true; }
    if (prop == "LumosNestOutClick") { out = LumosNestOutClick; return true; }
    if (prop == "hairpick") { out = hairpick; return true; }
    if (prop == "adDisplay") { out = adDisplay; return true; }
    // A clip is reported by its instance name, and an unset bgClip as an empty value.
    if (prop == "bgClip") { out = bgClip ? rt::Value(bgClip->name()) : rt::Value(); return true; }
    return rt::Clip::getProperty(prop, out);
}

// Of the timeline's own values listed in getProperty only lev is handled here; other names go to
// rt::Clip.
bool main::setProperty(std::string_view prop, const rt::Value& v) {
    if (prop == "lev") {
        double n = v.toNumber();
        // Checked before the cast, because converting NaN or an out-of-range double to int is
        // undefined. 12.9 is accepted and stored as 12, while 1000.5 is refused and leaves lev
        // unchanged.
        if (!std::isfinite(n) || n < 0 || n > 1000) return false;
        lev = static_cast<int>(n);
        return true;
    }
    return rt::Clip::setProperty(prop, v);
}

// ---------------------------------------------------------------------------------------------
// Frame 1: start-up and preloader.

void main::frame1() {
    stop();
    auto me = self<main>();

    // The consent gate starts itself on the next tick.
    auto gate = consent::BootUp::init();
    // Frame 1 can be shown again with the gate already in place, so it is added only when it is
    // not yet this timeline's child.
    if (gate->parent() != this) addChild(gate);

    if (!LOC) LOC = std::make_shared<localization::LocalizationGAMETITLE>();

    auto* st = stage();
    // The advert manager is built once. A repeated frame 1 keeps it and, where adverts are
    // supported, only destroys the current ad.
    if (!adMob) {
        const auto& units = rt::settings().adUnits;
        auto unit = [&](const char* name, const char* builtIn) {
            auto it = units.find(name);
            // A settings entry that is missing or not a string falls back to the built-in unit.
            return it != units.end() && it->is_string() ? it->get<std::string>() : std::string(builtIn);
        };
        // Without a stage the consent gate's fixed dimensions stand in for the screen size.
        int w = st ? static_cast<int>(st->stageWidth()) : consent::BootUp::STAGE_WIDTH;
        int h = st ? static_cast<int>(st->stageHeight()) : consent::BootUp::STAGE_HEIGHT;
        adMob = std::make_shared<adverts::AdMobAsV3>(st, "", unit("androidInterstitial", kAndroidInterstitial), "",
                                                     unit("iosInterstitial", kIosInterstitial),
                                                     w, h, false, false, true);
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }

    LumosNest::init(me, rt::settings().gameKey);
    lumosnestInterstitial = false;
    auto& lum = LumosNest::DISPACHER();
    // These are member listeners, so registering them again on a repeated frame 1 adds no
    // duplicates.
    lum.addEventListener(LumosNest::MOREAPPS_CLICKED, this, &main::lumMoreAppsClicked, 10);
    lum.addEventListener(LumosNest::MOREAPPS_DISMISSED, this, &main::lumMoreAppsDismissed, 10);
    lum.addEventListener(LumosNest::BANNER_CLICKED, this, &main::lumBannerClicked, 10);
    lum.addEventListener(LumosNest::INTERSTITIAL_CLICKED, this, &main::lumInterstitialsClicked, 10);
    lum.addEventListener(LumosNest::INTERSTITIAL_DISMISSED, this, &main::lumInterstitialsDismissed, 10);
    lum.addEventListener(LumosNest::INTERSTITIAL_DISPLAYED, this, &main::lumInterstitialsDisplayed, 10);
    LumosNestOutClick = false;

    // The prompt exists only where adverts are supported, so users of rateBox must expect null.
    // countPlay is reset together with its creation, not at each pass through frame 1.
    if (adMob->isSupported() && !rateBox) {
        countPlay = 0;
        if (rt::device::manufacturer().find("Android") != std::string::npos) {
            rateBox = std::make_shared<RateBoxExample>();
            rt::log::trace("[rating] android enabled");
        } else {
            // Other devices need the store id from the settings; the Android branch leaves the id
            // unset.
            rateBox = std::make_shared<RateBoxExample>(rt::settings().storeId);
            rateBox->enableInlineStoreView();
        }
    }

    if (st) {
        st->align = "TL";
        st->scaleMode = "exactFit";
        st->displayState = "fullScreenInteractive";
    }

    // The preloader's tick; a frame 1 shown again does not add a second one.
    progressTick_.disconnect();
    // Replaces the connection dropped above; two live ticks would fill the bar at double speed.
    progressTick_ = onTick([this] { progressing(); });

    totalFrameToLoad = 0;
    frameLoaded = 0;
    percentage = 0;
    // In seconds, and used twice: as the timer's length (5 * 1000 ms) and, multiplied by the frame
    // rate, as the number of ticks to count.
    delaycount = 5;
    if (auto bar = bar_content()) {
        if (auto t = bar->child<rt::TextField>("Loader_txt")) t->setText("");
        if (auto b = bar->findAs<rt::Node>("loadbar.bar")) b->setScaleX(0);
    }
    // Closes the way to the menu until startGamePreloader sets it to 1.
    interstitialSkip = 0;
    preloaderActive = true;

    // An earlier timer left running could set interstitialSkip before the new wait is over.
    if (timerPreloader) timerPreloader->stop();
    timerPreloader = std::make_shared<rt::Timer>(delaycount * 1000.0, 1);
    timerPreloader->addEventListener(rt::Timer::TIMER, this, &main::startGamePreloader);
    timerPreloader->start();

    // Created once and kept; doLoadGame and lumosnestOnActivate read its state and accept its
    // absence.
    if (!leaveui) leaveui = std::make_shared<LeaveUi>(st, me);

    if (auto bar = bar_content()) {
        if (LOC) {
            locTx(bar->child<rt::TextField>("loading"), LOC->IDS_TR_LOADING, 1, true, "caseUp");
            locTx(bar->child<rt::TextField>("wait"), LOC->IDS_TR_PLEASE_WAIT, 1);
        }
        bar->goTo(2);
    }
}

void main::startNetworkWatcher() { com::nnetwork::NetworkInfoState::start(adMob); }

bool main::crossPromotionInited() const { return LumosNest::inited(); }

void main::scanInstalledGames(const std::optional<std::string>& appIds, const std::optional<std::string>& appKeys) {
    // Absent lists are passed on as empty strings.
    LumosNest::scanInstalledGames(appIds.value_or(""), appKeys.value_or(""));
}

std::optional<privacy::StorageRights> main::loadStorageRights() {
    auto rights = LumosNest::loadStorageRights();
    if (!rights) return std::nullopt;
    return privacy::StorageRights{rights->first, rights->second};
}

void main::progressing() {
    // A failure inside one tick is ignored; the next tick tries again.
    try {
        // While the consent gate is not ready the tick counts nothing, so the bar rests at 0
        // although the timer started in frame1 keeps running.
        if (!consent::BootUp::instance()->isInit()) return;
        LumosNest::initByEvent();
        // Worked out afresh at each tick, so a changed frame rate moves the target. At 30 frames
        // per second it is 30 * 5 = 150 ticks.
        totalFrameToLoad = rt::scheduler().frameRate() * delaycount;
        frameLoaded += 1;
        // A frame rate of 0 would leave nothing to divide by; the count is then taken as complete.
        percentage = totalFrameToLoad > 0 ? frameLoaded / totalFrameToLoad : 1.0;
        // Rounded down, so 100 appears only when the count is really full and the exit below is
        // not taken early.
        int shown = static_cast<int>(std::floor(percentage * 100));
        if (auto bar = bar_content()) {
            if (auto t = bar->child<rt::TextField>("Loader_txt")) t->setText(std::to_string(shown) + "%");
            if (auto b = bar->findAs<rt::Node>("loadbar.bar")) b->setScaleX(percentage);
        }
        if (shown >= 100) {
            // Counting ends here, so the polling is set up once and the percentage does not run
            // past the end.
            progressTick_.disconnect();
            cancel(intervalWaitLoadGame);
            // Polls instead of leaving at once, because the timer or the leave form may still hold
            // the game back. The first check comes one second after the bar is full.
            intervalWaitLoadGame = every(1000, [this] { doLoadGame(); });
        }
    } catch (const std::exception& ex) {
        rt::log::trace(std::string("[main] preloader tick: ") + ex.what());
    }
}

// The timer's half of the wait: it only opens the gate, and the move to the menu is left to
// doLoadGame.
void main::startGamePreloader(rt::Event&) {
    if (timerPreloader) timerPreloader->removeEventListener(rt::Timer::TIMER, this, &main::startGamePreloader);
    interstitialSkip = 1;
}

void main::doLoadGame() {
    bool resumeOpen = leaveui && leaveui->resumeOn;
    bool background = leaveui && leaveui->backgroundMode;
    // Returning without cancelling keeps the poll alive for another try a second later. If consent
    // becomes ready 8 s after frame 1, the timer has long fired, the count fills about 5 s later
    // at a steady frame rate, and the first check comes at about 14 s.
    if (!interstitialSkip || resumeOpen || background) return;
    preloaderActive = false;
    // Cancelled before playing on; a poll left running would call play() each second and push the
    // timeline off the menu.
    cancel(intervalWaitLoadGame);
    // Plays on to frame 2, whose script stops the timeline on the menu.
    play();
}

// ---------------------------------------------------------------------------------------------
// Cross-promotion reactions.

namespace {
void traceEvent(const rt::Event& e) { rt::log::trace(" +[EVENT]:" + e.type()); }
}  // namespace

// The click takes the player out of the game: the sound goes off, and the flag tells whichever
// comes first, the dismissal or the app's activation, to switch it on again.
void main::lumMoreAppsClicked(rt::Event& e) {
    traceEvent(e);
    LumosNestOutClick = true;
    activateSound(false);
    lumosnestInterstitial = true;
    // Listens only from now on; lumosnestOnActivate removes itself after one activation.
    rt::Application::instance().addEventListener(rt::Application::ACTIVATE, this, &main::lumosnestOnActivate);
}

void main::lumBannerClicked(rt::Event& e) {
    traceEvent(e);
    LumosNestOutClick = true;
    activateSound(false);
    lumosnestInterstitial = true;
    rt::Application::instance().addEventListener(rt::Application::ACTIVATE, this, &main::lumosnestOnActivate);
}

void main::lumInterstitialsClicked(rt::Event& e) {
    traceEvent(e);
    LumosNestOutClick = true;
    activateSound(false);
    lumosnestInterstitial = true;
    rt::Application::instance().addEventListener(rt::Application::ACTIVATE, this, &main::lumosnestOnActivate);
}

void main::lumMoreAppsDismissed(rt::Event& e) {
    traceEvent(e);
    // If activation has already cleared the flag, the sound has been dealt with and is not touched
    // a second time.
    if (LumosNestOutClick) {
        activateSound(true);
        LumosNestOutClick = false;
    }
    if (adMob) adMob->setVisibility(true);
}

void main::lumInterstitialsDismissed(rt::Event& e) {
    traceEvent(e);
    LumosNestOutClick = false;
    if (adMob) adMob->setVisibility(true);
    // Ends the state that the displayed and clicked handlers set.
    lumosnestInterstitial = false;
}

void main::lumInterstitialsDisplayed(rt::Event& e) {
    traceEvent(e);
    lumosnestInterstitial = true;
    // Unlike a click, a mere display does not set LumosNestOutClick, so an activation that follows
    // it leaves the sound as it is.
    rt::Application::instance().addEventListener(rt::Application::ACTIVATE, this, &main::lumosnestOnActivate);
}

void main::lumosnestOnActivate(rt::Event&) {
    rt::Application::instance().removeEventListener(rt::Application::ACTIVATE, this, &main::lumosnestOnActivate);
    if (LumosNestOutClick) {
        // While the leave form has resumeOn set the sound stays off, yet the flag is still
        // cleared, so this click has no later effect on the sound.
        if (!(leaveui && leaveui->resumeOn)) activateSound(true);
        LumosNestOutClick = false;
    }
}

void main::btnLinkHandler(rt::Event* e) {
    rt::log::trace("btnLinkHandler called");
    // Keeps the click from any further listeners. A direct caller may pass null.
    if (e) e->stopImmediatePropagation();
    // Hidden while the more-games screen is up; lumMoreAppsDismissed makes it visible again.
    if (adMob) adMob->setVisibility(false);
    LumosNest::showMoreGamesApp(self<main>());
}

void main::setAdVisibility(bool visible) {
    if (adMob) adMob->setVisibility(visible);
}

void main::showInterstitialAds() { LumosNest::showInterstitialAds(self<main>()); }

}  // namespace shell

/*
 * Holds the library's run-wide state behind static calls. init merely records a container and a
 * game key; initByEvent turns that record into one start, in which initWithData builds the two
 * screens, asks for auth and hangs the timers, network and key handlers on one clock node. Those
 * handlers look the state up again when they run, so none of them keeps a reference to a component
 * that reset has dropped. Integer gates hold back repeated requests: -1 is shut, and a timer puts
 * the gate back to 0. init has to come before initByEvent, which otherwise does nothing.
 */
#include "com/lumosnest/LumosNest.h"

#include <stdexcept>

#include "com/lumosnest/InterstitialAds.h"
#include "com/lumosnest/LumosNestState.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/lumosnest/StorageInstalledGames.h"
#include "com/lumosnest/extension/Lumosnest.h"
#include "consent/BootUp.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Application.h"
#include "runtime/device/Settings.h"
#include "runtime/display/Clip.h"
#include "runtime/ext/Reachability.h"
#include "runtime/input/Events.h"

// Start-up, the key and activation hooks, the entry points and the event channel. The requests to
// the server are in LumosNest_protocol.cpp.
namespace com::lumosnest {

namespace {
// How long the list gate stays shut after the start and after each list request.
constexpr double kListGateMs = 1500;
constexpr double kAuthGateMs = 6000;
}  // namespace

// The object is constructed on first use and keeps its address: reset assigns fresh values into
// it, so a reference to the state itself stays valid across runs, though the pointers inside it do
// not.
LumosNestState& lumosNestState() {
    static LumosNestState s;
    rt::run::onReset(&s, [] { LumosNest::reset(); });
    return s;
}

// reset moves the node out of the state, so the next call makes a new one. Do not keep the
// returned reference across a reset.
rt::Clip& lumosNestClock() {
    auto& s = lumosNestState();
    if (!s.clock) {
        s.clock = std::make_shared<rt::Clip>();
        s.clock->setName("lumosNest");
        // The node is not put on the stage, so its timers must run without one.
        s.clock->setTimeOutlivesStage(true);
    }
    return *s.clock;
}

// The channel lives outside LumosNestState, so a reference to it survives reset, which empties its
// listeners instead of replacing it.
rt::EventDispatcher& LumosNest::DISPACHER() {
    static std::shared_ptr<rt::EventDispatcher> channel = std::make_shared<rt::EventDispatcher>();
    return *channel;
}

std::string LumosNest::lumosnestURL() {
    std::string base = rt::settings().crossPromoServer;
    // The emptiness test must come first, because back() on an empty string is undefined.
    // "host/api" becomes "host/api/", and a base that ends in a slash stays as it is.
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

// ---- public state ----

std::shared_ptr<rt::Container> LumosNest::STAGE() { return lumosNestState().STAGE.lock(); }
bool LumosNest::inited() { return lumosNestState().inited; }
std::string LumosNest::age() { return lumosNestState().age; }
std::shared_ptr<StorageInstalledGames> LumosNest::storageInstalledGames() {
    return lumosNestState().storageInstalledGames;
}
bool LumosNest::moreGamesEnable() { return lumosNestState().moreGamesEnable; }
void LumosNest::setMoreGamesEnable(bool on) { lumosNestState().moreGamesEnable = on; }
std::string LumosNest::testEventText() { return lumosNestState().testEventText; }

int LumosNest::master_id() { return lumosNestState().master_id; }
std::optional<std::string> LumosNest::udid() { return lumosNestState().udid; }
std::string LumosNest::moreGamesAppList() { return lumosNestState().moreGamesAppList; }
const nlohmann::json& LumosNest::banner_id() { return lumosNestState().banner_id; }
const nlohmann::json& LumosNest::dataNextLoaded() { return lumosNestState().dataNextLoaded; }
int LumosNest::bannerVersion() { return lumosNestState().bannerVersion; }
int LumosNest::bannerAlign() { return lumosNestState().bannerAlign; }
const nlohmann::json& LumosNest::params() { return lumosNestState().params; }
int LumosNest::getAuthLoaded() { return lumosNestState().getAuthLoaded; }
int LumosNest::moreGameListloaded() { return lumosNestState().moreGameListloaded; }
std::shared_ptr<MoreGamesApp> LumosNest::moreGamesApp() { return lumosNestState().moreGamesApp; }
std::shared_ptr<InterstitialAds> LumosNest::interstitialAds() { return lumosNestState().interstitialAds; }
bool LumosNest::appDeactivatedNow() { return lumosNestState().appDeactivatedNow; }
std::string LumosNest::recordedGameKey() { return lumosNestState().key; }
int LumosNest::initCalls() { return lumosNestState().initCalls; }

void LumosNest::debugLog(const std::string& str) { lumosNestState().testEventText = rt::log::mask(str); }

void LumosNest::log(const std::string& txt) { debugLog("[LumosNest] " + txt); }

// ---- start-up ----

void LumosNest::init(const std::shared_ptr<rt::Container>& stg, const std::string& key, int bannerVersionA,
                     int bannerAlignA) {
    auto& s = lumosNestState();
    // Held weakly: recording the container does not keep it alive, and STAGE() gives null once it
    // is gone.
    s.STAGE = stg;
    s.recorded = true;
    s.key = key;
    // Registered before initWithData writes its first line, so that debugLog's mask already knows
    // the key.
    rt::log::addSecret(key);
    s.bannerVersionA = bannerVersionA;
    s.bannerAlignA = bannerAlignA;
    s.initCalls += 1;
}

// The event is not read, so the null default is fine.
void LumosNest::initByEvent(rt::Event*) {
    auto& s = lumosNestState();
    if (s.inited || !s.recorded) return;
    initWithData(s.key, s.bannerVersionA, s.bannerAlignA);
}

namespace {

// The consent gate, when it has been made.
consent::BootUp* gate() {
    // A std::logic_error from instance() is taken as "no gate yet" and becomes null; other
    // exceptions pass on to the caller.
    try {
        return consent::BootUp::instance().get();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Runs one step of the start; a failure ends only that step.
template <class F>
void step(F&& f) {
    // Catches what derives from std::exception. A component whose constructor throws is simply not
    // assigned, which is why the entry points test their component for null.
    try {
        f();
    } catch (const std::exception& e) {
        LumosNest::debugLog(std::string("[LumosNest] ERROR:: ") + e.what());
    }
}

}  // namespace

void LumosNest::initWithData(const std::string& key, int bannerVersionA, int bannerAlignA) {
    auto& s = lumosNestState();
    auto* g = gate();
    s.age = g ? g->getContentRating() : std::string();
    s.bannerVersion = bannerVersionA;
    s.bannerAlign = bannerAlignA;
    // Replaces the whole object. show later adds the banner layout and carries this key over.
    s.params = nlohmann::json{{"key", key}};
    if (s.inited) {
        log("already initiated");
        return;
    }
    log("\t\t+++INIT [v3.7]");
    // Set before the steps run, so a nested call during the start stops at the test above. It
    // stays true when a step fails, so the start is not repeated.
    s.inited = true;

    auto& clock = lumosNestClock();
    step([&] { s.interstitialAds = std::make_shared<InterstitialAds>(key, [](const nlohmann::json& game) {
                   interstitialClick(game);
               }); });
    step([&] { s.moreGamesApp = std::make_shared<MoreGamesApp>(key, [](const std::shared_ptr<GameInfo>& record) {
                   moreAppSendClick(record);
               }); });
    // The handlers of the two gate timers are the ones started below (onListTimer, onAuthTimer).
    step([] { getAuthHnd(); });
    step([&] {
        rt::ext::registerReachabilityStandIn();
        auto net = rt::ext::registry().get<rt::ext::Reachability>(rt::ext::Reachability::NAME);
        // Ends this step alone: the library still starts, but network changes will not trigger a
        // new auth attempt.
        if (!net || !net->isSupported()) {
            log("ERROR:: could not instantiate hndNewWork");
            return;
        }
        clock.listen(*net, rt::ext::Reachability::CHANGE, [](rt::Event&) { onNetworkChange(); });
    });
    try {
        extension::Lumosnest::init();
    } catch (const std::exception& e) {
        log(std::string("ERROR::") + e.what());
    }
    // The gate starts shut. After 1500 ms onListTimer sets it to 0, and from then on
    // showMoreGamesApp may request the list itself.
    s.moreGameListloaded = -1;
    rt::Node::cancel(s.moreGameListloadTimer);
    s.moreGameListloadTimer = clock.after(kListGateMs, [] { onListTimer(); });

    auto& app = rt::Application::instance();
    // carouselTick reads this flag and stands still while the app is in the background.
    clock.listen(app, rt::Application::DEACTIVATE, [](rt::Event&) { lumosNestState().appDeactivatedNow = true; }, 100);
    clock.listen(app, rt::Application::ACTIVATE, [](rt::Event&) { lumosNestState().appDeactivatedNow = false; }, 100);
    clock.listen(app, rt::Application::KEY_DOWN, [](rt::Event& e) {
        auto* key = dynamic_cast<rt::KeyEvent*>(&e);
        if (!key) return;
        auto more = lumosNestState().moreGamesApp;
        if (key->keyCode == rt::Key::BACK) {
            // BACK loses its default action whether or not a screen was open. Propagation stops
            // just when hide() returns true, so one press does not both close the screen and reach
            // later listeners.
            e.preventDefault();
            if (more && more->hide()) e.stopImmediatePropagation();
        } else if (key->keyCode == rt::Key::MENU) {
            // MENU closes the screen the same way but keeps its default action.
            if (more && more->hide()) e.stopImmediatePropagation();
        }
    }, 100);
}

void LumosNest::onListTimer() {
    auto& s = lumosNestState();
    s.moreGameListloadTimer = 0;
    // Turns -1 into 0 but leaves 1 alone, so a list that is already marked as loaded is not
    // requested again.
    if (s.moreGameListloaded != 1) s.moreGameListloaded = 0;
}

void LumosNest::onAuthTimer() {
    auto& s = lumosNestState();
    s.getAuthLoadTimer = 0;
    // Unlike the list gate, this one reopens from any value, 1 included.
    s.getAuthLoaded = 0;
}

void LumosNest::onNetworkChange() {
    // params has a key once initWithData has run; before that the empty default ends the call
    // here.
    const auto& key = lumosNestState().params.value("key", std::string());
    if (!key.empty()) getAuthHnd();
}

// ---- entry points ----

void LumosNest::showMoreGamesApp(const std::shared_ptr<rt::Node>& dsp) {
    auto& s = lumosNestState();
    // Tested before moreGamesEnable, so a call can fetch the list even while the screen may not
    // open yet.
    if (s.moreGameListloaded == 0) {
        getMoreApps();
        // Shuts the gate for another 1500 ms: with no answer, a second call after 1000 ms sends
        // nothing, while one after 1600 ms sends a new request.
        s.moreGameListloaded = -1;
        rt::Node::cancel(s.moreGameListloadTimer);
        s.moreGameListloadTimer = lumosNestClock().after(kListGateMs, [] { onListTimer(); });
    }
    if (!s.moreGamesEnable || !s.moreGamesApp) return;
    s.moreGamesApp->show(dsp);
    moreAppSendImpressions();
}

void LumosNest::showInterstitialAds(const std::shared_ptr<rt::Node>& dsp, int delayMilSec) {
    auto& s = lumosNestState();
    if (!s.interstitialAds) return;
    // A request while the interstitial is up is ignored as a whole.
    if (!s.interstitialAds->show(dsp, delayMilSec)) return;
    if (s.interstitialAds->DATA.is_null()) return;
    DISPACHER().dispatch(INTERSTITIAL_DISPLAYED);
    // value() throws on anything but an object, hence the is_object test.
    const auto& games = s.interstitialAds->DATA.is_object() ? s.interstitialAds->DATA.value("games", nlohmann::json())
                                                            : nlohmann::json();
    // The displayed event has gone out by now; a set without games just gets no impression report.
    if (!games.is_array() || games.empty()) return;
    interstitialSendImpressions();
}

void LumosNest::scanInstalledGames(const std::string& appIds, const std::string& appKeys) {
    auto& s = lumosNestState();
    debugLog("scanInstalledGames appIds : " + appIds);
    debugLog("scanInstalledGames appKeys : " + appKeys);
    if (appIds.empty() || appKeys.empty()) return;
    debugLog("scanInstalledGames length fine");
    // Made by the first scan that has both lists and then kept, so loadStorageRights returns
    // nothing until such a scan.
    if (!s.storageInstalledGames) s.storageInstalledGames = std::make_shared<StorageInstalledGames>(s.key);
    s.storageInstalledGames->retrieveInstalledGamesFromExternalFilesDir(s.key, appIds, appKeys);
}

std::optional<std::pair<bool, bool>> LumosNest::loadStorageRights() {
    auto store = lumosNestState().storageInstalledGames;
    if (!store) return std::nullopt;
    store->loadStorageRights();
    return std::make_pair(store->enabledWrite(), store->enabledRead());
}

void LumosNest::reset() {
    auto& s = lumosNestState();
    // The components may call the facade while they go.
    auto more = std::move(s.moreGamesApp);
    auto inter = std::move(s.interstitialAds);
    auto clock = std::move(s.clock);
    // The components are already moved out, so a facade call from their destructors meets a fresh
    // state with null components.
    s = LumosNestState{};
    more.reset();
    inter.reset();
    // Released after the components, so the timers and listeners it owns still exist while they
    // go.
    clock.reset();
    DISPACHER().removeAllListeners();
}

}  // namespace com::lumosnest

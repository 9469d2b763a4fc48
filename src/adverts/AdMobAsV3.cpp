/*
 * Runs interstitial, banner and rewarded video adverts over the game's stage and turns the ad
 * network's events into events of its own. No advert is requested before consent: the constructor
 * picks the unit ids and waits for the gate, initAdmob starts the network, and initialisedHandler
 * creates the advert objects that later loads and shows use. An interstitial with a loading screen
 * goes through a frame count, a show, a black cover when it opens and a fade when it closes;
 * requestRunning_, advertShown_ and advertOpened_ record how far it has got. showAds and
 * timerLastActivate, set by the application's events, hold adverts back in the background and just
 * after a return.
 */
#include "adverts/AdMobAsV3.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "adverts/Loading.h"
#include "adverts/NetworkDialogHost.h"
#include "consent/BootUp.h"
#include "runtime/anim/Ease.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Application.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/ext/Reachability.h"

namespace adverts {

namespace {

using rt::ext::AdEvent;
using rt::ext::AdNetwork;

void trace(const std::string& line) { rt::log::trace("[AdMob] " + line); }

std::string tf(bool b) { return b ? "true" : "false"; }

// A stream prints 10.0 as 10, where std::to_string would give 10.000000.
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The ad network's published sample units, used with testEnabled.
struct Units {
    const char* interstitial;
    const char* banner;
    const char* rewarded;
};
// The values follow the field order of Units. All three fields have the same type, so a swapped
// pair would compile and load the wrong kind of unit.
constexpr Units kSampleIos = {"ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/2934735716",
                              "ca-app-pub-3940256099942544/1712485313"};
constexpr Units kSampleOther = {"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/6300978111",
                                "ca-app-pub-3940256099942544/5224354917"};

// Turns the std::logic_error from instance() into a null pointer, so callers can test for a gate
// with a plain if. Exceptions of other types still pass through.
std::shared_ptr<consent::BootUp> gateOrNone() {
    try {
        return consent::BootUp::instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Gives null when the event is not an AdEvent; the handlers that read an error code or a reward
// then fall back to 0 or an empty text.
const AdEvent* adEvent(const rt::Event& e) { return dynamic_cast<const AdEvent*>(&e); }

// The offset goes into the drawing and the shape's own position is left alone, so the result needs
// no placing after addChild.
std::shared_ptr<rt::Shape> filledRect(uint32_t color, double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics.beginFill(color);
    s->graphics.drawRect(x, y, w, h);
    s->graphics.endFill();
    return s;
}

}  // namespace

// One list serves two uses: the constructor hides these ids from the log, and buildAdRequest adds
// them to each request.
const std::vector<std::string>& AdMobAsV3::testDevices() {
    static const std::vector<std::string> ids = {"7B2E90D4C1A63F85E07B4D2C96A1F3E8", "C3A07E2D91F4B86A05E7D19C43B2A6F0",
                                                 "a4d1f0c72e83b95d16f0ac2b7e49d830"};
    return ids;
}

// The unnamed parameters are ignored and only hold their places in the argument list. A null stage
// is accepted: the design size is used instead, and the methods that draw test the stage first.
AdMobAsV3::AdMobAsV3(rt::Stage* stage, std::string androidBannerId, std::string androidInterstitialId,
                     std::string iosBannerId, std::string iosInterstitialId, int, int, bool, bool testEnabled,
                     bool preloadInterstital, std::string, std::string androidRewardId, std::string iosRewardId) {
    // The lambda captures nothing, so the counters and the flag are shared by all managers, not
    // kept for each one. A reset puts the count back to 0 and the cap to 8.
    rt::run::onReset(&interstialShowedUp, [] {
        interstialShowedUp = 0;
        interstialShowedUpMax = 8;
        _isInit = false;
    });
    // Nothing adds the manager to the stage; its delays and fades run for the whole run.
    setTimeOutlivesStage(true);
    _stage = stage;
    _stageWidth = static_cast<int>(stage ? stage->stageWidth() : rt::Stage::kDesignWidth);
    _stageHeight = static_cast<int>(stage ? stage->stageHeight() : rt::Stage::kDesignHeight);
    _isInit = true;

    // Each device whose manufacturer text lacks "iOS" takes the other branch, so a desktop run
    // uses the Android ids.
    const bool ios = rt::device::manufacturer().find("iOS") != std::string::npos;
    if (testEnabled) {
        const Units& u = ios ? kSampleIos : kSampleOther;
        _interstitialId = u.interstitial;
        _bannerId = u.banner;
        _rewardId = u.rewarded;
    } else {
        _interstitialId = ios ? iosInterstitialId : androidInterstitialId;
        _bannerId = ios ? iosBannerId : androidBannerId;
        _rewardId = ios ? iosRewardId : androidRewardId;
    }
    // Identifiers never show in a log line.
    for (const auto& id : {_interstitialId, _bannerId, _rewardId}) rt::log::addSecret(id);
    for (const auto& id : testDevices()) rt::log::addSecret(id);

    _preloadInterstitial = preloadInterstital;
    adIsVisible = true;
    // Empty shapes hold these places until onReceiveAdBanner and onScreenPresented replace them
    // with drawn ones.
    _subBanner = std::make_shared<rt::Shape>();
    _transitionRec = std::make_shared<rt::Shape>();

    // isSupported() below finds the network through the registry, so both registrations must come
    // before it.
    rt::ext::registerAdNetworkStandIn();
    rt::ext::registerReachabilityStandIn();
    if (!isSupported()) {
        trace("AdMob is not supported on this platform.");
        return;
    }
    auto ext = network();
    ext->setup(AdNetwork::NETWORK);
    // The network gets only a weak handle, which needs a stage owned by a shared_ptr; isShared()
    // tests for that.
    if (stage && stage->isShared()) ext->setDisplayHost(stage->weakSelf<rt::Container>());

    // With no gate the constructor ends without a listener, so nothing here starts the network and
    // no advert objects are made.
    auto gate = gateOrNone();
    if (!gate) {
        trace("no consent gate: the ad network waits for consent");
        return;
    }
    // A gate that is not ready will send the event later. One that is ready may have sent it
    // already, so initAdmob is called directly with an event made on the spot.
    if (!gate->isInit()) {
        gate->addEventListener(consent::BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::initAdmob);
    } else {
        rt::Event e(consent::BootUp::CONSENT_ACQUIRE);
        initAdmob(e);
    }
}

// The application object does not belong to the manager, and the frame count's callback holds
// this. Both links must be cut here, or a later event or tick would call into a destroyed object.
AdMobAsV3::~AdMobAsV3() {
    rt::Application::instance().removeListenersOf(this);
    countConn_.disconnect();
    // Nothing of the manager stays over the game without it.
    if (loadingMc) loadingMc->removeFromParent();
    if (_transitionRec) _transitionRec->removeFromParent();
}

// Looked up anew on each call and null when nothing is registered, which is why isSupported() and
// interstitialsOffered() test the pointer before they ask it anything.
std::shared_ptr<AdNetwork> AdMobAsV3::network() const {
    return rt::ext::registry().get<AdNetwork>(AdNetwork::NAME);
}

bool AdMobAsV3::isSupported() const {
    auto ext = network();
    return ext && ext->isSupported();
}

bool AdMobAsV3::interstitialsOffered() const {
    auto ext = network();
    return ext && ext->isSupported() && ext->isInterstitialSupported();
}

double AdMobAsV3::getScreenInche() const { return rt::device::screenInches(); }

bool AdMobAsV3::isTablet() const { return rt::device::isTablet(); }

// ---------------------------------------------------------------- set-up

void AdMobAsV3::initAdmob(rt::Event&) {
    // A second run would add the application listeners again and initialise the network twice.
    if (initStarted_) return;
    initStarted_ = true;
    auto gate = gateOrNone();
    trace("consent acquired with IBA value : " + tf(gate && gate->isIBA()));
    // Consent starts the network once. Later changes of consent still count, because
    // buildAdRequest reads the gate again for each request.
    if (gate) gate->removeEventListener(consent::BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::initAdmob);
    trace("Init AdMob...");
    if (auto ext = network()) {
        // The listener goes on before initialise(), so a network that reports during the call is
        // still heard.
        ext->addEventListener(AdNetwork::INITIALISED, this, &AdMobAsV3::initialisedHandler);
        ext->initialise();
    }
    auto& app = rt::Application::instance();
    app.addEventListener(rt::Application::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
    app.addEventListener(rt::Application::EXITING, this, &AdMobAsV3::onExiting);
    app.addEventListener(rt::Application::ACTIVATE, this, &AdMobAsV3::onActivate);
}

void AdMobAsV3::initialisedHandler(rt::Event&) {
    const bool offers = interstitialsOffered();
    trace("initialisedHandler() called [interstitial support] : " + tf(offers) + " id: " + _interstitialId);
    // A repeated report would create new advert objects and drop the ones that already carry
    // listeners and loaded adverts.
    if (initialised_) {
        trace("the ad network reported its initialisation again: ignored");
        return;
    }
    initialised_ = true;
    auto ext = network();
    if (!ext) return;
    if (offers) {
        interstitial = ext->createInterstitial();
        if (interstitial) {
            interstitial->setAdUnitId(_interstitialId);
            interstitial->addEventListener(AdEvent::LOADED, this, &AdMobAsV3::onReceiveAd);
            interstitial->addEventListener(AdEvent::FAILED_TO_LOAD, this, &AdMobAsV3::onFailedReceiveAd);
            interstitial->addEventListener(AdEvent::OPENED, this, &AdMobAsV3::onScreenPresented);
            interstitial->addEventListener(AdEvent::CLOSED, this, &AdMobAsV3::onScreenDismissed);
            interstitial->addEventListener(AdEvent::LEFT_APPLICATION, this, &AdMobAsV3::onLeaveApplication);
            // The listeners are already in place, so a load that answers at once is heard. These
            // arguments choose the quiet preload: no timer and no show.
            if (_preloadInterstitial) {
                trace("preloading interstitial");
                loadInterstitialAd(false, 0, true);
            }
        }
    }
    if (!_rewardId.empty() && ext->isRewardedVideoSupported()) {
        rewardedVideoAd = ext->createRewardedVideo();
        if (rewardedVideoAd) {
            rewardedVideoAd->setAdUnitId(_rewardId);
            rewardVideoLoadNewOne();
            rewardedVideoAd->addEventListener(AdEvent::LOADED, this, &AdMobAsV3::onRewardReceiveAd);
            rewardedVideoAd->addEventListener(AdEvent::FAILED_TO_LOAD, this, &AdMobAsV3::onRewardFailedReceiveAd);
            rewardedVideoAd->addEventListener(AdEvent::OPENED, this, &AdMobAsV3::onRewardScreenPresented);
            rewardedVideoAd->addEventListener(AdEvent::CLOSED, this, &AdMobAsV3::onRewardClosed);
            rewardedVideoAd->addEventListener(AdEvent::REWARDED, this, &AdMobAsV3::onRewardRewarded);
        }
    }
    // The view is only prepared here. Its first load waits for showAd() or refreshAd().
    if (!_bannerId.empty()) {
        adView = ext->createBannerView();
        if (adView) {
            adView->setAdSize(rt::ext::BannerView::SMART_BANNER);
            adView->setAdUnitId(_bannerId);
        }
    }
}

// Built afresh for each load, so a change in the gate's answers takes effect with the next
// request. The result should not be stored and used again.
rt::ext::AdRequest AdMobAsV3::buildAdRequest() {
    // Without a gate nothing is known of consent: the request is built as for a user who gave none.
    auto gate = gateOrNone();
    if (gate) {
        const std::string rating = gate->getContentRating();
        // An empty rating from the gate keeps the last one known, so a request never loses a
        // rating it had before.
        if (!rating.empty() && rating != _contentRating) _contentRating = rating;
    }
    trace("Content Rating : " + _contentRating);
    rt::ext::AdRequestBuilder b;
    b.setMaxAdContentRating(_contentRating);
    const bool coppaEU = gate && gate->isCoppaEU();
    const bool coppa = gate && gate->isCoppa();
    const bool coppaWR = gate && gate->isCoppaWR();
    const bool iba = gate && gate->isIBA();
    const bool fundingChoice = gate && gate->isFundingChoice();
    // The first match wins and the order matters: a user for whom both isCoppaEU() and isCoppa()
    // hold gets only the under-age consent tag. With no gate all five flags are false, so the
    // request asks for non-personalised adverts. Normal adverts need isIBA() or isFundingChoice()
    // and none of the three flags tested first.
    if (coppaEU) {
        b.tagForUnderAgeOfConsent(true);
        trace("tag for under age for consent ads served");
    } else if (coppa) {
        b.tagForChildDirectedTreatment(true);
        trace("child directed ads served for USA");
    } else if (coppaWR) {
        b.setNonPersonalisedAds(true);
        trace("NPA served for world");
    } else if (!iba && !fundingChoice) {
        b.setNonPersonalisedAds(true);
        trace("NPA Old Consent Setup");
    } else {
        trace("normal ads served");
    }
    for (const auto& id : testDevices()) b.addTestDevice(id);
    return b.build();
}

// The two flags do different work. showAds blocks new loads and shows, while deactivateMode
// freezes the loading screen's count and lengthens a timed wait.
void AdMobAsV3::onDeactivate(rt::Event&) {
    trace("onDeactivate AdMob");
    showAds = false;
    deactivateMode = true;
}

void AdMobAsV3::onExiting(rt::Event&) {
    trace("onExiting AdMob");
    showAds = false;
}

void AdMobAsV3::onActivate(rt::Event&) {
    trace("onActivate AdMob");
    // Starts the quiet period that interstitialShowable() and showRewardAd() measure, so an advert
    // cannot be shown in the first moments after a return.
    timerLastActivate = rt::now();
    showAds = true;
    deactivateMode = false;
    // An interstitial wait still running in the slot is given up on return. Its listeners come off
    // before the stop, and the two events below are the ones its normal end would send, so code
    // waiting for an outcome gets one. Timers moved to runningOn_ are not touched.
    if (timer && timer->running()) {
        timer->removeEventListener(rt::Timer::TIMER, this, &AdMobAsV3::timerHandlerEndShowInterstitial);
        timer->removeEventListener(rt::Timer::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndShowInterstitialStopped);
        timer->stop();
        dispatch(FAILED_LOAD);
        dispatch(TIMER_ENDED);
    }
    dispatch(ACTIVATE_ON);
}

// ---------------------------------------------------------------- interstitials

void AdMobAsV3::requestInterstitialLoad() {
    // Throwing lets the callers treat a missing object like a failed load, in the same catch
    // block.
    if (!interstitial) throw std::runtime_error("no interstitial object: the ad network has not reported its initialisation");
    interstitial->load(buildAdRequest());
}

void AdMobAsV3::takeTimerSlot(std::shared_ptr<rt::Timer> t) {
    // The slot takes the new timer; one already there is not stopped and runs on to its end.
    std::erase_if(runningOn_, [](const std::shared_ptr<rt::Timer>& r) { return !r->running(); });
    // The displaced timer needs an owner to keep running, and runningOn_ is that owner; finished
    // timers were dropped just above. A null argument simply empties the slot.
    if (timer && timer->running()) runningOn_.push_back(timer);
    timer = std::move(t);
}

// The two flags choose one of three forms. autoDisplay false with preload true loads quietly; both
// false loads and waits for a show, second by second; autoDisplay true only loads, whatever
// preload says, and maxDelaySecond is then unused.
void AdMobAsV3::loadInterstitialAd(bool autoDisplay, int maxDelaySecond, bool preload) {
    // This return sends no event, unlike the refusals below, so a caller must not count on
    // FAILED_LOAD while adverts are held back.
    if (!showAds) {
        trace("show ads false");
        return;
    }
    if (!interstitialsOffered()) {
        trace("Interstitials Ad not supported");
        dispatch(FAILED_LOAD);
        return;
    }
    // The cap is tested at the load, not at the show. With a cap of 8, the eighth counted advert
    // brings the count to 8 and the next load is refused, preloads included; an advert already
    // loaded can still be shown.
    if (interstialShowedUp >= interstialShowedUpMax) {
        trace("reached Maximum Interstitial Limit");
        dispatch(FAILED_LOAD);
        return;
    }
    if (!autoDisplay && preload) {
        if (isInterstitialReady()) {
            trace("preloading ad load interstitial already ready");
            return;
        }
        try {
            requestInterstitialLoad();
            trace("preloading ad load interstitial");
        } catch (const std::exception& ex) {
            trace(std::string("error preloading ad load interstitial , error : ") + ex.what());
            dispatch(FAILED_LOAD);
        }
        return;
    }
    if (!autoDisplay) {
        // The timed wait: load, then try to show once a second for maxDelaySecond seconds.
        if (!isInterstitialReady()) {
            try {
                requestInterstitialLoad();
            } catch (const std::exception& ex) {
                trace(std::string("error to load interstitial, error : ") + ex.what());
                takeTimerSlot(nullptr);
                dispatch(FAILED_LOAD);
                return;
            }
            // With maxDelaySecond 10 the timer ticks ten times, a second apart, and each tick
            // tries to show; if none succeeds, its completion reports the failure. A value of 0
            // gives a repeat count of 0, the endless wait.
            takeTimerSlot(std::make_shared<rt::Timer>(1000, maxDelaySecond));
            trace("load interstitial");
        } else {
            trace("interstitial ready");
            // A loaded advert gets a single try after 3 seconds. If it succeeds, the tick handler
            // removes the completion listener, so no failure event follows.
            takeTimerSlot(std::make_shared<rt::Timer>(3000, 1));
        }
        timer->addEventListener(rt::Timer::TIMER, this, &AdMobAsV3::timerHandlerEndShowInterstitial);
        timer->addEventListener(rt::Timer::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndShowInterstitialStopped);
        timer->start();
        return;
    }
    // The auto-display form: the advert is counted at the load; a later show request shows it.
    try {
        requestInterstitialLoad();
        // Reached only when the load call did not throw, so a refused request does not use up the
        // cap.
        interstialShowedUp += 1;
    } catch (const std::exception&) {
        dispatch(FAILED_LOAD);
    }
}

// False can also mean that adverts are held back: with showAds off, even a loaded interstitial is
// reported as not ready.
bool AdMobAsV3::isInterstitialReady() {
    if (!showAds) return false;
    if (interstitial && interstitial->isLoaded()) {
        trace("pending interstitial ready!");
        return true;
    }
    trace("pending interstitial not ready!");
    return false;
}

// The full test before a show. Besides a loaded advert and showAds, more than ACTIVATE_TIME_DELAY
// must have passed since the last activation; a gap of exactly that length still refuses.
bool AdMobAsV3::interstitialShowable() const {
    return interstitial && interstitial->isLoaded() && showAds && rt::now() - timerLastActivate > ACTIVATE_TIME_DELAY;
}

void AdMobAsV3::showInterstitialNow() {
    // Both flags are set before show(), because the network may report the opening during the call
    // and onScreenPresented ignores an opening while advertShown_ is false. If show() throws, the
    // flag is taken back and the caller handles the error; the count rises only after success.
    advertShown_ = true;
    advertOpened_ = false;
    try {
        interstitial->show();
    } catch (...) {
        advertShown_ = false;
        throw;
    }
    interstialShowedUp += 1;
}

// Searches the stage by name and does not trust loadingMc, so it also finds a screen that is still
// fading out, and gives null once the screen has left the stage.
std::shared_ptr<Loading> AdMobAsV3::loadingOnStage() const {
    auto* st = _stage.get();
    if (!st) return nullptr;
    return st->child<Loading>(LOADING_NAME);
}

void AdMobAsV3::stopCount() { countConn_.disconnect(); }

// With displayLoadMc false the advert is tried at once and the outcome is known on return. With
// true a loading screen goes up, and showLoadingCallBack makes the attempt when its count is full.
void AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
    if (!showAds) return;
    if (!interstitialsOffered()) {
        trace("Interstitials not supported");
        dispatch(FAILED_LOAD);
        return;
    }
    // One loading screen, one show and one outcome a request: a request made while one runs joins it.
    if (displayLoadMc && requestRunning_) {
        trace("an interstitial request is running: this one joins it");
        return;
    }
    trace("pending interstitial showed!");
    // A banner gives way to the interstitial even if the show then fails, so DESTROY_BANNER goes
    // out for each request that gets this far.
    destroyAd();
    if (!displayLoadMc) {
        // shown stays false both when the advert is not ready and when show() throws, so one
        // FAILED_LOAD covers both cases.
        bool shown = false;
        try {
            if (interstitialShowable()) {
                showInterstitialNow();
                shown = true;
            }
        } catch (const std::exception& ex) {
            trace(std::string("interstitial show failed: ") + ex.what());
        }
        if (!shown) {
            trace("interstitial not ready or loadinterstitial was set autodisplay to true");
            dispatch(FAILED_LOAD);
        }
        return;
    }
    auto* st = _stage.get();
    // The screen of an earlier request still fading out goes at once.
    if (auto old = loadingOnStage()) old->removeFromParent();
    auto screen = rt::art::create<Loading>(Loading::SYMBOL);
    if (!screen) screen = std::make_shared<Loading>();
    screen->setPosition(0, 0);
    // A screen with no width or height has nothing to stretch and is left as it is.
    if (screen->width() > 0 && screen->height() > 0) {
        screen->setWidth(_stageWidth);
        screen->setHeight(_stageHeight);
    }
    screen->setName(LOADING_NAME);
    if (st) st->addChild(screen);
    loadingMc = screen;
    _frameLoaded = 0;
    _percentage = 0;
    requestRunning_ = true;
    // An older count is cut first, so one count at a time moves _frameLoaded. The count runs even
    // without a stage, and the advert is still tried at its end.
    stopCount();
    countConn_ = onTick([this] { showLoadingCallBack(); });
}

void AdMobAsV3::showLoadingCallBack() {
    // Three seconds measured in frames: at 30 frames a second the total is 90, so frame 45 puts
    // the bar at 0.5 and frame 90 ends the wait. Frames in deactivateMode are not counted. A frame
    // rate of 0 gives a percentage of 1 and ends the wait at the first tick.
    const double total = rt::scheduler().frameRate() * 3;
    if (!deactivateMode) _frameLoaded += 1;
    _percentage = total > 0 ? _frameLoaded / total : 1;
    if (loadingMc)
        if (auto bar = loadingMc->findAs<rt::Node>("progress_bar.bar")) bar->setScaleX(_percentage);
    if (std::floor(_percentage * 100) < 100) return;
    // Stopped before the attempt, so the next frame cannot try a second show.
    stopCount();
    try {
        if (!interstitial) throw std::runtime_error("no interstitial object");
        if (interstitialShowable()) showInterstitialNow();
        else loadingFailed();
    } catch (const std::exception&) {
        trace("showLoadingCallBack error");
        // loadingFailed() sends events to listeners, which may throw; such an error is logged here
        // and does not leave the frame callback.
        try {
            loadingFailed();
        } catch (const std::exception&) {
            trace("showLoadingCallBack error sublevel");
        }
    }
}

void AdMobAsV3::loadingFailed() {
    requestRunning_ = false;
    trace("interstitial not ready or loadinterstitial was set autodisplay to true");
    // The same pair of events ends a timed wait without an advert, so listeners can treat both
    // kinds of failure alike.
    dispatch(FAILED_LOAD);
    dispatch(TIMER_ENDED);
    if (auto screen = loadingOnStage()) {
        std::weak_ptr<Loading> weak = screen;
        // No advert came, so no cover of this request is on the stage.
        fadeOutLater(screen, [this, weak] { closeMcLoading(weak, {}); });
    }
}

// Waits _transitionStartDelay, fades the node over _transitionDelay, then calls then. Only a weak
// pointer is held during the wait, so the node may go first; then still runs in that case, and the
// clean-up it carries is not lost.
void AdMobAsV3::fadeOutLater(const std::shared_ptr<rt::Node>& node, std::function<void()> then) {
    std::weak_ptr<rt::Node> weak = node;
    after(_transitionStartDelay, [this, weak, then = std::move(then)] {
        auto n = weak.lock();
        if (!n) {
            then();
            return;
        }
        n->setAlpha(1);
        tween(n, _transitionDelay, {{"alpha", 0}}, {.ease = rt::anim::ease::linear, .onComplete = then});
    });
}

void AdMobAsV3::removeCoverLater(const std::weak_ptr<rt::Shape>& cover) {
    after(_transitionStartDelay, [this, cover] {
        auto c = cover.lock();
        // An empty pointer, passed when there was no cover, and a cover already off the stage both
        // end here with a log line.
        if (!c || !c->parent()) {
            trace("transitionRec doesnt exist");
            return;
        }
        std::weak_ptr<rt::Shape> weak = c;
        tween(c, _transitionDelay, {{"alpha", 0}}, {.ease = rt::anim::ease::linear, .onComplete = [weak] {
            if (auto gone = weak.lock()) gone->removeFromParent();
        }});
    });
}

// Runs once the loading screen has faded, and only then starts the cover's own wait and fade. The
// cover therefore hides the removal of the screen, and the game appears after both fades, twice
// _transitionStartDelay plus _transitionDelay after the close.
void AdMobAsV3::closeMcLoading(const std::weak_ptr<Loading>& screen, const std::weak_ptr<rt::Shape>& cover) {
    trace("closeMcLoading called");
    try {
        removeCoverLater(cover);
    } catch (const std::exception&) {
        trace("error closeMcLoading");
    }
    auto s = screen.lock();
    if (s && s->parent()) s->removeFromParent();
    // A newer request may have put its own screen in loadingMc during the fade; the pointer is
    // cleared only if it still names this one.
    if (s && loadingMc == s) loadingMc.reset();
}

void AdMobAsV3::onReceiveAd(rt::Event&) { trace("Interstitial Received"); }

void AdMobAsV3::onFailedReceiveAd(rt::Event& e) {
    const auto* ad = adEvent(e);
    trace("ERROR receiving Interstitial Ad, error code: '" + std::to_string(ad ? ad->errorCode : 0) + "'");
    // A request still counting ends here; one whose advert is on show ends at its close.
    if (!advertShown_) requestRunning_ = false;
    dispatch(FAILED_LOAD);
    if (auto screen = loadingOnStage()) {
        // Without this the count would run to its end and report a second failure for the same
        // request. The screen goes at once here, with no fade.
        stopCount();
        screen->removeFromParent();
        if (loadingMc == screen) loadingMc.reset();
    }
}

void AdMobAsV3::onScreenPresented(rt::Event&) {
    trace("Interstitial Opened");
    // An open with no advert asked to show (after its close, or a second one) puts up no cover.
    if (!advertShown_) {
        trace("no interstitial was asked to show: no cover");
        return;
    }
    if (advertOpened_) {
        trace("the interstitial opened again: the cover stays as it is");
        return;
    }
    advertOpened_ = true;
    dispatch(SCREEN_PRESENTED);
    trace("Adding black transition scene");
    auto* st = _stage.get();
    // A new cover for each opening, sized to the stage as it is now and added last, so it lies
    // above the loading screen.
    _transitionRec = filledRect(0, 0, 0, st ? st->stageWidth() : _stageWidth, st ? st->stageHeight() : _stageHeight);
    _transitionRec->setName(COVER_NAME);
    if (st) st->addChild(_transitionRec);
    if (auto screen = loadingOnStage()) {
        // Its texts and its bar; the backdrop stays under the cover.
        for (const auto& child : screen->children()) {
            // typeid compares exact types, so a child of a class derived from Clip or TextField
            // stays visible.
            const auto& type = typeid(*child);
            if (type == typeid(rt::TextField) || type == typeid(rt::Clip)) child->setVisible(false);
        }
    }
}

void AdMobAsV3::onScreenDismissed(rt::Event&) {
    // A close with no advert on show (a second one, or one before any show) changes nothing: above
    // all it must not end a wait whose advert is still to come.
    if (!advertShown_) {
        trace("a close with no interstitial on show: ignored");
        return;
    }
    advertShown_ = false;
    requestRunning_ = false;
    // Without an opening _transitionRec may be the shape of an earlier advert, so the cover is
    // passed on only when this advert opened. It is read before advertOpened_ is cleared.
    std::weak_ptr<rt::Shape> cover = advertOpened_ ? _transitionRec : nullptr;
    advertOpened_ = false;
    trace("Interstitial Closed.");
    dispatch(SCREEN_DISMISSED);
    if (_preloadInterstitial) {
        // The app may have been deactivated while the advert was up, which turns showAds off; the
        // preload below would then return without loading.
        showAds = true;
        trace("preloading next interstitial");
        loadInterstitialAd(false, 0, true);
    }
    auto screen = loadingMc;
    // The screen is faded only if it is still the one on the stage. After a show without a loading
    // screen there is just the cover to remove.
    if (screen && screen == loadingOnStage()) {
        std::weak_ptr<Loading> weak = screen;
        fadeOutLater(screen, [this, weak, cover] { closeMcLoading(weak, cover); });
    } else {
        removeCoverLater(cover);
    }
}

void AdMobAsV3::onLeaveApplication(rt::Event&) {
    trace("Leave Application.");
    dispatch(LEAVE_APPLICATION);
    if (_preloadInterstitial) {
        trace("preloading next interstitial");
        // If the deactivation came first, showAds is off and this call does nothing; the preload
        // at the close, which turns showAds on itself, then does the loading.
        loadInterstitialAd(false, 0, true);
    }
}

void AdMobAsV3::timerHandlerEndShowInterstitial(rt::Event& e) {
    // The timer comes from the event and not from the timer member, because a displaced timer in
    // runningOn_ still ticks here while the slot holds a newer one.
    auto* t = dynamic_cast<rt::Timer*>(e.currentTarget());
    if (!t) return;
    if (interstitial && interstitial->isLoaded() && showAds) {
        // Both listeners come off before the show; otherwise a success on the last tick would be
        // followed by the completion's failure events.
        t->removeEventListener(rt::Timer::TIMER, this, &AdMobAsV3::timerHandlerEndShowInterstitial);
        t->removeEventListener(rt::Timer::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndShowInterstitialStopped);
        t->stop();
        showInterstitialAd();
        trace("timer interstitial stopped");
    } else if (!showAds && deactivateMode) {
        // Each tick spent deactivated adds one repeat, so a wait of 10 ticks with 3 of them in the
        // background runs for 13.
        trace("timer is extended");
        // Deactivated seconds do not count. An endless wait stays endless.
        if (t->repeatCount() > 0) t->setRepeatCount(t->repeatCount() + 1);
    } else {
        trace("timer interstitial not ready");
    }
}

// Reached only when no tick found an advert to show, since a success removes this listener.
void AdMobAsV3::timerHandlerEndShowInterstitialStopped(rt::Event&) {
    dispatch(FAILED_LOAD);
    dispatch(TIMER_ENDED);
    trace("Timer interstitial ended");
}

void AdMobAsV3::timerHandlerEndShowInterstitialMc(rt::Event& e) {
    auto* t = dynamic_cast<rt::Timer*>(e.currentTarget());
    if (!t) return;
    if (interstitialShowable()) {
        t->removeEventListener(rt::Timer::TIMER, this, &AdMobAsV3::timerHandlerEndShowInterstitialMc);
        t->removeEventListener(rt::Timer::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndShowInterstitialStoppedMc);
        t->stop();
        try {
            showInterstitialNow();
        } catch (const std::exception& ex) {
            trace(std::string("interstitial show failed: ") + ex.what());
        }
        trace("timer interstitial stopped");
    } else {
        trace("timer interstitial not ready");
    }
}

void AdMobAsV3::timerHandlerEndShowInterstitialStoppedMc(rt::Event&) {
    dispatch(FAILED_LOAD);
    dispatch(TIMER_ENDED);
    trace("timer interstitial ended");
    if (auto screen = loadingOnStage()) screen->removeFromParent();
    loadingMc.reset();
}

// ---------------------------------------------------------------- banner

void AdMobAsV3::removeStrips() {
    // The strips leave the stage but the pointers stay, so addStrips() can put the same shapes
    // back when the banner is made visible again.
    if (_subBanner) _subBanner->removeFromParent();
    if (_secondBanner) _secondBanner->removeFromParent();
}

void AdMobAsV3::addStrips() {
    auto* st = _stage.get();
    if (!st) return;
    if (_subBanner) st->addChild(_subBanner);
    if (_secondBanner) st->addChild(_secondBanner);
}

void AdMobAsV3::destroyAd() {
    trace("Destroying ad.**");
    if (adView) {
        // An error from destroy() is swallowed so that the strips still go and DESTROY_BANNER is
        // still sent.
        try {
            adView->destroy();
        } catch (const std::exception&) {
        }
    }
    _bannerPosition = "";
    removeStrips();
    dispatch(DESTROY_BANNER);
    trace("->ad destroyed");
}

void AdMobAsV3::showAd(bool top) {
    if (!showAds) return;
    if (_bannerId.empty()) {
        trace("[WARNING] no banner Id set in constructor!");
        return;
    }
    // Null until the network has reported its initialisation, so an earlier call returns without a
    // banner or an event.
    if (!adView) return;
    try {
        adView->load(buildAdRequest());
    } catch (const std::exception& ex) {
        trace(std::string("banner load call failed: ") + ex.what());
    }
    adView->addEventListener(AdEvent::LOADED, this, &AdMobAsV3::onReceiveAdBanner);
    adView->addEventListener(AdEvent::FAILED_TO_LOAD, this, &AdMobAsV3::onFailedReceiveAdBanner);
    using B = rt::ext::BannerView;
    adView->place(B::HAlign::Center, top ? B::VAlign::Top : B::VAlign::Bottom);
    trace(top ? "->display ad top..." : "->display ad bottom center...");
    // onReceiveAdBanner reads this to choose the edge for the strips. Anything but "top" counts as
    // the bottom, including the empty text that destroyAd() leaves.
    _bannerPosition = top ? "top" : "bottom";
    adView->addEventListener(AdEvent::OPENED, this, &AdMobAsV3::onBannerScreenPresented);
    adView->addEventListener(AdEvent::LEFT_APPLICATION, this, &AdMobAsV3::onBannerLeaveApplication);
    adView->addEventListener(AdEvent::CLOSED, this, &AdMobAsV3::onBannerScreenDismissed);
    adView->show();
}

void AdMobAsV3::showAdTop() { showAd(true); }

void AdMobAsV3::showAdBottom() { showAd(false); }

// Asks for new content only; the place, the listeners and the visibility stay as showAd() left
// them.
void AdMobAsV3::refreshAd() {
    if (!adView) return;
    trace("Refreshing banner ad.");
    try {
        adView->load(buildAdRequest());
    } catch (const std::exception& ex) {
        trace(std::string("banner load call failed: ") + ex.what());
    }
}

void AdMobAsV3::onReceiveAdBanner(rt::Event&) {
    if (!adView) return;
    const int w = adView->widthPixels();
    const int h = adView->heightPixels();
    trace("Banner Received");
    trace("Banner Dimensions: " + std::to_string(w) + " x " + std::to_string(h));
    // The old shapes must leave the stage before the pointers are replaced, or each new load would
    // leave a pair behind that nothing could remove.
    removeStrips();
    // Converts device pixels to stage units: a stage 640 high on a screen of 1280 pixels gives
    // 0.5, so a banner of 100 pixels takes 50 units. The max keeps a reported screen height of 0
    // from dividing by zero.
    const double m = static_cast<double>(_stageHeight) / std::max(1, rt::device::screenHeight());
    const double backing = h * m + SUB_BANNER_SPACE * m;
    const double thin = _additionalHeight * m;
    if (_bannerPosition == "top") {
        _subBanner = filledRect(_subBannerColor, 0, 0, _stageWidth, backing);
        _secondBanner = filledRect(_additionalColor, 0, backing, _stageWidth, thin);
    } else {
        // Measured up from the bottom edge: with a stage height of 640, a backing of 60 and a thin
        // strip of 4, the backing starts at 580 and the thin strip at 576, just above it.
        _subBanner = filledRect(_subBannerColor, 0, _stageHeight - backing, _stageWidth, backing);
        _secondBanner = filledRect(_additionalColor, 0, _stageHeight - backing - thin, _stageWidth, thin);
    }
    addStrips();
}

void AdMobAsV3::onFailedReceiveAdBanner(rt::Event& e) {
    const auto* ad = adEvent(e);
    trace("Error receiving banner ad, error code: " + std::to_string(ad ? ad->errorCode : 0));
}

void AdMobAsV3::onBannerScreenPresented(rt::Event&) { trace("Banner Opened"); }

void AdMobAsV3::onBannerScreenDismissed(rt::Event&) { trace("Banner Closed."); }

void AdMobAsV3::onBannerLeaveApplication(rt::Event&) {
    trace("Banner Leave Application.");
    dispatch(LEAVE_APPLICATION);
    if (adView) {
        try {
            adView->hide();
        } catch (const std::exception&) {
        }
    }
}

// Returns false when there is no banner view. The strips have been changed by then, so both
// callers take them off again on false.
bool AdMobAsV3::applyVisibility(bool visibility) {
    if (visibility) addStrips();
    else removeStrips();
    if (!adView) return false;
    if (visibility) adView->show();
    else adView->hide();
    return true;
}

void AdMobAsV3::setVisibility(bool visibility) {
    trace("Toggle visibility.");
    adIsVisible = visibility;
    if (!applyVisibility(visibility)) {
        trace("cant change visibility - do you have an ad loaded?");
        removeStrips();
    }
}

void AdMobAsV3::toggleAdVisibility() {
    adIsVisible = !adIsVisible;
    trace("Toggle visibility.");
    if (!applyVisibility(adIsVisible)) {
        trace("cant change visibility - do you have an ad loaded?");
        // Takes the flip back, so the next toggle asks for the same change again. setVisibility()
        // keeps the requested value even when there is no banner view.
        adIsVisible = !adIsVisible;
        removeStrips();
    }
}

void AdMobAsV3::timerHandlerEndDestroyBannerStart(int destroyAdDelayMilliSecond) {
    // The delay is in milliseconds: 1500 destroys the banner after a second and a half, while 500
    // destroys it at once and sends no TIMER_ENDED. The timer shares its slot with the
    // interstitial wait, which runs on if it is displaced.
    if (destroyAdDelayMilliSecond > 999) {
        trace("start, timerHandlerEndDestroyBannerStart function");
        takeTimerSlot(std::make_shared<rt::Timer>(destroyAdDelayMilliSecond, 1));
        timer->addEventListener(rt::Timer::TIMER, this, &AdMobAsV3::timerHandlerEndDestroyBanner);
        timer->addEventListener(rt::Timer::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndDestroyBanner);
        timer->start();
    } else {
        destroyAd();
        trace("failed starting timerHandlerEndDestroyBannerStart function because the delay is below 1 second");
    }
}

void AdMobAsV3::timerHandlerEndDestroyBanner(rt::Event&) {
    trace("end, timerHandlerEndDestroyBanner function");
    dispatch(TIMER_ENDED);
    destroyAd();
}

// ---------------------------------------------------------------- rewarded video

void AdMobAsV3::rewardVideoLoadNewOne() {
    // _rewardAdLoaded stays true from the load until the video opens or closes, so no second video
    // is requested while one is waiting.
    if (_rewardAdLoaded || _rewardId.empty() || !rewardedVideoAd) return;
    try {
        rewardedVideoAd->load(buildAdRequest());
    } catch (const std::exception&) {
        // Ignored: the next close or the network watcher asks again.
    }
}

bool AdMobAsV3::isRewardAdLoaded() const { return rewardedVideoAd && rewardedVideoAd->isLoaded(); }

void AdMobAsV3::showRewardAd() {
    if (!showAds) return;
    auto ext = network();
    if (!ext || !ext->isSupported() || !ext->isRewardedVideoSupported()) {
        trace("Reward Ad not supported");
        dispatch(FAILED_LOAD);
        return;
    }
    // Rewarded videos have a quiet period of their own after an activation. A video that is not
    // loaded, a return too recent and a show() that throws all fall through to the failure below.
    if (rewardedVideoAd && rewardedVideoAd->isLoaded() && showAds &&
        rt::now() - timerLastActivate > ACTIVATE_TIME_DELAY_REWARD) {
        trace("Show Reward Ad");
        try {
            rewardedVideoAd->show();
            return;
        } catch (const std::exception& ex) {
            trace(std::string("rewarded video show failed: ") + ex.what());
        }
    }
    dispatch(FAILED_LOAD);
    trace("The rewarded video is not yet preloaded!");
    showNetworkDialog();
}

void AdMobAsV3::showNetworkDialog() {
    auto reach = rt::ext::registry().get<rt::ext::Reachability>(rt::ext::Reachability::NAME);
    // The dialog needs a definite report that there is no connection. If reachability is missing
    // or unsupported nothing is known, and no dialog appears.
    if (!reach || !reach->isSupported() || reach->isReachable()) return;
    if (!rt::art::classExists(NetworkDialogHost::CLASS_NAME)) return;
    auto* st = _stage.get();
    auto node = rt::art::create(NetworkDialogHost::CLASS_NAME);
    auto* host = dynamic_cast<NetworkDialogHost*>(node.get());
    if (!host || !st) return;
    // The host gets its stage before it is asked to show anything. host is only a view of node,
    // which owns the object during this call.
    host->setDisplay(st);
    host->showDialog();
}

void AdMobAsV3::onRewardReceiveAd(rt::Event&) {
    _rewardAdLoaded = true;
    trace("Reward Received");
    dispatch(REWARDED_RECEIVED);
}

void AdMobAsV3::onRewardFailedReceiveAd(rt::Event& e) {
    const auto* ad = adEvent(e);
    trace("ERROR receiving Reward Ad, error code: '" + std::to_string(ad ? ad->errorCode : 0) + "'");
    dispatch(FAILED_LOAD);
}

void AdMobAsV3::onRewardScreenPresented(rt::Event&) {
    trace("Reward Opened");
    dispatch(REWARDED_OPENED);
    // Each viewing starts without a reward, and onRewardRewarded sets the flag. Both flags change
    // after the event, so a REWARDED_OPENED listener still sees the old values.
    _rewardReceived = false;
    _rewardAdLoaded = false;
}

void AdMobAsV3::onRewardRewarded(rt::Event& e) {
    const auto* ad = adEvent(e);
    trace("Reward amount " + num(ad ? ad->rewardAmount : 0) + " won for type " + (ad ? ad->rewardType : ""));
    // Set before the event, so a listener that reads the flag finds the reward recorded.
    _rewardReceived = true;
    dispatch(REWARDED_REWARDED);
}

void AdMobAsV3::onRewardClosed(rt::Event&) {
    trace("Rewarded video closed.");
    dispatch(REWARDED_CLOSED);
    // Must be cleared before the reload below, because rewardVideoLoadNewOne() returns at once
    // while it is true.
    _rewardAdLoaded = false;
    showAds = true;
    trace("Preloading next reward");
    rewardVideoLoadNewOne();
}

}  // namespace adverts

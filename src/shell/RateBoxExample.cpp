#include "shell/RateBoxExample.h"

#include "adverts/AdMobAsV3.h"
#include "localization/LocalizationGAMETITLE.h"
#include "localization/Registry.h"
#include "localization/StringResources.h"
#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/ext/Rater.h"
#include "shell/main.h"

namespace shell {

namespace {

const std::string kPrefix = "[RateBox] ";

void trace(const std::string& line) { rt::log::trace(kPrefix + line); }

}  // namespace

std::optional<std::string> gameTableText(const std::string& key) {
    if (!localization::classExists("LocalizationGAMETITLE")) return std::nullopt;
    auto table = localization::LocalizationGAMETITLE::instance();
    if (!table) return std::nullopt;
    return table->getTxt(key);
}

std::string upperFirst(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    // Length of the first UTF-8 sequence from its lead byte.
    const auto lead = static_cast<unsigned char>(utf8[0]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (n > utf8.size()) n = utf8.size();
    return localization::toUpper(utf8.substr(0, n)) + utf8.substr(n);
}

RateBoxExample::RateBoxExample(std::optional<std::string> appId, std::string titleLabel, std::string messageCustom,
                               std::string labelRateNow, std::string askMeLater, std::string neverAskAgain,
                               int numberBeforeRating, int numberTimeAfterTriggerEvent, int numberDayBeforeRating,
                               int numberDayBeforeRatingAskAgain) {
    setVisible(false);
    // The prompt works for the whole run, on the stage or not.
    setTimeOutlivesStage(true);
    rt::ext::registerRaterStandIn();
    auto rater = rt::ext::registry().get<rt::ext::Rater>(rt::ext::Rater::NAME);
    if (!rater || !rater->isSupported()) {
        trace("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    rater_ = rater;

    // Texts: the game table's, first letter upper-cased, the argument where a key has none.
    if (localization::classExists("LocalizationGAMETITLE")) {
        auto pickText = [](const std::string& key, const std::string& fallback) {
            auto t = gameTableText(key);
            return upperFirst(t && !t->empty() ? *t : fallback);
        };
        Title = pickText("IDS_TR_RATE_US", titleLabel);
        Message = pickText("IDS_TR_RATE_AND_COMMENT", messageCustom);
        LabelRate = pickText("IDS_TR_RATE_NOW", labelRateNow);
        AskMeLater = pickText("IDS_TR_NOT_NOW", askMeLater);
        NeverAskAgain = pickText("IDS_TR_DO_NOT_ASK_AGAIN", neverAskAgain);
    } else {
        Title = titleLabel;
        Message = messageCustom;
        LabelRate = labelRateNow;
        AskMeLater = askMeLater;
        NeverAskAgain = neverAskAgain;
    }

    // The store page follows the store that installed the app.
    using Impl = rt::ext::Rater::Implementation;
    store_ = rater->installerStore();
    const Impl impl = store_ == rt::ext::Rater::STORE_APP_STORE || store_ == rt::ext::Rater::STORE_UNDETERMINED
                          ? Impl::Ios
                          : Impl::Android;
    rater->setApplicationId(appId, impl);

    rater->setAutoPrompt(false);
    rater->applicationLookup();
    rater->setLaunchesUntilPrompt(numberBeforeRating);
    rater->setDaysUntilPrompt(numberDayBeforeRating);
    rater->setDaysUntilReminder(numberDayBeforeRatingAskAgain);
    rater->setSignificantEventsUntilPrompt(numberTimeAfterTriggerEvent);
    rater->setDialogTexts({Title, Message, LabelRate, AskMeLater, NeverAskAgain});

    // Each return from the background counts as a launch.
    rt::Application::instance().addEventListener(rt::Application::ACTIVATE, this, &RateBoxExample::onActivate);
    rater->addEventListener(rt::ext::STATUS, this, &RateBoxExample::onRaterStatus);

    storageName_ = rt::device::applicationId() + "_" + rt::device::version();
    rt::log::trace("rateBox storage file name : " + storageName_);
    store_db_ = rt::store::Store::open(storageName_);
    if (!store_db_->has(KEY_COUNTER)) {
        store_db_->set(KEY_COUNTER, 0);
        store_db_->flush();
    }
}

RateBoxExample::~RateBoxExample() {
    rt::Application::instance().removeListenersOf(this);
    if (auto r = rater_.lock()) r->removeListenersOf(this);
}

void RateBoxExample::enableInlineStoreView() {}

int RateBoxExample::reviewCounter() const {
    if (!store_db_) return 0;
    auto v = store_db_->get(KEY_COUNTER);
    return v ? static_cast<int>(v->asNumber(0)) : 0;
}

bool RateBoxExample::reviewDelayPending() const {
    for (rt::TimerId t : reviewDelays_)
        if (rt::scheduler().pending(t)) return true;
    return false;
}

void RateBoxExample::showRatingDialog() {
    auto rater = rater_.lock();
    if (!store_db_ || !rater) return;
    const bool inApp = rater->isInAppReviewSupported();
    const int counter = reviewCounter();
    trace(std::string("in-app review supported: ") + (inApp ? "true" : "false"));
    trace("installer store: " + store_);
    trace("review counter: " + std::to_string(counter));

    // What the platform shows goes over the game's stage.
    auto m = main::current();
    if (m && m->stage()) rater->setDisplayHost(m->stage()->weakSelf<rt::Container>());

    using R = rt::ext::Rater;
    const bool takeInApp = inApp && ((store_ == R::STORE_APP_STORE && counter < LIMIT_INAPP_REVIEW_IOS) ||
                                     ((store_ == R::STORE_GOOGLE_PLAY || store_ == R::STORE_UNDETERMINED) &&
                                      counter < LIMIT_INAPP_REVIEW_GOOGLE));
    if (!takeInApp) {
        trace("Showing Legacy Review...");
        rater->showRatingDialog();
        return;
    }

    trace("Showing In-App Review...");
    // No resume form while the review may cover the game.
    if (m) m->preloaderActive = 1;
    // Each request's delay ends on its own; a later request does not cancel an earlier one.
    std::erase_if(reviewDelays_, [](rt::TimerId t) { return !rt::scheduler().pending(t); });
    std::weak_ptr<main> weakMain = m;
    reviewDelays_.push_back(after(REVIEW_DELAY_MS, [weakMain] {
        trace("Timer stopped");
        auto shellMain = weakMain.lock();
        if (!shellMain) return;
        // An interstitial wait still pending keeps the flag: its own end clears it.
        if (shellMain->adMob && shellMain->adMob->hasEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED)) return;
        shellMain->preloaderActive = 0;
    }));
    trace("Timer started");

    rater->requestInAppReview();
    const int now = counter + 1;
    if (now >= LIMIT_INAPP_REVIEW_IOS) dispatch(REVIEW_LIMIT_REACHED);
    // The listeners hear of it first; then the store is written.
    if (store_db_) {
        store_db_->set(KEY_COUNTER, now);
        store_db_->flush();
    }
}

bool RateBoxExample::areRatingConditionsMet() const {
    auto rater = rater_.lock();
    return store_db_ && rater && rater->conditionsMet();
}

bool RateBoxExample::didRateCurrentVersion() const {
    if (!store_db_) return false;
    auto v = store_db_->get(KEY_DID_RATE);
    return v && (v->asNumber(0) != 0 || v->asBoolean(false));
}

void RateBoxExample::incrementEventCounter() {
    auto rater = rater_.lock();
    if (!store_db_ || !rater) return;
    rater->reportSignificantEvent();
    trace("incremented event count.");
}

bool RateBoxExample::isRatingControllerLimitReached() const {
    if (!store_db_) return false;
    if (store_ == rt::ext::Rater::STORE_APP_STORE) return reviewCounter() > LIMIT_INAPP_REVIEW_IOS - 1;
    if (store_ == rt::ext::Rater::STORE_GOOGLE_PLAY) return reviewCounter() > 0;
    return false;
}

void RateBoxExample::onActivate(rt::Event&) {
    if (auto rater = rater_.lock()) rater->reportLaunch();
}

void RateBoxExample::onRaterStatus(rt::Event& e) {
    using R = rt::ext::Rater;
    if (e.code == R::RATE_SELECTED) recordRating();
    else if (e.code == R::LATER_SELECTED) trace("User chose to be reminded later.");
    else if (e.code == R::NEVER_SELECTED) trace("User declined to rate.");
    else if (e.code == R::DIALOG_DISPLAYED) trace("Rating dialog displayed.");
    else if (e.code == R::REVIEW_COMPLETED) trace("In-App Review completed.");
}

void RateBoxExample::recordRating() {
    if (!store_db_) return;
    trace("User did rate!");
    // The listeners hear of it first; then the store is written.
    dispatch(DID_RATE);
    if (store_db_) {
        store_db_->set(KEY_DID_RATE, 1);
        store_db_->flush();
    }
}

}  // namespace shell

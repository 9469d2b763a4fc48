// The rating prompt and the rate-us button, driven through the headless harness with the fake rater
// (and, for the desktop stand-in, through its own card on the stage).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "adverts/AdMobAsV3.h"
#include "localization/Registry.h"
#include "runtime/core/RunScope.h"
#include "localization/StringResources.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/ext/Rater.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"
#include "shell/RateBoxExample.h"
#include "shell/RateUsBtn.h"
#include "shell/RatingClasses.h"
#include "shell/main.h"

namespace {

using rt::ext::FakeRater;
using rt::ext::Rater;
using shell::RateBoxExample;
using shell::RateUsBtn;

// The prompt names its store after the application and its version, so this fits only runs with
// GameRun's default version 1.0.0.
const std::string kStoreName = "com.washday.game_1.0.0";

// Only this folder's art, so that the tests do not hang on other art files.
void loadRatingArt() {
    rt::art::library().clear();
    auto res = rt::art::library().loadFile(rt::assetDirectory() + "/art/shell/rating.json");
    EXPECT_TRUE(res.ok()) << res.text();
}

// One run of the game on the harness with the fake rater installed at every start.
struct GameRun {
    // Owned outside the harness and installed again at each boot, so its recorded calls and
    // settings survive a restart and the test can steer it at any time.
    std::shared_ptr<FakeRater> fake = std::make_shared<FakeRater>();
    std::unique_ptr<rt::testing::Harness> h;

    explicit GameRun(const std::string& store, const std::string& device = "android", const std::string& dataDir = "",
                 const std::string& version = "1.0.0") {
        // Set before the harness is built, because building it runs the boot function that
        // installs the fake.
        fake->store = store;
        rt::testing::HarnessOptions o;
        o.settings.device = device;
        o.settings.version = version;
        // Two runs given the same directory see the same stores, which is how one test follows a
        // change of version.
        o.dataDir = dataDir;
        o.loadAssets = false;
        auto f = fake;
        o.boot = [f](rt::Stage&) {
            loadRatingArt();
            shell::registerRatingClasses();
            rt::ext::registry().install(Rater::NAME, f);
        };
        // Clears process-wide run state left by an earlier test; it must happen before the new
        // harness boots.
        rt::run::resetAll();
        h = std::make_unique<rt::testing::Harness>(std::move(o));
        EXPECT_TRUE(h->ok()) << h->error();
    }
    // The body runs before the members are destroyed, so the reset takes place while the harness
    // still exists.
    ~GameRun() { rt::run::resetAll(); }
};

// Counts an event type on a dispatcher.
struct Counter {
    int n = 0;
    Counter(rt::EventDispatcher& d, const std::string& type) {
        // The handler captures this, so a Counter must stay in place for as long as the dispatcher
        // can send the event.
        d.on(type, [this](rt::Event&) { ++n; });
    }
};

// A main timeline kept off the stage (so its frames do not run), with an advert manager.
std::shared_ptr<shell::main> makeMain(rt::Stage& stage) {
    // Building the timeline also makes it shell::main::current(), which is how the prompt and the
    // buttons find it. The caller has to keep the returned pointer, since the stage does not own
    // it.
    auto m = std::make_shared<shell::main>();
    m->adMob = std::make_shared<adverts::AdMobAsV3>(&stage);
    return m;
}

int storedCounter() {
    auto v = rt::store::Store::open(kStoreName).get(RateBoxExample::KEY_COUNTER);
    // -1 means that no counter is stored, which differs from a counter of 0.
    return v ? static_cast<int>(v->asNumber(-1)) : -1;
}

}  // namespace

// ---------------------------------------------------------------- per installer store

struct StoreCase {
    std::string store;
    std::string implementation;
    int inAppRequests;        // requests before the rater's dialog takes over
    int limitAfter;           // isRatingControllerLimitReached() from this request on (0: never)
    int limitEventAt;         // request that dispatches "reviewLimitReached" (0: none)
};

class RatingPerStore : public ::testing::TestWithParam<StoreCase> {};

// Six requests are made per store. On the App Store the first four go to the in-app review, the
// fourth also reaches the limit and sends the event, and the fifth and sixth open the rater's
// dialog. On Google Play two go in-app, but the limit already counts as reached after the first,
// and no event is sent.
TEST_P(RatingPerStore, InAppReviewsThenTheRatersDialog) {
    const auto& c = GetParam();
    GameRun run(c.store);
    RateBoxExample box;
    Counter limit(box, RateBoxExample::REVIEW_LIMIT_REACHED);

    ASSERT_TRUE(run.fake->implementation);
    EXPECT_EQ(Rater::implementationName(*run.fake->implementation), c.implementation);
    // Building the prompt already writes a counter of 0; without that, -1 would come back here.
    EXPECT_EQ(storedCounter(), 0);

    for (int i = 1; i <= 6; ++i) {
        box.showRatingDialog();
        SCOPED_TRACE("request " + std::to_string(i));
        const bool inApp = i <= c.inAppRequests;
        EXPECT_EQ(run.fake->count("requestInAppReview"), std::min(i, c.inAppRequests));
        // The dialog count starts after the in-app requests: with four of them, request 6 gives 6
        // - 4 = 2.
        EXPECT_EQ(run.fake->count("showRatingDialog"), inApp ? 0 : i - c.inAppRequests);
        EXPECT_EQ(box.isRatingControllerLimitReached(), c.limitAfter != 0 && i >= c.limitAfter);
        // The event is sent once, so the count stays at 1 on the later requests.
        EXPECT_EQ(limit.n, c.limitEventAt != 0 && i >= c.limitEventAt ? 1 : 0);
        // Only in-app requests are counted, so the stored value stops at their number.
        EXPECT_EQ(storedCounter(), std::min(i, c.inAppRequests));
    }
}

// The store's name becomes part of the test's name, so a new row needs a name that is unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, RatingPerStore,
                         ::testing::Values(StoreCase{Rater::STORE_APP_STORE, "iOS", 4, 4, 4},
                                           StoreCase{Rater::STORE_GOOGLE_PLAY, "Android", 2, 1, 0},
                                           StoreCase{Rater::STORE_UNDETERMINED, "iOS", 2, 0, 0},
                                           StoreCase{Rater::STORE_AMAZON, "Android", 0, 0, 0},
                                           StoreCase{"samsung", "Android", 0, 0, 0}),
                         [](const auto& info) { return info.param.store; });

// The App Store would allow four in-app reviews, but without support for them the first request
// already goes to the rater's dialog. The limit counter must not move, since no in-app review was
// asked for.
TEST(Rating, NoInAppReviewSupportAlwaysShowsTheDialogAndKeepsTheCounter) {
    GameRun run(Rater::STORE_APP_STORE);
    run.fake->inAppReview = false;
    RateBoxExample box;
    box.showRatingDialog();
    box.showRatingDialog();
    EXPECT_EQ(run.fake->count("requestInAppReview"), 0);
    EXPECT_EQ(run.fake->count("showRatingDialog"), 2);
    EXPECT_EQ(storedCounter(), 0);
}

// ---------------------------------------------------------------- set-up, texts, events

TEST(Rating, SetsTheRaterUpAndCountsEachActivationAsALaunch) {
    GameRun run(Rater::STORE_GOOGLE_PLAY);
    RateBoxExample box(std::string("2860347159"));
    auto& f = *run.fake;
    EXPECT_EQ(f.applicationId, std::optional<std::string>("2860347159"));
    // The rater is told not to prompt by itself; the dialog appears only when showRatingDialog()
    // asks for it.
    EXPECT_EQ(f.autoPrompt, std::optional<bool>(false));
    EXPECT_EQ(f.count("applicationLookup"), 1);
    EXPECT_EQ(f.launchesUntil, 2);
    EXPECT_EQ(f.eventsUntil, 1);
    EXPECT_EQ(f.daysUntil, -1);
    EXPECT_EQ(f.reminderDays, 1);
    EXPECT_EQ(f.texts, (Rater::DialogTexts{box.Title, box.Message, box.LabelRate, box.AskMeLater, box.NeverAskAgain}));
    EXPECT_TRUE(rt::log::contains("rateBox storage file name : " + kStoreName));

    run.h->deactivate();
    run.h->activate();
    run.h->deactivate();
    run.h->activate();
    // Two activations give two launches. Neither a deactivation nor the building of the prompt is
    // reported as one.
    EXPECT_EQ(f.launches, 2);

    box.incrementEventCounter();
    EXPECT_EQ(f.events, 1);
    // The answer comes from the rater on each call, so changing the fake's flag changes the result
    // at once.
    f.conditions = false;
    EXPECT_FALSE(box.areRatingConditionsMet());
    f.conditions = true;
    EXPECT_TRUE(box.areRatingConditionsMet());
}

TEST(Rating, TextsFromTheTableWithTheFirstLetterUpperCased) {
    // This setting holds for the whole process. The inner block destroys the prompt and the
    // harness before the directory is set back, so nothing of theirs still runs when the table
    // changes.
    localization::setStringDirectory(WASHDAY_FIXTURE_DIR "/shell_rating/strings");
    {
        rt::testing::HarnessOptions o;
        o.settings.device = "android";
        o.settings.language = "fr";
        o.loadAssets = false;
        auto fake = std::make_shared<FakeRater>();
        o.boot = [fake](rt::Stage&) { rt::ext::registry().install(Rater::NAME, fake); };
        rt::run::resetAll();
        rt::testing::Harness h(std::move(o));
        ASSERT_TRUE(h.ok()) << h.error();
        // The texts passed here are only fallbacks: one is used when the table has no text or an
        // empty one for its label, and its first letter is raised as well.
        RateBoxExample box(std::nullopt, "rate us", "message", "rate now please", "later maybe", "never");
        EXPECT_EQ(box.Title, "Notez-nous");              // lower case in the language
        EXPECT_EQ(box.Message, "\xc3\x89valuez ce jeu");  // a first letter outside ASCII
        EXPECT_EQ(box.LabelRate, "Rate now please");     // no text anywhere: the argument
        EXPECT_EQ(box.AskMeLater, "Later maybe");        // the empty text: the argument
        EXPECT_EQ(box.NeverAskAgain, "Never ask me");    // from the English reserve
        box.showRatingDialog();
    }
    localization::setStringDirectory("");
    rt::run::resetAll();
    EXPECT_EQ(shell::upperFirst(""), "");
    // The first letter takes two bytes in UTF-8 and must be changed as a whole. The same letter at
    // the end stays lower case.
    EXPECT_EQ(shell::upperFirst("\xc3\xa9t\xc3\xa9"), "\xc3\x89t\xc3\xa9");
}

TEST(Rating, PickingRateRecordsTheVersionAsRatedAcrossRestarts) {
    GameRun run(Rater::STORE_GOOGLE_PLAY);
    {
        RateBoxExample box;
        Counter rated(box, RateBoxExample::DID_RATE);
        bool ratedInListener = false;
        // Reads the state from inside the dispatch. A listener for this event cannot rely on
        // didRateCurrentVersion(), which turns true only once the dispatch is done.
        box.on(RateBoxExample::DID_RATE, [&](rt::Event&) { ratedInListener = box.didRateCurrentVersion(); });
        // Putting the prompt off and refusing it are reports too, but neither may count as a
        // rating.
        run.fake->emitLater();
        run.fake->emitNever();
        run.h->tick();
        EXPECT_EQ(rated.n, 0);
        EXPECT_FALSE(box.didRateCurrentVersion());

        run.fake->emitRate();
        EXPECT_EQ(rated.n, 0);  // reports arrive on the loop
        run.h->tick();
        EXPECT_EQ(rated.n, 1);
        EXPECT_FALSE(ratedInListener) << "\"didRate\" is dispatched before the store is written";
        EXPECT_TRUE(box.didRateCurrentVersion());
        EXPECT_TRUE(rt::log::contains("[RateBox] User did rate!"));
        // One in-app request takes the stored counter to 1, which is what the prompt built after
        // the restart reads. On Google Play a single request is enough for the limit to count as
        // reached.
        box.showRatingDialog();
    }
    // The first prompt left its scope before this, so the state seen below can come only from the
    // store.
    ASSERT_TRUE(run.h->restart());
    RateBoxExample again;
    EXPECT_TRUE(again.didRateCurrentVersion());
    EXPECT_TRUE(again.isRatingControllerLimitReached());
    EXPECT_EQ(again.reviewCounter(), 1);
}

// The version is part of the store's name, so an update reads an empty store: the review counter
// starts at 0 again and the rating for the old version does not count.
TEST(Rating, ANewVersionStartsWithAFreshStore) {
    auto dir = std::filesystem::temp_directory_path() / ("washday-rating-" + std::to_string(::getpid()));
    // The process id keeps test processes running side by side apart, and a folder left by an
    // earlier run with the same id is removed first.
    std::filesystem::remove_all(dir);
    {
        GameRun run(Rater::STORE_GOOGLE_PLAY, "android", dir.string(), "1.0.0");
        RateBoxExample box;
        box.showRatingDialog();
        box.showRatingDialog();
        run.fake->emitRate();
        run.h->tick();
        ASSERT_TRUE(box.didRateCurrentVersion());
    }
    {
        GameRun run(Rater::STORE_GOOGLE_PLAY, "android", dir.string(), "1.1.0");
        RateBoxExample box;
        EXPECT_EQ(box.storageName(), "com.washday.game_1.1.0");
        EXPECT_EQ(box.reviewCounter(), 0);
        EXPECT_FALSE(box.didRateCurrentVersion());
        EXPECT_FALSE(box.isRatingControllerLimitReached());
        box.showRatingDialog();
        // The second run has its own fake, so the count of 1 is this version's first in-app
        // review.
        EXPECT_EQ(run.fake->count("requestInAppReview"), 1);
        // The old version's store is untouched.
        EXPECT_EQ(storedCounter(), 2);
    }
    std::filesystem::remove_all(dir);
}

TEST(Rating, UnsupportedRaterKeepsNoStoreAndDoesNothing) {
    GameRun run(Rater::STORE_GOOGLE_PLAY);
    // Set before the prompt is built, because the constructor is where support is checked and the
    // set-up is skipped.
    run.fake->supported = false;
    RateBoxExample box;
    EXPECT_TRUE(rt::log::contains("RateBox is not supported on this platform (not android or ios!)"));
    box.showRatingDialog();
    box.incrementEventCounter();
    run.fake->emitRate();
    run.h->tick();
    EXPECT_FALSE(box.didRateCurrentVersion());
    EXPECT_FALSE(box.isRatingControllerLimitReached());
    EXPECT_FALSE(box.areRatingConditionsMet());
    // Not even the set-up calls reach the rater, and no key is written under the usual store name.
    EXPECT_TRUE(run.fake->calls.empty());
    EXPECT_TRUE(box.storageName().empty());
    EXPECT_TRUE(rt::store::Store::open(kStoreName).keys().empty());
}

// ---------------------------------------------------------------- the 10 s after a request

TEST(Rating, PreloaderActiveHeldTenSecondsAfterAnInAppRequest) {
    GameRun run(Rater::STORE_GOOGLE_PLAY);
    auto m = makeMain(run.h->stage());
    ASSERT_EQ(shell::main::current(), m);
    // Starting at 0 makes the change to 1 visible. Within this test the flag is raised by the
    // request and lowered by its delay.
    m->preloaderActive = 0;
    RateBoxExample box;
    box.showRatingDialog();
    EXPECT_EQ(m->preloaderActive, rt::Value(1));
    // The delay is 10 000 ms. It is checked at 9900 and again at 9900 + 200 = 10 100, which leaves
    // 100 ms on either side for the length of a frame.
    run.h->advance(9900);
    EXPECT_TRUE(m->preloaderActive.truthy());
    run.h->advance(200);
    EXPECT_EQ(m->preloaderActive, rt::Value(0));
    EXPECT_TRUE(rt::log::contains("[RateBox] Timer stopped"));

    // The second request holds it again; the rater's own dialog afterwards does not touch it.
    box.showRatingDialog();
    EXPECT_EQ(m->preloaderActive, rt::Value(1));
    run.h->advance(10100);
    EXPECT_EQ(m->preloaderActive, rt::Value(0));
    // Set to true and not 1, so that any write by the prompt would show in the value. Both in-app
    // reviews are used up, so these requests open the rater's dialog and start no delay.
    m->preloaderActive = true;
    box.showRatingDialog();
    box.showRatingDialog();
    EXPECT_EQ(run.fake->count("showRatingDialog"), 2);
    EXPECT_FALSE(box.reviewDelayPending());
    EXPECT_EQ(m->preloaderActive, rt::Value(true));
}

// The requests come at 0 and 4000 ms, so their delays end at 10 000 and 14 000. The checks are
// made at 4000 + 6100 = 10 100 and at 14 100.
TEST(Rating, EachRequestsDelayEndsOnItsOwn) {
    GameRun run(Rater::STORE_APP_STORE, "ios");
    auto m = makeMain(run.h->stage());
    m->preloaderActive = 0;
    rt::log::clear();
    RateBoxExample box;
    box.showRatingDialog();
    run.h->advance(4000);
    box.showRatingDialog();  // a second request does not cancel the first one's delay
    run.h->advance(6100);
    EXPECT_EQ(m->preloaderActive, rt::Value(0)) << "the first delay ended 10 s after its request";
    EXPECT_TRUE(box.reviewDelayPending());
    // Raised again by hand between the two ends, so that the second delay has something to clear
    // and its effect can be seen.
    m->preloaderActive = 1;
    run.h->advance(4000);
    EXPECT_FALSE(box.reviewDelayPending());
    EXPECT_EQ(m->preloaderActive, rt::Value(0));
    int stops = 0;
    // The comparison adds 1 for each matching line, so two stops show that neither delay replaced
    // the other.
    for (const auto& line : rt::log::recent()) stops += line == "[RateBox] Timer stopped";
    EXPECT_EQ(stops, 2);
}

// On the fourth request the event goes out while the store still holds 3. A listener that reads
// the store is therefore one behind; the 4 is written after the dispatch.
TEST(Rating, TheLimitEventComesBeforeTheCounterIsWritten) {
    GameRun run(Rater::STORE_APP_STORE, "ios");
    RateBoxExample box;
    int storedWhenHeard = -2;
    box.on(RateBoxExample::REVIEW_LIMIT_REACHED, [&](rt::Event&) { storedWhenHeard = storedCounter(); });
    for (int i = 0; i < 4; ++i) box.showRatingDialog();
    EXPECT_EQ(storedWhenHeard, 3);
    EXPECT_EQ(storedCounter(), 4);
}

TEST(Rating, PendingAdvertWaitKeepsPreloaderActiveAfterTheTenSeconds) {
    GameRun run(Rater::STORE_APP_STORE, "ios");
    auto m = makeMain(run.h->stage());
    // The wait is for an advert to end, so the test needs a device with advert support, here
    // "ios".
    ASSERT_TRUE(m->adMob->isSupported());
    RateBoxExample box;
    box.showRatingDialog();
    // Play tapped during the 10 s: the advert wait sets the flag and listens for the advert's end.
    auto wait = m->adMob->on(adverts::AdMobAsV3::SCREEN_DISMISSED, [](rt::Event&) {});
    m->preloaderActive = 1;
    run.h->advance(10100);
    EXPECT_FALSE(box.reviewDelayPending());
    EXPECT_EQ(m->preloaderActive, rt::Value(1));

    // Once the wait is over, the next request's delay clears it again.
    wait.disconnect();
    box.showRatingDialog();
    run.h->advance(10100);
    EXPECT_EQ(m->preloaderActive, rt::Value(0));
}

TEST(Rating, DelayOutlivedByNothing) {
    GameRun run(Rater::STORE_GOOGLE_PLAY);
    auto m = makeMain(run.h->stage());
    auto box = std::make_shared<RateBoxExample>();
    box->showRatingDialog();
    box.reset();  // the prompt goes: its delay goes with it
    run.h->advance(10100);
    // The flag stays at 1 because the timer that would have cleared it went with the prompt. Code
    // that drops a prompt during the delay has to clear the flag itself.
    EXPECT_EQ(m->preloaderActive, rt::Value(1));
    m.reset();
    // With both the prompt and the timeline gone, a late report must find no listener that still
    // points to them.
    run.fake->emitRate();
    run.h->tick();
}

// ---------------------------------------------------------------- rate-us button

namespace {

std::shared_ptr<RateUsBtn> addButton(rt::testing::Harness& h, const std::string& name, double x) {
    auto b = rt::art::create<RateUsBtn>("RateUsBtn");
    EXPECT_TRUE(b);
    // Null when the art or its class is not available, so callers check the result before using
    // it.
    if (!b) return nullptr;
    b->setName(name);
    // The height is fixed at 300 and only x varies, so two buttons need x values far enough apart
    // not to overlap.
    b->setPosition(x, 300);
    h.stage().addChild(b);
    return b;
}

}  // namespace

TEST(RateUs, ArtIsARoundPressableButton) {
    GameRun run(Rater::STORE_GOOGLE_PLAY, "linux");
    auto b = addButton(*run.h, "rate", 300);
    ASSERT_TRUE(b);
    // At least 96 units on each side, so that the button is large enough to hit with a finger.
    EXPECT_GE(b->width(), 96);
    EXPECT_GE(b->height(), 96);
    EXPECT_EQ(b->totalFrames(), 2);
    EXPECT_TRUE(b->buttonMode());
    // The press point is the button's own position, so its origin must lie on its face. Frame 2 is
    // the pressed look and frame 1 the resting one.
    run.h->press(300, 300);
    EXPECT_EQ(b->currentFrame(), 2);
    run.h->release(300, 300);
    EXPECT_EQ(b->currentFrame(), 1);
}

struct VisibilityCase {
    const char* name;
    std::string device;  // "linux": no advert support
    bool withPrompt;
    bool rated;
    // A row with requests also needs withPrompt, since the loop below calls the prompt without
    // checking it.
    int requests;  // App Store in-app requests before the button enters the stage
    bool visible;
};

class RateUsVisibility : public ::testing::TestWithParam<VisibilityCase> {};

// The button looks at the prompt when it first enters the stage: it hides when the version is
// rated or the limit is reached, and shows in the other cases, also without a prompt. Rating and
// requests must therefore happen before addButton().
TEST_P(RateUsVisibility, DecidedOnFirstEntryToTheStage) {
    const auto& c = GetParam();
    GameRun run(Rater::STORE_APP_STORE, c.device);
    auto m = makeMain(run.h->stage());
    if (c.withPrompt) m->rateBox = std::make_shared<RateBoxExample>();
    for (int i = 0; i < c.requests; ++i) m->rateBox->showRatingDialog();
    if (c.rated) {
        run.fake->emitRate();
        // The report arrives on the loop, so a frame has to run before the button asks for the
        // state.
        run.h->tick();
    }
    auto b = addButton(*run.h, "rate", 300);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->visible(), c.visible);
    EXPECT_TRUE(rt::log::contains("addStage on button rate us called"));

    // Leaving and coming back decides nothing anew.
    b->setVisible(!c.visible);
    b->removeFromParent();
    run.h->stage().addChild(b);
    EXPECT_EQ(b->visible(), !c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, RateUsVisibility,
                         ::testing::Values(VisibilityCase{"NoAdvertsNoPrompt", "linux", false, false, 0, true},
                                           VisibilityCase{"AdvertsNoPrompt", "ios", false, false, 0, true},
                                           VisibilityCase{"NotRated", "ios", true, false, 3, true},
                                           VisibilityCase{"Rated", "ios", true, true, 0, false},
                                           VisibilityCase{"LimitReached", "ios", true, false, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RateUs, TapOpensThePromptAndBothEventsHideEveryButton) {
    GameRun run(Rater::STORE_APP_STORE, "ios");
    auto m = makeMain(run.h->stage());
    m->rateBox = std::make_shared<RateBoxExample>();
    auto menu = addButton(*run.h, "menuRate", 300);
    auto end = addButton(*run.h, "endRate", 700);
    ASSERT_TRUE(menu && end);
    ASSERT_TRUE(menu->visible() && end->visible());

    // Three requests stay one below the App Store limit of four, so both buttons are still there
    // after them.
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(run.h->tap("menuRate"));
    EXPECT_EQ(run.fake->count("requestInAppReview"), 3);
    EXPECT_TRUE(rt::log::contains("did rate version false"));
    EXPECT_TRUE(menu->visible() && end->visible());
    ASSERT_TRUE(run.h->tap("endRate"));  // the fourth request reaches the limit
    // Only the second button was tapped, but both listen to the prompt, so the limit event hides
    // the first as well.
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(end->visible());
}

TEST(RateUs, GooglePlayButtonStaysUntilANewInstanceOrARating) {
    GameRun run(Rater::STORE_GOOGLE_PLAY, "android");
    auto m = makeMain(run.h->stage());
    m->rateBox = std::make_shared<RateBoxExample>();
    auto shown = addButton(*run.h, "shown", 300);
    ASSERT_TRUE(run.h->tap("shown"));
    EXPECT_EQ(run.fake->count("requestInAppReview"), 1);
    EXPECT_TRUE(shown->visible());  // no "reviewLimitReached" on Google Play
    // The same prompt gives two results: the button already on the stage waits for an event that
    // Google Play does not bring, while the new one asks for the limit on entry and hides after a
    // single request.
    auto fresh = addButton(*run.h, "fresh", 700);
    EXPECT_FALSE(fresh->visible());  // but the limit is reached for a new instance

    run.fake->emitRate();
    run.h->tick();
    EXPECT_FALSE(shown->visible());
    EXPECT_TRUE(rt::log::contains("did rate triggered"));
}

TEST(RateUs, WithoutAPromptATapDoesNothing) {
    GameRun run(Rater::STORE_GOOGLE_PLAY, "linux");
    auto m = makeMain(run.h->stage());
    auto b = addButton(*run.h, "rate", 300);
    ASSERT_TRUE(b->visible());
    ASSERT_TRUE(run.h->tap("rate"));
    // No prompt was built, so the fake has not even had set-up calls, and an empty list shows that
    // the tap reached nothing.
    EXPECT_TRUE(run.fake->calls.empty());
    EXPECT_TRUE(b->visible());
}

TEST(RateUs, ButtonGoneBeforeThePromptsEvents) {
    GameRun run(Rater::STORE_APP_STORE, "ios");
    auto m = makeMain(run.h->stage());
    m->rateBox = std::make_shared<RateBoxExample>();
    {
        // Once removed from the stage and out of this scope, the button has no owner left. The
        // limit event and the rating that follow must not reach it through listeners still
        // registered on the prompt.
        auto b = addButton(*run.h, "rate", 300);
        b->removeFromParent();
    }
    for (int i = 0; i < 4; ++i) m->rateBox->showRatingDialog();
    run.fake->emitRate();
    run.h->tick();
    EXPECT_TRUE(m->rateBox->didRateCurrentVersion());
}

// ---------------------------------------------------------------- the desktop stand-in

TEST(RaterStandIn, DefaultsFollowTheDeviceProfile) {
    struct Case {
        std::string device;
        bool supported;
        std::string store;
    };
    for (const auto& c : std::vector<Case>{{"android", true, "google"}, {"ios", true, "apple"}, {"linux", false, "undetermined"}}) {
        rt::testing::HarnessOptions o;
        o.settings.device = c.device;
        o.loadAssets = false;
        rt::testing::Harness h(std::move(o));
        rt::ext::registerRaterStandIn();
        auto r = rt::ext::registry().get<Rater>(Rater::NAME);
        ASSERT_TRUE(r) << c.device;
        EXPECT_EQ(r->isSupported(), c.supported) << c.device;
        EXPECT_EQ(r->installerStore(), c.store) << c.device;
        // Both hold for each device when nothing is set, so a prompt's conditions count as met
        // from the start unless the settings say otherwise.
        EXPECT_TRUE(r->isInAppReviewSupported());
        EXPECT_TRUE(r->conditionsMet());
    }
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    // Mixes valid and invalid settings: "yes" is text and not a boolean and "maybe" is no known
    // dialog mode, so both are logged and not applied, while the store name and the "count" mode
    // take effect.
    o.settings.extensions = {{"rater", {{"supported", "yes"}, {"installerStore", "amazon"}, {"dialog", "maybe"},
                                        {"conditionsMet", "count"}}}};
    rt::testing::Harness h(std::move(o));
    rt::ext::registerRaterStandIn();
    auto r = rt::ext::registry().get<Rater>(Rater::NAME);
    EXPECT_FALSE(r->isSupported());
    EXPECT_TRUE(rt::log::contains("setting 'supported' must be true or false"));
    EXPECT_TRUE(rt::log::contains("setting 'dialog' must be"));
    EXPECT_EQ(r->installerStore(), "amazon");
    r->setLaunchesUntilPrompt(2);
    r->setSignificantEventsUntilPrompt(1);
    // In "count" mode the answer comes from the reported numbers: 0 of 2 launches and 0 of 1
    // events is not enough, and two reports of the other kind would not be either.
    EXPECT_FALSE(r->conditionsMet());
    r->reportLaunch();
    r->reportSignificantEvent();
    // One reported launch is enough here although two are asked for, because the start itself has
    // already been counted as the first.
    EXPECT_TRUE(r->conditionsMet());
}

// The stand-in keeps its launch and event counts across starts, so the prompt's conditions (two
// launches, one significant event) are met only from the second start on, as on a phone.
TEST(RaterStandIn, AFirstStartDoesNotOpenWithTheReviewCard) {
    auto dir = std::filesystem::temp_directory_path() / ("washday-rater-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    rt::testing::HarnessOptions o;
    o.settings.device = "android";
    o.settings.language = "en";
    o.dataDir = dir.string();
    o.boot = [](rt::Stage& s) { washday::boot(s); };
    rt::run::resetAll();
    rt::testing::Harness h(std::move(o));
    ASSERT_TRUE(h.ok()) << h.error();
    // Runs the game until the main timeline stands on frame 2, the menu, and gives up after 12 000
    // so that a game that hangs fails the test instead of blocking it.
    auto atMenu = [&] { return h.runUntil([&] { auto f = h.property("main.frame"); return f && f->toNumber() == 2; }, 12000); };
    ASSERT_TRUE(atMenu());
    h.tick(2);
    EXPECT_FALSE(h.find("raterReview"));
    EXPECT_FALSE(h.find("raterDialog"));
    // Drops the process-wide state as the end of a real process would, so the second start can
    // know the first one only through its stored counts.
    rt::run::resetAll();
    ASSERT_TRUE(h.restart());
    ASSERT_TRUE(atMenu());
    h.tick(2);
    EXPECT_TRUE(h.find("raterReview")) << "second start: two launches and one menu visit reported";
    EXPECT_EQ(rt::store::Store::open("rater-standin").get("launches")->asNumber(), 2);
    // Reset before the folder is deleted, so that nothing from this run is still using the files
    // in it.
    rt::run::resetAll();
    std::filesystem::remove_all(dir);
}

TEST(RaterStandIn, ThePlayerRatesOnItsCardAndThePromptRecordsIt) {
    rt::testing::HarnessOptions o;
    o.settings.device = "android";
    // This store gets no in-app reviews, so the very first request opens the rater's dialog.
    o.settings.extensions = {{"rater", {{"installerStore", "amazon"}}}};
    o.loadAssets = false;
    o.boot = [](rt::Stage&) { shell::registerRatingClasses(); };
    rt::testing::Harness h(std::move(o));
    ASSERT_TRUE(h.ok()) << h.error();
    RateBoxExample box;
    auto r = rt::ext::registry().get<rt::ext::DesktopRater>(Rater::NAME);
    ASSERT_TRUE(r);
    r->setDisplayHost(h.stage().weakSelf<rt::Container>());

    box.showRatingDialog();
    ASSERT_TRUE(h.find("raterDialog"));
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Container>(h.find("raterDialog"))->numChildren(), 5);
    for (const char* name : {"raterDialog.rate_btn", "raterDialog.later_btn", "raterDialog.never_btn"}) {
        auto b = h.find(name);
        ASSERT_TRUE(b) << name;
        EXPECT_GE(b->width(), 96) << name;
    }
    ASSERT_TRUE(h.tap("raterDialog.later_btn"));
    // The card's answer reaches the prompt through the loop, so frames must run before the result
    // is checked.
    h.tick(2);
    EXPECT_FALSE(h.find("raterDialog"));
    EXPECT_FALSE(box.didRateCurrentVersion());

    box.showRatingDialog();
    ASSERT_TRUE(h.tap("raterDialog.rate_btn"));
    h.tick(2);
    EXPECT_FALSE(h.find("raterDialog"));
    // Only the second answer counts: "later" closed the card without a record, and the tap on rate
    // is what stores the rating.
    EXPECT_TRUE(box.didRateCurrentVersion());
}

TEST(RaterStandIn, InAppReviewShowsAThankYouCardForAMoment) {
    rt::testing::HarnessOptions o;
    o.settings.device = "android";
    // A short review time keeps the test quick: the card is still up at 900 ms and gone at 900 +
    // 200 = 1100.
    o.settings.extensions = {{"rater", {{"reviewMs", 1000}}}};
    o.loadAssets = false;
    rt::testing::Harness h(std::move(o));
    rt::ext::registerRaterStandIn();
    auto r = rt::ext::registry().get<Rater>(Rater::NAME);
    r->setDisplayHost(h.stage().weakSelf<rt::Container>());
    std::vector<std::string> codes;
    r->on(rt::ext::STATUS, [&](rt::Event& e) { codes.push_back(e.code); });
    r->requestInAppReview();
    EXPECT_TRUE(h.find("raterReview"));
    h.advance(900);
    EXPECT_TRUE(h.find("raterReview"));
    h.advance(200);
    EXPECT_FALSE(h.find("raterReview"));
    // The list holds one code, so the end of the review is reported once and no other status comes
    // with it.
    EXPECT_EQ(codes, std::vector<std::string>{Rater::REVIEW_COMPLETED});
}

TEST(RaterStandIn, ItsDialogShowsWhileTheThankYouCardIsUp) {
    rt::testing::HarnessOptions o;
    o.settings.device = "android";  // Google Play: two in-app reviews, then the rater's dialog
    o.loadAssets = false;
    o.boot = [](rt::Stage&) { shell::registerRatingClasses(); };
    rt::testing::Harness h(std::move(o));
    ASSERT_TRUE(h.ok()) << h.error();
    RateBoxExample box;
    auto r = rt::ext::registry().get<rt::ext::DesktopRater>(Rater::NAME);
    ASSERT_TRUE(r);
    r->setDisplayHost(h.stage().weakSelf<rt::Container>());

    box.showRatingDialog();
    // Two requests use up the in-app reviews allowed on Google Play while the first card is still
    // showing, so the third meets a card on the stage.
    box.showRatingDialog();
    ASSERT_TRUE(h.find("raterReview"));
    box.showRatingDialog();  // the limit is reached: the rater's own dialog takes the card's place
    EXPECT_FALSE(h.find("raterReview"));
    ASSERT_TRUE(h.find("raterDialog"));
    // The review's timer is still running when the dialog takes over. When it ends it may remove
    // only its own card.
    h.advance(2000);  // the review's end leaves the dialog up
    EXPECT_TRUE(h.find("raterDialog"));
    // A repeated request must not stack a second dialog: one tap on rate has to leave none behind.
    box.showRatingDialog();  // one dialog at a time
    ASSERT_TRUE(h.tap("raterDialog.rate_btn"));
    h.tick(2);
    EXPECT_FALSE(h.find("raterDialog"));
    EXPECT_TRUE(box.didRateCurrentVersion());
}

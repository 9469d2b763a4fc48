// The paths this game configures no unit for or never starts: the timed wait, the auto-display
// form, banner strips and visibility, the delayed banner destruction, rewarded videos; the
// application's lifecycle; and a manager without its extension.
#include "adverts/AdvertTestSupport.h"

#include "com/nnetwork/NNetwork.h"
#include "runtime/device/Application.h"

namespace {

using namespace advtest;
using Dormant = ManagerRun;

// The strips' place is part of their drawing, so these bounds give both position and size.
rt::Rect boundsOf(const std::shared_ptr<rt::Shape>& s) { return s->graphics.bounds(); }

TEST_F(Dormant, TheTimedWaitTriesEverySecondAndEndsWithoutAnAdvert) {
    // The load is never answered, so each check of the wait finds no advert.
    ads->script.load.outcome = AdScript::Load::Never;
    start();
    auto mgr = make("unit-0001");
    rec.take();
    rt::log::clear();
    mgr->loadInterstitialAd(false, 3, false);
    EXPECT_TRUE(rt::log::contains("[AdMob] load interstitial"));
    // Takes in the checks at 1 s and 2 s, hence two log lines; the third, at 3 s, falls in the
    // next advance and ends the wait.
    h->advance(2900);
    EXPECT_EQ(logLines("[AdMob] timer interstitial not ready"), 2);
    EXPECT_TRUE(rec.take().empty());
    h->advance(200);
    EXPECT_EQ(rec.take(), (V{FAILED, TIMER_ENDED}));
    EXPECT_TRUE(rt::log::contains("[AdMob] Timer interstitial ended"));
}

TEST_F(Dormant, TheTimedWaitShowsOnceTheAdvertHasLoaded) {
    ads->script.load = {AdScript::Load::Fill, 1500, 0};
    start();
    h->advance(7000);  // the 7-second rule counts from the start of the run
    auto mgr = make("unit-0001");  // its preload under way
    rec.take();
    mgr->loadInterstitialAd(false, 5, false);
    // Reaches the checks at 1 s and 2 s but stays well short of the 5 s asked for, so the show
    // comes from a check that found the advert loaded, not from the wait running out.
    h->advance(2100);
    EXPECT_EQ(ads->count("show:interstitial"), 1);
    EXPECT_TRUE(rt::log::contains("[AdMob] timer interstitial stopped"));
    h->tick();
    EXPECT_EQ(rec.take(), (V{DESTROY, AdMobAsV3::SCREEN_PRESENTED}));
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
}

TEST_F(Dormant, DeactivatedSecondsDoNotCountAndAnActivationCutsTheWait) {
    ads->script.load.outcome = AdScript::Load::Never;
    start();
    auto mgr = make("unit-0001");
    mgr->loadInterstitialAd(false, 2, false);
    h->deactivate();
    h->advance(2100);
    EXPECT_EQ(logLines("[AdMob] timer is extended"), 2);
    // Each second spent deactivated adds one repeat to make up for itself: 2 asked for + 2
    // extended = 4, so the timer still runs although 2.1 s have passed.
    EXPECT_EQ(mgr->timer->repeatCount(), 4);
    ASSERT_TRUE(mgr->timer->running());
    rec.take();
    h->activate();
    // The activation ends the wait early, and the failure and the timer's end are dispatched
    // before ACTIVATE_ON.
    EXPECT_EQ(rec.take(), (V{FAILED, TIMER_ENDED, ACTIVATE_ON}));
    EXPECT_FALSE(mgr->timer->running());

    // An endless wait stays endless through a deactivation.
    mgr->loadInterstitialAd(false, 0, false);
    h->deactivate();
    // Three seconds pass while deactivated. Adding a repeat for each, as for a counted wait, would
    // turn the endless count of 0 into a finite one and the timer would stop.
    h->advance(3100);
    EXPECT_TRUE(mgr->timer->running());
    h->activate();
    EXPECT_EQ(rec.take(), (V{FAILED, TIMER_ENDED, ACTIVATE_ON}));
}

TEST_F(Dormant, TheAutoDisplayFormCountsItsLoad) {
    start();
    auto mgr = make("unit-0001");
    mgr->loadInterstitialAd();
    // The counter has gone up as soon as the load call returns, before any tick could put the
    // advert on show.
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
    ads->script.load.outcome = AdScript::Load::Throw;
    rec.take();
    mgr->loadInterstitialAd();
    // The call now throws, so the counter keeps its 1 and the caller hears of the refusal through
    // FAILED.
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1) << "a refused load call is not counted";
    EXPECT_EQ(rec.take(), V{FAILED});
}

TEST_F(Dormant, TheApplicationsLifecycle) {
    start();
    auto mgr = make("unit-0001");
    rec.take();
    h->activate();
    EXPECT_EQ(rec.take(), V{}) << "an activation of an active app is no change";
    h->deactivate();
    EXPECT_FALSE(mgr->showAds);
    EXPECT_TRUE(mgr->deactivateMode);
    h->advance(500);
    h->activate();
    EXPECT_EQ(rec.take(), V{ACTIVATE_ON}) << "without a timed wait, the activation alone";
    EXPECT_TRUE(mgr->showAds);
    EXPECT_FALSE(mgr->deactivateMode);
    // The clock has not moved since the activation, so the stored time can be compared with the
    // present one directly.
    EXPECT_DOUBLE_EQ(mgr->timerLastActivate, rt::now());
    rt::Event exiting(rt::Application::EXITING, false, true);
    rt::Application::instance().dispatchEvent(exiting);
    EXPECT_FALSE(mgr->showAds);
    // Exiting turns showAds off as a deactivation does, but leaves deactivateMode unset.
    EXPECT_FALSE(mgr->deactivateMode);
    h->deactivate();
    h->activate();
    EXPECT_TRUE(mgr->showAds) << "an exit followed by an activation";
}

TEST_F(Dormant, WithoutTheExtensionTheManagerStaysInert) {
    // Set before the manager is made, because support is looked up and logged while it is being
    // set up.
    ads->script.supported = false;
    start();
    rt::log::clear();
    auto mgr = make("unit-0001");
    EXPECT_FALSE(mgr->isSupported());
    EXPECT_EQ(logLines("[AdMob] AdMob is not supported on this platform."), 1);
    EXPECT_EQ(ads->count("initialise"), 0);
    h->deactivate();
    h->activate();
    mgr->setVisibility(true);
    EXPECT_TRUE(rec.take().empty());
    mgr->loadInterstitialAd(false, 0, true);  // as the network watcher asks
    // No tick runs between the request and this check, so the failure has to be dispatched within
    // the call; a caller waiting for an outcome is not left hanging.
    EXPECT_EQ(rec.take(), V{FAILED});
    mgr->showInterstitialAd(true);
    EXPECT_EQ(rec.take(), V{FAILED}) << "inside the request";
    EXPECT_FALSE(h->find(AdMobAsV3::LOADING_NAME));
}

TEST_F(Dormant, BannerStripsAtTheTopAndTheBottom) {
    rt::Settings s;
    s.screenHeight = 1536;  // m = 768 / 1536 = 0.5
    start(s);
    auto mgr = make("", "banner-0001");
    ASSERT_TRUE(mgr->adView);
    mgr->showAdTop();
    h->tick(2);
    EXPECT_EQ(mgr->bannerPosition(), "top");
    EXPECT_TRUE(rt::log::contains("[AdMob] Banner Dimensions: 320 x 50"));
    ASSERT_TRUE(mgr->subBanner()->parent() && mgr->secondBanner()->parent());
    EXPECT_EQ(boundsOf(mgr->subBanner()), (rt::Rect{0, 0, 1280, 33}));
    // The thin strip begins at 33, exactly where the first one ends, so no gap shows between them.
    EXPECT_EQ(boundsOf(mgr->secondBanner()), (rt::Rect{0, 33, 1280, 4}));
    EXPECT_TRUE(ads->banner()->bannerVisible());

    mgr->showAdBottom();
    h->tick(2);
    // The same pair measured up from the stage's lower edge: 768 - 33 = 735 for the first strip,
    // and 735 - 4 = 731 for the thin one, which now lies above it.
    EXPECT_EQ(boundsOf(mgr->subBanner()), (rt::Rect{0, 735, 1280, 33}));
    EXPECT_EQ(boundsOf(mgr->secondBanner()), (rt::Rect{0, 731, 1280, 4}));
    // Moving from top to bottom must reuse the strips: 1 gate + 1 popup layer + 2 strips = 4,
    // where a second pair would make 6.
    EXPECT_EQ(h->stage().numChildren(), 4) << "the gate, the popup layer and one pair of strips";

    mgr->setVisibility(false);
    EXPECT_FALSE(mgr->subBanner()->parent());
    EXPECT_FALSE(ads->banner()->bannerVisible());
    // The strips were hidden just above, so the toggle has to bring them back to the stage along
    // with the banner.
    mgr->toggleAdVisibility();
    EXPECT_TRUE(mgr->adIsVisible);
    EXPECT_TRUE(mgr->subBanner()->parent());

    rec.take();
    mgr->destroyAd();
    EXPECT_EQ(rec.take(), V{DESTROY});
    EXPECT_TRUE(ads->banner()->destroyed());
    EXPECT_FALSE(mgr->subBanner()->parent());
    EXPECT_FALSE(mgr->secondBanner()->parent());
    EXPECT_EQ(mgr->bannerPosition(), "");
}

TEST_F(Dormant, WithoutABannerUnitVisibilityOnlyLogs) {
    start();
    auto mgr = make("unit-0001");
    // Taken before the visibility calls, as the figure to compare with: without a banner no strip
    // may be added to the stage.
    const int children = h->stage().numChildren();
    rt::log::clear();
    mgr->setVisibility(true);
    mgr->setVisibility(false);
    EXPECT_EQ(logLines("[AdMob] Toggle visibility."), 2);
    EXPECT_EQ(logLines("[AdMob] cant change visibility - do you have an ad loaded?"), 2);
    EXPECT_EQ(h->stage().numChildren(), children);
    mgr->toggleAdVisibility();
    EXPECT_TRUE(mgr->adIsVisible == false) << "the toggle is undone";
    mgr->showAdTop();
    EXPECT_TRUE(rt::log::contains("[AdMob] [WARNING] no banner Id set in constructor!"));
    rec.take();
    mgr->showInterstitialAd(true);
    // DESTROY comes even though there is no banner to destroy, so listeners cannot take it as
    // proof that one existed.
    EXPECT_EQ(rec.take(), V{DESTROY}) << "every show request destroys the banner first";
}

TEST_F(Dormant, TheDelayedBannerDestruction) {
    start();
    auto mgr = make("unit-0001", "banner-0001");
    rec.take();
    mgr->timerHandlerEndDestroyBannerStart(500);
    EXPECT_EQ(rec.take(), V{DESTROY}) << "below a second: at once";
    // From 1000 ms on the destruction waits for a timer: nothing has happened at 900 ms, and the
    // events are there by 1100 ms.
    mgr->timerHandlerEndDestroyBannerStart(1000);
    h->advance(900);
    EXPECT_TRUE(rec.take().empty());
    h->advance(200);
    EXPECT_EQ(rec.take(), (V{TIMER_ENDED, DESTROY, TIMER_ENDED, DESTROY}));

    mgr->timerHandlerEndDestroyBannerStart(2000);
    h->deactivate();
    h->activate();
    EXPECT_EQ(rec.take(), (V{FAILED, TIMER_ENDED, ACTIVATE_ON})) << "the activation cuts it; the banner stays";
    // Longer than the 2000 ms asked for, so a timer that had survived the activation would show
    // itself by a late DESTROY.
    h->advance(2500);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(Dormant, RewardedVideoLoadsShowsRewardsAndLoadsAgain) {
    start();
    auto mgr = make("unit-0001", "", "reward-0001");
    // The manager loads a rewarded video by itself; the recorder is attached before make() runs
    // its two ticks, so the answer is caught.
    EXPECT_EQ(rec.take(), V{AdMobAsV3::REWARDED_RECEIVED});
    EXPECT_TRUE(mgr->didRewardAdLoaded());
    // Gets past the two-second rule checked at the end of this test, which would otherwise refuse
    // the show.
    h->advance(2100);
    mgr->showRewardAd();
    h->tick();
    EXPECT_EQ(rec.take(), V{AdMobAsV3::REWARDED_OPENED});
    // Showing uses up the loaded video; another has to be loaded before the next show.
    EXPECT_FALSE(mgr->didRewardAdLoaded());
    ads->rewardedVideo()->close();
    h->tick(2);
    // The reward is reported before the close, and the closing RECEIVED is the answer to a new
    // load that the manager started without being asked.
    EXPECT_EQ(rec.take(), (V{AdMobAsV3::REWARDED_REWARDED, AdMobAsV3::REWARDED_CLOSED, AdMobAsV3::REWARDED_RECEIVED}));
    EXPECT_TRUE(mgr->didReceiveReward());
    EXPECT_TRUE(rt::log::contains("[AdMob] Reward amount 1 won for type coins"));

    // Within 2 s of an activation nothing shows, loaded or not.
    h->deactivate();
    h->activate();
    rec.take();
    // No time has passed since the activation, so the request falls inside the two seconds.
    mgr->showRewardAd();
    EXPECT_EQ(rec.take(), V{FAILED});
    // The refusal does not use up the video: it stays loaded for a later request.
    EXPECT_TRUE(mgr->isRewardAdLoaded());
}

TEST_F(Dormant, RewardedVideoOfflineOpensTheNetworkDialog) {
    ads->script.load.outcome = AdScript::Load::Never;
    start();
    auto mgr = make("unit-0001", "", "reward-0001");
    // With the load never answered and the service unreachable, the request finds no video and no
    // network, the case in which the dialog opens.
    net->reachable = false;
    h->advance(2100);
    rec.take();
    mgr->showRewardAd();
    EXPECT_EQ(rec.take(), V{FAILED});
    auto host = com::nnetwork::NNetwork::INS();
    ASSERT_TRUE(host);
    auto dialog = host->dialog();
    ASSERT_TRUE(dialog->parent() == &h->stage());
    EXPECT_DOUBLE_EQ(dialog->x(), 340);
    EXPECT_DOUBLE_EQ(dialog->y(), 234);

    // Online, nothing loaded: the failure without a dialog.
    host->closeDialog();
    net->reachable = true;
    mgr->showRewardAd();
    EXPECT_EQ(rec.take(), V{FAILED});
    EXPECT_FALSE(dialog->parent());
    // The network host made for the first dialog is kept and is not replaced by a later request.
    EXPECT_EQ(com::nnetwork::NNetwork::INS(), host);

    // Rewarded video not offered.
    ads->script.rewarded = false;
    mgr->showRewardAd();
    EXPECT_EQ(rec.take(), V{FAILED});
    EXPECT_TRUE(rt::log::contains("[AdMob] Reward Ad not supported"));
}

TEST_F(Dormant, TheScreenSizeAndTheTabletTest) {
    rt::Settings s;
    s.screenWidth = 800;
    s.screenHeight = 480;  // 5.8 inches at 160 pixels an inch
    start(s);
    auto mgr = make("unit-0001");
    // The diagonal over the density: the square root of 800 x 800 + 480 x 480 is about 933 pixels,
    // and 933 / 160 gives 5.83 inches.
    EXPECT_NEAR(mgr->getScreenInche(), 5.83, 0.01);
    EXPECT_FALSE(mgr->isTablet());
    EXPECT_TRUE(AdMobAsV3::isInit());
}

}  // namespace

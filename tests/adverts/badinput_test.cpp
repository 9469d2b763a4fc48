// A network that misbehaves: events out of order, twice, stray, or after the manager is gone; a
// second request while one runs. The wait always ends once, no second loading screen, no cover left.
#include "adverts/AdvertTestSupport.h"

namespace {

using namespace advtest;
struct BadInput : AdvertGame {
    // Counts the stage's children by name, because loading() finds one screen and could not tell
    // one from two.
    int screensOnStage() {
        int n = 0;
        for (const auto& c : h->stage().children()) n += c->name() == AdMobAsV3::LOADING_NAME;
        return n;
    }
    // Play pressed on the menu of a fresh game, the count run out: the advert asked to show.
    void toShow(const std::function<void(FakeAdNetwork&)>& script = {}) {
        start(script);
        toMenu();
        // Drops what was recorded up to the menu, so that the tests' lists begin with the events
        // of the Play press.
        rec.take();
        pressPlay();
        count();
        ASSERT_EQ(ads->count("show:interstitial"), 1);
    }
    void expectAllGone() {
        h->advance(2200);
        EXPECT_FALSE(loading());
        EXPECT_FALSE(cover());
        EXPECT_EQ(frame(), 5);
    }
};

TEST_F(BadInput, ACloseBeforeTheOpenLeavesNoCover) {
    // The fake does not open the advert by itself here, which lets the test send OPENED after the
    // close. The late open must add neither PRESENTED nor a cover.
    toShow([](FakeAdNetwork& a) { a.script.opens = false; });
    ads->interstitial()->close();
    h->tick();
    ads->interstitial()->emit(AdEvent::OPENED);
    h->tick();
    EXPECT_EQ(rec.take(), (V{DESTROY, DISMISSED}));
    EXPECT_FALSE(cover());
    expectAllGone();
}

TEST_F(BadInput, EventsSentTwiceCountOnce) {
    toShow();
    h->tick();
    // The fake has already opened the advert, so this is the second OPENED; the emit after close()
    // below is likewise the second CLOSED.
    ads->interstitial()->emit(AdEvent::OPENED);
    h->tick();
    ads->interstitial()->close();
    ads->interstitial()->emit(AdEvent::CLOSED);
    h->tick();
    EXPECT_EQ(rec.take(), (V{DESTROY, PRESENTED, DISMISSED}));
    int covers = 0;
    for (const auto& c : h->stage().children()) covers += c->name() == AdMobAsV3::COVER_NAME;
    // The cover outlasts the close for a while, so one is still expected here; a second OPENED
    // that was taken up would make it two.
    EXPECT_EQ(covers, 1);
    expectAllGone();
}

TEST_F(BadInput, AStrayCloseDuringTheCountDoesNotEndTheWait) {
    start();
    toMenu();
    rec.take();
    pressPlay();
    h->tick(30);
    // Only 30 of the 90 ticks (30 frames a second x 3) have run, so this close belongs to no
    // advert on show.
    ads->interstitial()->emit(AdEvent::CLOSED);
    h->tick();
    EXPECT_EQ(rec.take(), V{DESTROY});
    EXPECT_TRUE(waiting());
    count();
    EXPECT_EQ(ads->count("show:interstitial"), 1) << "the count ran on and showed the advert";
}

TEST_F(BadInput, ASecondRequestDuringTheCountJoinsTheFirst) {
    start();
    toMenu();
    rec.take();
    pressPlay();
    h->tick(30);
    adMob()->showInterstitialAd(true);
    EXPECT_EQ(screensOnStage(), 1);
    // 30 + 60 = 90 ticks, the end of the first request's count. Had the second request restarted
    // it, the count would run to tick 120 and nothing would have been shown yet.
    h->tick(60);
    EXPECT_EQ(ads->count("show:interstitial"), 1) << "one count: it ended on time";
    h->tick();
    adMob()->showInterstitialAd(true);  // while the advert is on show
    ads->interstitial()->close();
    h->tick();
    EXPECT_EQ(rec.take(), (V{DESTROY, PRESENTED, DISMISSED})) << "one show, one end";
    EXPECT_EQ(screensOnStage(), 1);
    expectAllGone();
}

TEST_F(BadInput, ADeactivationAtAnyMomentOfTheCountStillEndsTheWait) {
    // The count lasts 90 ticks: the moments are before its first tick, just after it, halfway, and
    // one tick before the end.
    for (int at : {0, 1, 45, 89}) {
        SCOPED_TRACE(at);
        start();
        toMenu();
        pressPlay();
        h->tick(at);
        h->deactivate();
        h->advance(1000);
        h->activate();
        // Longer than a whole count of 3 s, so the wait must be over wherever the deactivation
        // fell.
        h->advance(3100);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(frame(), 5);
        h->advance(1100);
        EXPECT_EQ(screensOnStage(), 0);
    }
}

TEST_F(BadInput, EventsAfterTheManagerIsGoneReachNothing) {
    toShow();
    h->tick();
    // Fetched before the manager goes, so that the test can still send events from this advert
    // afterwards.
    auto ad = ads->interstitial();
    ASSERT_TRUE(cover());
    m()->adMob.reset();
    EXPECT_FALSE(cover()) << "the manager takes its cover and screen with it";
    EXPECT_FALSE(loading());
    ad->emit(AdEvent::OPENED);
    ad->close();
    ad->emit(AdEvent::LOADED);
    // An answer to the initialisation that comes after the manager has gone must not bring
    // anything back either.
    ads->finishInitialisation();
    h->advance(3000);
    EXPECT_FALSE(cover());
    EXPECT_FALSE(loading());
}

}  // namespace

// The interstitial flow through the game, with a fake ad network: the preload after consent, the
// loading screen's count, the show, the black cover and the way back, the limits, and every path of
// the Play button's wait.
#include "adverts/AdvertTestSupport.h"

#include "runtime/input/Events.h"
#include "shell/LeaveUi.h"

namespace {

using namespace advtest;
// Both helpers read the live display tree, so what they return changes from tick to tick.
struct Interstitial : AdvertGame {
    // Reads the bar through the loading screen without a null check, so call it only while
    // loading() returns a screen. The scale is the fraction of the count done, 1 when full.
    double barScale() { return loading()->findAs<rt::Node>("progress_bar.bar")->scaleX(); }
    // The child with the highest index is drawn last, so being that child means nothing on the
    // stage covers it. Without a cover the answer is false.
    bool coverOnTop() {
        auto c = cover();
        return c && h->stage().getChildAt(h->stage().numChildren() - 1) == c;
    }
};

TEST_F(Interstitial, AnAdvertShowsBehindTheLoadingScreenAndTheGameComesBack) {
    start();
    toMenu();
    ASSERT_EQ(ads->requests.size(), 1u) << "preloaded once consent was settled";
    EXPECT_TRUE(adMob()->interstitial->isLoaded());
    // take() also empties the record, so the next comparison holds just the events that follow the
    // press.
    rec.take();

    pressPlay();
    EXPECT_EQ(rec.take(), V{DESTROY});
    EXPECT_EQ(m()->preloaderActive, rt::Value(1));
    ASSERT_TRUE(loading());
    auto box = loading()->getBounds(nullptr);
    EXPECT_NEAR(box.width, 1280, 0.5);
    EXPECT_NEAR(box.height, 768, 0.5);
    // One tick short of the count: the bar stands at 89/90, about 0.989, and no show call may have
    // gone out.
    h->tick(89);
    EXPECT_EQ(ads->count("show:interstitial"), 0);
    EXPECT_NEAR(barScale(), 89.0 / 90, 1e-9);
    h->tick();
    EXPECT_EQ(ads->count("show:interstitial"), 1) << "shown on the 90th tick at 30 frames a second";
    // The counter rises with the show call itself, before the advert has opened or closed.
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
    // The show call and the opening are a tick apart, so the black cover may not be up yet.
    EXPECT_FALSE(cover());

    h->tick();  // the advert opens
    EXPECT_EQ(rec.take(), V{PRESENTED});
    ASSERT_TRUE(coverOnTop());
    ASSERT_TRUE(loading()) << "the loading screen stays under the advert";
    EXPECT_FALSE(loading()->loading()->visible());
    EXPECT_FALSE(loading()->wait()->visible());
    EXPECT_FALSE(loading()->progress_bar()->visible());
    EXPECT_TRUE(waiting());

    // The fake delivers the close on the following tick, and that one tick must both move the game
    // to the level map and ask for the next advert.
    ads->interstitial()->close();
    h->tick();
    EXPECT_EQ(rec.take(), V{DISMISSED});
    EXPECT_EQ(frame(), 5) << "the level map";
    EXPECT_EQ(m()->preloaderActive, rt::Value(0));
    EXPECT_EQ(ads->requests.size(), 2u) << "the next preload";
    // The way back is staggered: the loading screen must be gone by 1850 ms while the cover still
    // hides the stage, and the cover by 2100 ms.
    h->advance(1850);
    EXPECT_FALSE(loading());
    EXPECT_TRUE(coverOnTop()) << "the cover goes last";
    h->advance(250);
    EXPECT_FALSE(cover()) << "the game shows again about 2 s after the close";
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(Interstitial, TheCountIsThreeSecondsOfFrameTicks) {
    // Three seconds are 3 x 30 = 90 ticks or 3 x 60 = 180, so the count has to follow the stage's
    // frame rate and not a fixed number of ticks.
    for (auto [fps, ticks] : {std::pair{30.0, 90}, std::pair{60.0, 180}}) {
        SCOPED_TRACE(fps);
        start({}, nlohmann::json::object(), "android", fps);
        toMenu();
        pressPlay();
        h->tick(ticks - 1);
        EXPECT_EQ(ads->count("show:interstitial"), 0);
        h->tick();
        EXPECT_EQ(ads->count("show:interstitial"), 1);
        // Still readable here because the loading screen stays up in the tick that makes the show
        // call.
        EXPECT_DOUBLE_EQ(barScale(), 1.0);
    }
}

TEST_F(Interstitial, TheEighthCloseRefusesTheNextPreloadAndTheNinthRequestFails) {
    start();
    toMenu();
    // Seven whole rounds, each shown and closed, bring the counter to 7. Their closes can still
    // preload, which the eighth round needs in order to have an advert to show.
    for (int i = 0; i < 7; ++i) {
        adMob()->showInterstitialAd(true);
        count();
        h->tick();
        ads->interstitial()->close();
        h->tick();
        // Longer than the cover takes to go, so rounds don't overlap.
        h->advance(2100);
    }
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 7);
    rec.take();
    // The log is emptied too, since the limit line is counted below and must appear exactly once.
    rt::log::clear();

    pressPlay();
    count();
    h->tick();
    ads->interstitial()->close();
    h->tick();
    // The last FAILED comes from the preload that follows the close: the counter is 8 by then and
    // the request is refused.
    EXPECT_EQ(rec.take(), (V{DESTROY, PRESENTED, DISMISSED, FAILED}));
    EXPECT_EQ(logLines("[AdMob] reached Maximum Interstitial Limit"), 1);
    EXPECT_EQ(frame(), 5);

    h->advance(2100);
    m()->goTo("playpage");
    h->advance(1100);
    // Taken after the refused preload, so any growth from here on would be a load made by the
    // ninth press.
    const size_t requests = ads->requests.size();
    pressPlay();
    ASSERT_TRUE(loading());
    count();
    EXPECT_EQ(rec.take(), (V{DESTROY, FAILED, TIMER_ENDED})) << "the ninth request, after its three seconds";
    EXPECT_EQ(frame(), 5);
    EXPECT_EQ(ads->count("show:interstitial"), 8);
    EXPECT_EQ(ads->requests.size(), requests) << "nothing is loaded past the cap";
}

TEST_F(Interstitial, ADeactivationStopsTheCountAndItsActivationRulesTheAdvertOut) {
    start();
    toMenu();
    pressPlay();
    h->tick(30);
    // 30 of the 90 ticks are done. The ten seconds in the background would finish the count
    // several times over if it kept running.
    const double counted = adMob()->frameLoaded();
    h->deactivate();
    h->advance(10000);
    EXPECT_EQ(adMob()->frameLoaded(), counted);
    EXPECT_FALSE(m()->leaveui->resumeOn) << "the wait keeps the resume form away";
    h->activate();
    rec.take();
    // 30 + 59 = 89, so the count resumes where it stopped and ends on the tick after these.
    h->tick(59);
    EXPECT_TRUE(rec.take().empty());
    h->tick();
    // The 60 ticks since the activation are only 2 s, so the loaded advert is passed over and the
    // wait ends as a failure.
    EXPECT_EQ(rec.take(), (V{FAILED, TIMER_ENDED})) << "less than 7 s since the activation";
    EXPECT_EQ(ads->count("show:interstitial"), 0);
    EXPECT_EQ(frame(), 5);
}

TEST_F(Interstitial, AnAdvertShowsOnlyMoreThanSevenSecondsAfterAnActivation) {
    // The three-second count adds to the wait: 3800 + 3000 = 6800 ms stays under the 7 s, 4200 +
    // 3000 = 7200 ms is over. The 200 ms on either side absorb the few frames the tap and the
    // press may take.
    for (auto [waitMs, shown] : {std::pair{3800.0, false}, std::pair{4200.0, true}}) {
        SCOPED_TRACE(waitMs);
        start();
        toMenu();
        h->deactivate();
        h->activate();
        h->tap(640, 384);  // the resume form
        ASSERT_FALSE(m()->leaveui->resumeOn);
        h->advance(waitMs);
        pressPlay();
        count();
        EXPECT_EQ(ads->count("show:interstitial"), shown ? 1 : 0);
    }
}

TEST_F(Interstitial, ALoadErrorDuringTheCountEndsTheWaitOnce) {
    // The load stays pending, which leaves the test free to send the error at a moment of its
    // choosing.
    start([](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Never; });
    toMenu();
    pressPlay();
    h->tick(40);
    rec.take();
    ads->interstitial()->emit(AdEvent::FAILED_TO_LOAD, 2);
    h->tick();
    // No TIMER_ENDED: the error ends the wait at tick 40 and the count must not run on to 90.
    EXPECT_EQ(rec.take(), V{FAILED});
    EXPECT_TRUE(rt::log::contains("[AdMob] ERROR receiving Interstitial Ad, error code: '2'"));
    EXPECT_FALSE(loading()) << "the screen goes at once";
    EXPECT_EQ(frame(), 5);
    // The 50 ticks left would take under 2 s, so a count still running would give itself away
    // here.
    h->advance(5000);
    EXPECT_TRUE(rec.take().empty()) << "nothing follows on later frames";
}

TEST_F(Interstitial, WithoutInterstitialsTheWaitEndsInsideTheRequest) {
    start([](FakeAdNetwork& a) { a.script.interstitials = false; });
    toMenu();
    rec.take();
    pressPlay();
    // FAILED is dispatched while the press is still being handled, so code that starts a wait must
    // cope with it ending before the request returns.
    EXPECT_EQ(rec.take(), V{FAILED});
    EXPECT_EQ(frame(), 5) << "before a tick has passed";
    EXPECT_FALSE(loading());

    // Without the ad network at all the shell does not ask.
    start([](FakeAdNetwork& a) { a.script.supported = false; });
    toMenu();
    pressPlay();
    EXPECT_EQ(frame(), 5);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_TRUE(rt::log::contains("[AdMob] AdMob is not supported on this platform."));
}

// Each path: how the network is scripted, what happens once Play is pressed, the manager's events.
struct PathCase {
    const char* path;
    // Left empty where the fake network's default behaviour is wanted.
    std::function<void(FakeAdNetwork&)> script;
    std::function<void(Interstitial&)> play;
    // Everything dispatched from the press until `play` returns, compared in order and without
    // extras.
    std::vector<std::string> events;
};

TEST_F(Interstitial, EveryPathOfThePlayButtonsWaitEndsIt) {
    // Also used for the paths where no advert appears; there the extra tick gives a stray event
    // the chance to show up.
    auto shown = [](Interstitial& t) {
        t.count();
        t.h->tick();
    };
    auto close = [](Interstitial& t) {
        t.ads->interstitial()->close();
        t.h->tick(2);
    };
    const PathCase cases[] = {
        {"shown", {}, [&](Interstitial& t) { shown(t); close(t); }, {DESTROY, PRESENTED, DISMISSED}},
        {"shown, followed out of the app", {},
         [&](Interstitial& t) {
             shown(t);
             t.ads->interstitial()->leave();
             t.h->tick();
             EXPECT_TRUE(t.waiting());
             close(t);
         },
         {DESTROY, PRESENTED, LEAVE, DISMISSED}},
        {"the eighth shown, followed out of the app", {},
         [&](Interstitial& t) {
             // The show takes the counter to 8, so two preloads are refused, one on leaving the
             // app and one on the close, and each adds a FAILED. start() has to reset this static
             // counter, or the following paths would meet the limit as well.
             AdMobAsV3::interstialShowedUp = 7;
             shown(t);
             t.ads->interstitial()->leave();
             t.h->tick();
             EXPECT_FALSE(t.waiting()) << "the refused preload ends the wait while the advert is open";
             close(t);
         },
         {DESTROY, PRESENTED, LEAVE, FAILED, DISMISSED, FAILED}},
        {"shown, the app activated before the close",
         [](FakeAdNetwork& a) { a.script.appSwitch = AdScript::AppSwitch::ActivateBeforeClose; },
         [&](Interstitial& t) { shown(t); close(t); }, {DESTROY, PRESENTED, ACTIVATE_ON, DISMISSED}},
        {"shown, the app activated after the close",
         [](FakeAdNetwork& a) { a.script.appSwitch = AdScript::AppSwitch::ActivateAfterClose; },
         [&](Interstitial& t) { shown(t); close(t); }, {DESTROY, PRESENTED, DISMISSED, ACTIVATE_ON}},
        {"nothing loaded", [](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Never; }, shown,
         {DESTROY, FAILED, TIMER_ENDED}},
        {"the network never initialised", [](FakeAdNetwork& a) { a.script.initMs = -1; }, shown,
         {DESTROY, FAILED, TIMER_ENDED}},
        {"every load call refused", [](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Throw; }, shown,
         {DESTROY, FAILED, TIMER_ENDED}},
        {"every load failing", [](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Error; }, shown,
         {DESTROY, FAILED, TIMER_ENDED}},
        {"the show call refused", [](FakeAdNetwork& a) { a.script.showThrows = true; }, shown,
         {DESTROY, FAILED, TIMER_ENDED}},
        {"a load error during the count", [](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Never; },
         [](Interstitial& t) {
             t.h->tick(20);
             t.ads->interstitial()->emit(AdEvent::FAILED_TO_LOAD, 3);
             t.h->tick();
         },
         {DESTROY, FAILED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        start(c.script);
        toMenu();
        // Drops what the start and the menu dispatched, so each list begins with the press.
        rec.take();
        pressPlay();
        EXPECT_TRUE(waiting());
        c.play(*this);
        EXPECT_EQ(rec.take(), c.events);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(frame(), 5);
        EXPECT_EQ(m()->preloaderActive, rt::Value(0));
        // Past the 2.1 s that the cover may need, so whatever the path, neither screen may be left
        // behind.
        h->advance(2200);
        EXPECT_FALSE(loading());
        EXPECT_FALSE(cover());
    }
}

TEST_F(Interstitial, ARequestWhileTheAppIsInTheBackgroundWaitsForTheNextTap) {
    start();
    toMenu();
    rec.take();
    h->deactivate();
    rt::Event press(rt::PointerEvent::MOUSE_DOWN);
    // With the app inactive the handler marks the wait but makes no request, so there is no
    // DESTROY and no count.
    m()->playBtnDown(press);
    // Longer than a whole count, so one running in the background would have ended and been
    // recorded.
    h->advance(5000);
    EXPECT_TRUE(rec.take().empty()) << "no event at all";
    EXPECT_FALSE(loading());
    EXPECT_TRUE(waiting());
    EXPECT_EQ(m()->preloaderActive, rt::Value(1));

    h->activate();
    // The wait is still marked from the first press, and that must not block this one.
    m()->playBtnDown(press);  // the next tap asks again
    count();
    // The count ends about 3 s after the activation, within the 7 s, hence FAILED and not an
    // advert.
    EXPECT_EQ(rec.take(), (V{ACTIVATE_ON, DESTROY, FAILED, TIMER_ENDED}));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(frame(), 5);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.h"
#include "adverts/AdMobAsV3.h"
#include "com/lumosnest/LumosNest.h"
#include "consent/BootUp.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/input/Events.h"
#include "runtime/sound/Sound.h"
#include "runtime/testing/Harness.h"
#include "shell/LeaveUi.h"
#include "shell/asertexh_238.h"
#include "shell/main.h"
#include "shell/ShellBoot.h"

namespace {

void bootShell(rt::Stage& stage) { shelltest::bootShell(stage); }

struct Shell : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;

    void start(const std::string& device = "linux", nlohmann::json extensions = nlohmann::json::object()) {
        h.reset();
        rt::testing::HarnessOptions o;
        o.boot = bootShell;
        o.loadAssets = false;
        o.settings.device = device;
        o.settings.extensions = std::move(extensions);
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
    }
    void TearDown() override {
        h.reset();
        shelltest::unlinkScenes();
        rt::art::unlink("level10");
    }
    std::shared_ptr<shell::main> m() { return std::dynamic_pointer_cast<shell::main>(h->find("main")); }
    int frame() { return m()->currentFrame(); }
    double num(const std::string& path) {
        auto v = h->property(path);
        return v ? v->toNumber() : NAN;
    }
    // Preloader to menu, consent settled at once.
    void toMenu() {
        ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 8000));
    }
    void toMap() {
        toMenu();
        h->advance(1100);  // the Play button grows in, then it is armed
        ASSERT_TRUE(h->tap("main.play_btn"));
        ASSERT_EQ(frame(), 5);
    }
    // The play frame hosting scene `lev`, built straight from the first map.
    void toPlay(int lev) {
        toMenu();
        m()->lev = lev;
        m()->goTo("addlevel");
        h->tick();
    }
};

// The shell's instance names are checked with every class's contract (tests/app).
TEST_F(Shell, TheMainTimelineIsFoundFromBelow) {
    start();
    EXPECT_EQ(shell::main::current(), m());
    EXPECT_EQ(shell::main::of(h->find("main.bar_content.loadbar.bar").get()), m());
}

TEST_F(Shell, ARestartBeginsAFreshRun) {
    start();
    h->advance(200);
    auto gate = consent::BootUp::instance();
    shell::main::adDisplay = 5;
    ASSERT_TRUE(h->restart());
    h->advance(200);
    EXPECT_NE(consent::BootUp::instance(), gate) << "the consent gate is made anew";
    EXPECT_TRUE(consent::BootUp::instance()->isInit());
    EXPECT_EQ(shell::main::adDisplay, 0);
    EXPECT_EQ(com::lumosnest::LumosNest::initCalls(), 1) << "the facade counts this run only";
}

TEST_F(Shell, PreloaderWithConsentAtOnce) {
    start();
    h->tick();
    EXPECT_EQ(m()->preloaderActive, rt::Value(true));
    EXPECT_EQ(num("main.bar_content.frame"), 2);  // waiting for consent
    EXPECT_EQ(com::lumosnest::LumosNest::initCalls(), 1);
    h->tick(3);
    EXPECT_TRUE(consent::BootUp::instance()->isInit());
    EXPECT_EQ(num("main.bar_content.frame"), 1);
    EXPECT_EQ(m()->preloaderActive, rt::Value(0));
    EXPECT_TRUE(com::lumosnest::LumosNest::inited());
    double counted = m()->frameLoaded;
    EXPECT_GT(counted, 0);
    EXPECT_EQ(m()->totalFrameToLoad, 150);  // 30 ticks a second x 5
    // The bar fills over 150 ticks from the first settled tick, then the 1-s check plays on.
    h->tick(static_cast<int>(150 - counted) - 1);
    EXPECT_LT(m()->percentage, 1);
    h->tick();
    EXPECT_EQ(m()->percentage, 1);
    EXPECT_EQ(h->property("main.bar_content.Loader_txt.text")->toText(), "100%");
    EXPECT_EQ(num("main.bar_content.loadbar.bar.scaleX"), 1);
    h->advance(950);
    EXPECT_EQ(frame(), 1);
    h->advance(100);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(m()->preloaderActive, rt::Value(false));
}

TEST_F(Shell, PreloaderWithConsentAfterEightSeconds) {
    // The advertising identifier answers after eight seconds; the gate waits for it.
    start("linux", {{"adId", {{"present", true}, {"answer", "later"}, {"delayMs", 8000}}}});
    h->advance(7900);
    EXPECT_EQ(m()->frameLoaded, 0);
    EXPECT_EQ(m()->interstitialSkip, 1);  // the 5-s timer has ended long ago
    ASSERT_TRUE(h->runUntil([&] { return m()->frameLoaded > 0; }, 500));
    double settledAt = rt::now();
    ASSERT_TRUE(h->runUntil([&] { return m()->percentage >= 1; }, 6000));
    EXPECT_NEAR(rt::now() - settledAt, 5000, 40);
    double fullAt = rt::now();
    ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 2000));
    EXPECT_NEAR(rt::now() - fullAt, 1000, 40);
}

TEST_F(Shell, DeactivationBeforeConsentAndWhileCounting) {
    // Before consent: no resume form; the preloader goes on once the app is back.
    start("linux", {{"adId", {{"present", true}, {"answer", "later"}, {"delayMs", 2000}}}});
    h->advance(500);
    h->deactivate();
    EXPECT_FALSE(m()->leaveui->resumeOn);
    h->advance(9000);
    EXPECT_EQ(frame(), 1);  // in the background: doLoadGame waits
    h->activate();
    ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 1100));

    // While counting: the resume form opens, and the menu waits until it is closed.
    start();
    h->advance(2000);
    h->deactivate();
    h->activate();
    ASSERT_TRUE(m()->leaveui->resumeOn);
    h->advance(8000);
    EXPECT_EQ(frame(), 1);
    m()->leaveui->resumeOn = false;  // what a tap on the resume form does to the shell's view
    ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 1100));
}

TEST_F(Shell, FirstMapUnlocksAndRevealsByTheCounter) {
    struct Case { double cnt; std::vector<std::string> open; };
    const Case cases[] = {{1, {"levl1"}}, {3, {"levl1", "levl3"}}, {6, {"levl1", "levl3", "levl6"}},
                          {7, {"levl1", "levl3", "levl6", "levl7", "levl8"}},
                          {9, {"levl1", "levl3", "levl6", "levl7", "levl8", "levl9"}}};
    for (const auto& c : cases) {
        start();
        toMenu();
        m()->selectCnt = c.cnt;
        h->advance(1100);
        ASSERT_TRUE(h->tap("main.play_btn"));  // no advert support: the map follows at once
        ASSERT_EQ(frame(), 5);
        for (auto icon : {"levl1", "levl3", "levl6", "levl7", "levl8", "levl9"}) {
            bool open = std::find(c.open.begin(), c.open.end(), icon) != c.open.end();
            EXPECT_EQ(num(std::string("main.screen_mc.") + icon + ".frame"), open ? 2 : 1) << c.cnt << " " << icon;
        }
        // All flat and the blocker up until the reveal has run (about 7 s).
        EXPECT_EQ(num("main.screen_mc.levl1.scaleX"), 0);
        EXPECT_TRUE(h->property("main.stopPanel.visible")->truthy());
        h->advance(6800);
        EXPECT_TRUE(h->property("main.stopPanel.visible")->truthy()) << c.cnt;
        h->advance(400);
        EXPECT_FALSE(h->property("main.stopPanel.visible")->truthy()) << c.cnt;
        EXPECT_EQ(num("main.screen_mc.can.x"), -8);
        EXPECT_EQ(num("main.screen_mc.levl7.scaleX"), 0);  // never revealed
        EXPECT_EQ(num("main.screen_mc.tx4.alpha"), 0);
        // Unlocked icons pulse above their drawn scale; locked ones rest at it.
        h->advance(300);
        EXPECT_GT(num("main.screen_mc.levl1.scaleX"), 1.0);
        if (c.cnt < 9) { EXPECT_EQ(num("main.screen_mc.levl9.scaleX"), 1.0); }
    }
}

TEST_F(Shell, BothMapsNumberTheirVisibleEntriesOneToFive) {
    start();
    toMap();
    const char* visible[] = {"tx1", "tx2", "tx3", "tx5", "tx6"};
    for (const char* map : {"ShellLevelMapMc", "asertexh_238"}) {
        auto clip = rt::art::create<rt::Clip>(map);
        ASSERT_TRUE(clip) << map;
        for (int i = 0; i < 5; ++i) {
            auto num = clip->find(std::string(visible[i]) + ".num");
            ASSERT_TRUE(num) << map << " " << visible[i];
            rt::Value text;
            ASSERT_TRUE(num->getProperty("text", text));
            EXPECT_EQ(text.toText(), std::to_string(i + 1)) << map << " " << visible[i];
        }
    }
    EXPECT_EQ(h->property("main.screen_mc.tx5.num.text")->toText(), "4");
}

TEST_F(Shell, PickOnFirstMapBuildsTheSceneWithItsButtons) {
    struct Case { const char* icon; int lev; double musicX, effectsX, moreX; };
    const Case cases[] = {{"levl1", 1, 1207, 1086, 974}, {"levl8", 7, 913, 804, 688}, {"levl6", 6, 1207, 1086, 974}};
    for (const auto& c : cases) {
        start();
        toMenu();
        m()->selectCnt = 9;
        h->advance(1100);
        ASSERT_TRUE(h->tap("main.play_btn"));
        h->advance(7300);
        ASSERT_TRUE(h->tap(std::string("main.screen_mc.") + c.icon));
        ASSERT_EQ(frame(), 6);
        EXPECT_EQ(m()->lev, c.lev);
        ASSERT_TRUE(m()->bgClip);
        EXPECT_EQ(m()->bgClip->parent(), m()->cont_mc().get());
        EXPECT_EQ(num("main.mute_mc.x"), c.musicX);
        EXPECT_EQ(num("main.mute_mc1.x"), c.effectsX);
        EXPECT_EQ(num("main.more_bt1.x"), c.moreX);
        EXPECT_EQ(num("main.lepg.x"), c.lev == 6 ? 0 : 1612);
        EXPECT_FALSE(h->property("main.dis_screen1.visible")->truthy());
        EXPECT_EQ(num("main.help_bt.x"), -212);
        EXPECT_EQ(num("main.anipanel.y"), -214);
        EXPECT_EQ(num("main.screen_mc.x"), 2288);
    }
}

TEST_F(Shell, CurtainSwapsTheSceneAndEmptiesTheContainer) {
    start();
    toPlay(1);
    auto first = m()->bgClip;
    m()->cont_mc()->addChild(std::make_shared<rt::Clip>());  // a drag copy left by the scene
    m()->lev = 2;
    m()->removefun1();
    EXPECT_TRUE(h->property("main.stopPanel.visible")->truthy());
    h->advance(1900);
    EXPECT_EQ(m()->bgClip, first);
    h->advance(200);
    EXPECT_GT(num("main.screen_mc1.y"), 300);  // down over the stage, on its way back up
    EXPECT_NE(m()->bgClip, first);
    EXPECT_EQ(m()->cont_mc()->numChildren(), 1);
    EXPECT_FALSE(h->property("main.stopPanel.visible")->truthy());
    EXPECT_EQ(num("main.mute_mc.x"), 179);  // scene 2's layout
    h->advance(2100);
    EXPECT_EQ(num("main.screen_mc1.x"), 641);
    EXPECT_EQ(num("main.screen_mc1.y"), -448);
}

TEST_F(Shell, InstantSwapAndReturnToTheMapKeepOtherChildren) {
    start();
    toPlay(3);
    auto copy = std::make_shared<rt::Clip>();
    m()->cont_mc()->addChild(copy);
    m()->lev = 4;
    m()->removefun2();
    EXPECT_FALSE(m()->bgClip);
    h->tick();
    ASSERT_TRUE(m()->bgClip);
    EXPECT_EQ(copy->parent(), m()->cont_mc().get());

    auto scene = m()->bgClip;
    m()->removefun();
    EXPECT_TRUE(h->property("main.stopPanel.visible")->truthy());
    h->advance(950);
    EXPECT_EQ(scene->parent(), m()->cont_mc().get());  // under the sliding map for 1 s
    h->advance(100);
    EXPECT_EQ(num("main.screen_mc.x"), 648);
    EXPECT_EQ(num("main.screen_mc.y"), 375);
    EXPECT_FALSE(scene->parent());
    EXPECT_FALSE(m()->bgClip);
    EXPECT_FALSE(h->property("main.stopPanel.visible")->truthy());
    EXPECT_EQ(copy->parent(), m()->cont_mc().get());

    // A transition with no running scene skips the removal and goes on.
    m()->removefun();
    m()->removefun2();
    h->advance(1100);
    EXPECT_TRUE(m()->bgClip);
}

TEST_F(Shell, MissingSceneBringsTheMapBack) {
    start();
    toPlay(10);
    EXPECT_FALSE(m()->bgClip);
    EXPECT_TRUE(rt::log::contains("no scene class 'level10'"));
    h->advance(1100);
    EXPECT_EQ(num("main.screen_mc.x"), 648);
    EXPECT_FALSE(h->property("main.stopPanel.visible")->truthy());
}

TEST_F(Shell, InPlayMapRevealsAndUnlocks) {
    for (double cnt : {1.0, 3.0, 6.0, 7.0, 9.0}) {
        start();
        toPlay(2);
        m()->selectCnt = cnt;
        m()->removefun();
        h->tick();
        EXPECT_EQ(num("main.screen_mc.frame"), 1);
        EXPECT_EQ(num("main.screen_mc.levl1.scaleX"), 0);
        EXPECT_EQ(num("main.screen_mc.tx1.alpha"), 0);
        EXPECT_EQ(num("main.screen_mc.levl3.frame"), cnt >= 3 ? 2 : 1);
        EXPECT_EQ(num("main.screen_mc.levl6.frame"), cnt >= 6 ? 2 : 1);
        EXPECT_EQ(num("main.screen_mc.levl8.frame"), cnt >= 7 ? 2 : 1);
        EXPECT_EQ(num("main.screen_mc.levl9.frame"), cnt >= 9 ? 2 : 1);
        // Flat for 2 s, then widened one after another; the reveal ends 4.5 s after the set-up.
        h->advance(1900);
        EXPECT_EQ(num("main.screen_mc.levl1.scaleX"), 0);
        h->advance(2700);
        EXPECT_GE(num("main.screen_mc.levl9.scaleX"), 1.0);
        EXPECT_EQ(num("main.screen_mc.levl7.scaleX"), 0);
        h->advance(500);
        EXPECT_EQ(num("main.screen_mc.tx6.alpha"), 1);
        EXPECT_EQ(num("main.screen_mc.tx4.alpha"), 0);
        EXPECT_GT(num("main.screen_mc.levl1.scaleX"), 1.0);
        if (cnt < 9) { EXPECT_EQ(num("main.screen_mc.levl9.scaleX"), 1.0); }
    }
}

TEST_F(Shell, InPlayPicksShowAnInterstitialEverySecondTime) {
    start("android");
    toPlay(2);
    ASSERT_TRUE(m()->adMob->isSupported());
    m()->selectCnt = 9;
    shell::main::adDisplay = 0;
    for (int pick = 1; pick <= 2; ++pick) {
        m()->removefun();
        h->advance(5000);
        ASSERT_TRUE(h->tap("main.screen_mc.levl6"));
        EXPECT_EQ(m()->lev, 6);
        if (pick == 1) {
            EXPECT_TRUE(m()->bgClip);
            EXPECT_EQ(num("main.screen_mc.x"), 2288);
            continue;
        }
        EXPECT_FALSE(m()->bgClip);
        EXPECT_EQ(m()->preloaderActive, rt::Value(1));
        EXPECT_TRUE(h->find("loadingMessageAd"));
        h->advance(3100);
        ASSERT_TRUE(h->tap("standInAdvert.close_btn"));
        h->tick();
        EXPECT_TRUE(m()->bgClip);
        EXPECT_EQ(m()->preloaderActive, rt::Value(0));
        EXPECT_FALSE(m()->adMob->hasEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED));
        EXPECT_EQ(num("main.screen_mc.x"), 2288);
    }
}

TEST_F(Shell, PlayWithAndWithoutAdverts) {
    // No advert support (desktop): the map follows at once.
    start();
    toMap();
    EXPECT_FALSE(h->find("loadingMessageAd"));

    // Support without fill: FAILED_LOAD ends the wait after the loading card.
    start("android", {{"admob", {{"fill", false}}}});
    toMenu();
    h->advance(1100);
    ASSERT_TRUE(h->tap("main.play_btn"));
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(m()->preloaderActive, rt::Value(1));
    h->advance(3100);
    EXPECT_EQ(frame(), 5);
    EXPECT_EQ(m()->preloaderActive, rt::Value(0));
    h->advance(1100);  // the loading screen fades out after the failure
    EXPECT_FALSE(h->find("loadingMessageAd"));

    // Support with fill: the advert card, closed by its button.
    start("ios");
    toMenu();
    h->advance(1100);
    ASSERT_TRUE(h->tap("main.play_btn"));
    h->advance(3100);
    EXPECT_EQ(frame(), 2);
    ASSERT_TRUE(h->tap("standInAdvert.close_btn"));
    h->tick();
    EXPECT_EQ(frame(), 5);
}

TEST_F(Shell, NoInterstitialWithinSevenSecondsOfAnActivation) {
    // Back from the background, the resume form tapped away, Play pressed after `waitMs`: the advert
    // is judged 3 s later, so it shows only when more than 7 s have passed since the activation.
    struct Case { double waitMs; bool advert; };
    for (const Case c : {Case{0, false}, Case{3900, false}, Case{4100, true}}) {
        start("android");
        toMenu();
        h->advance(10100);  // past the 10 s of the menu's in-app review request
        h->deactivate();
        h->activate();
        ASSERT_TRUE(m()->leaveui->resumeOn);
        rt::Rect ok = m()->leaveui->resume_ui()->child<rt::Node>("leaveui_yes")->getBounds(nullptr);
        h->tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
        ASSERT_FALSE(m()->leaveui->resumeOn);
        h->advance(c.waitMs);
        ASSERT_TRUE(h->tap("main.play_btn"));
        h->advance(3100);
        EXPECT_EQ(static_cast<bool>(h->find("standInAdvert")), c.advert) << c.waitMs;
        EXPECT_EQ(frame(), c.advert ? 2 : 5) << c.waitMs;
    }
}

TEST_F(Shell, CrossPromotionClickSilencesUntilTheNextActivation) {
    using com::lumosnest::LumosNest;
    start();
    toMenu();
    EXPECT_EQ(LumosNest::recordedGameKey(), rt::kBuiltInGameKey) << "the library starts with the built-in key";
    LumosNest::DISPACHER().dispatch(LumosNest::MOREAPPS_CLICKED);
    EXPECT_TRUE(m()->LumosNestOutClick);
    EXPECT_TRUE(m()->lumosnestInterstitial);
    EXPECT_TRUE(rt::log::contains(" +[EVENT]:moreAppsClicked"));
    h->deactivate();  // the flag keeps the resume form away and is used up
    EXPECT_FALSE(m()->leaveui->resumeOn);
    h->activate();
    EXPECT_FALSE(m()->LumosNestOutClick);
    // Closing the more-games screen afterwards does not start the music a second time; it asks for the banner.
    LumosNest::DISPACHER().dispatch(LumosNest::MOREAPPS_DISMISSED);
    EXPECT_TRUE(rt::log::contains("[AdMob] cant change visibility - do you have an ad loaded?"));

    // A house interstitial click: "interstitialDismissed" clears the mark before the activation.
    LumosNest::DISPACHER().dispatch(LumosNest::INTERSTITIAL_CLICKED);
    LumosNest::DISPACHER().dispatch(LumosNest::INTERSTITIAL_DISMISSED);
    EXPECT_FALSE(m()->LumosNestOutClick);
    EXPECT_FALSE(m()->lumosnestInterstitial);

    rt::log::clear();
    m()->btnLinkHandler();
    EXPECT_TRUE(rt::log::contains("btnLinkHandler called"));
    EXPECT_TRUE(rt::log::contains("[AdMob] Toggle visibility."));
}

TEST_F(Shell, ResumeFormOverThePreloaderLeavesTheMusicToTheMenu) {
    start();
    h->advance(2000);  // consent settled, the bar counts: a deactivation opens the resume form
    h->deactivate();
    h->activate();
    ASSERT_TRUE(m()->leaveui->resumeOn);
    h->tick(2);
    rt::sound::clearRecord();
    h->tap(640, 300);
    EXPECT_FALSE(m()->leaveui->resumeOn);
    EXPECT_EQ(rt::sound::playingCount(), 0u) << "no music switch on the preloader: the music stays off";
    toMenu();
    int starts = 0;
    for (const auto& e : rt::sound::record()) starts += e.name == "bgSound" && e.action == "play";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(rt::sound::playingCount(), 1u);
}

TEST_F(Shell, TheWholeInPlayMoreGamesButtonAnswers) {
    start();
    toPlay(1);
    h->advance(100);  // the caption labels itself 10 ms after it shows
    auto more = h->find("main.more_bt1");
    ASSERT_TRUE(more);
    auto b = more->getBounds(nullptr);
    struct Spot { const char* where; double x, y; };
    // The disc above the caption, its edge, and the caption itself: one opening each.
    const Spot spots[] = {{"disc", b.x + b.width / 2, b.y + 20}, {"edge", b.x + 8, b.y + b.width / 2},
                          {"caption", b.x + b.width / 2, b.y + b.height - 6}};
    for (const auto& s : spots) {
        rt::log::clear();
        h->tap(s.x, s.y);
        int calls = 0;
        for (const auto& line : rt::log::recent()) calls += line == "btnLinkHandler called";
        EXPECT_EQ(calls, 1) << s.where;
    }
}

TEST_F(Shell, AdvertManagerFirstForm) {
    start();
    h->tick();
    EXPECT_FALSE(m()->adMob->isSupported());
    bool destroyed = false;
    m()->adMob->on(adverts::AdMobAsV3::DESTROY_BANNER, [&](rt::Event&) { destroyed = true; });
    m()->adMob->destroyAd();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(m()->rateBox);  // no rating prompt without advert support
    start("android", {{"admob", {{"supported", false}}}});
    h->tick();
    EXPECT_FALSE(m()->adMob->isSupported());
    start("linux", {{"admob", {{"supported", true}}}});
    h->tick();
    EXPECT_TRUE(m()->adMob->isSupported());
    EXPECT_TRUE(m()->rateBox);
    EXPECT_THROW(consent::BootUp(), std::logic_error);
}

}  // namespace

/*
 * Plays the level9 scene through a hosted shell with simulated taps and time, then checks the
 * display tree and the log of calls made to the host. The tests follow the path of play: the
 * buttons unfold, a category slides its page in and zooms the girl, an option tap changes the
 * frame of one of her parts, and Done builds the end screen. Time matters throughout, because a
 * button answers only once it has unfolded or slid into place, so the waits before taps are part
 * of each scenario. Each HostedScene starts afresh, but the cases looped inside one test share a
 * scene and need the previous page closed first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "DressUp.h"
#include "levels/level9/level9.h"
#include "runtime/core/Scheduler.h"
#include "runtime/input/Events.h"

using levels::level9::level9;
using levels::testing::HostedScene;
using namespace levels::testing;

namespace {

// The cast is unchecked, so this may only be used on a HostedScene built with "level9".
level9& scene(HostedScene& s) { return static_cast<level9&>(*s.level); }

// An absent call gives calls.size(), which is past every real index. A test can therefore compare
// with size() to say "not called yet", and a less-than check between two calls fails if the
// earlier one is missing.
size_t indexOf(const std::vector<std::string>& calls, const std::string& call) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == call) return i;
    return calls.size();
}

}  // namespace

TEST(Level9, ArtHoldsThePagesAndPartsTheSceneSteps) {
    HostedScene s("level9");
    ASSERT_TRUE(s.level);
    auto panel = s.at<rt::Clip>("panel");
    EXPECT_EQ(panel->totalFrames(), 10);
    for (int page = 1; page <= 6; ++page) {
        // The panel is moved directly, without taps, so this checks the art alone. The strip is
        // looked up by path again on each page because the pages need not share one instance.
        panel->goTo(page);
        EXPECT_EQ(frameAt(s, "panel.obj"), 1) << page;
        EXPECT_EQ(s.at<rt::Clip>("panel.obj")->totalFrames(), 11) << page;
    }
    // The last page has no strip. It holds six separate buttons, which is why the plain
    // "panel.obj" lookup has to come back empty here.
    panel->goTo(10);
    EXPECT_FALSE(s.at("panel.obj"));
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(s.at("panel.obj" + std::to_string(n))) << n;
    for (const char* part : {"design1", "design2", "design3", "design4", "design44", "design5", "design6"})
        EXPECT_GE(s.at<rt::Clip>(std::string("gril.") + part)->totalFrames(), 11) << part;
}

TEST(Level9, StartsFlatWithPartsOnTheirLastFrameAndTheHairOfTheHairstyleScene) {
    // hairpick -> the hair's frame (0: as placed, frame 1).
    const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {0, 1}, {6, 1}, {-3, 1}};
    // Picks 1 and 2 map crosswise to frames 2 and 1, while 3 to 5 map to themselves. Values
    // outside 1 to 5, negative ones included, must leave the hair on frame 1 instead of reaching
    // for a frame that does not belong to a style.
    for (auto [pick, frame] : cases) {
        HostedScene s("level9");
        // Setting the pick after the scene is built still works, since the hair is chosen in the
        // ticks further down and not during construction.
        s.shell->hairpick = pick;
        EXPECT_FALSE(s.at("Back_bt")->visible());
        EXPECT_FALSE(s.at("done_bt")->visible());
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(s.at("item" + std::to_string(n))->scaleX(), 0);
        for (const char* part : {"design3", "design4", "design44", "design5", "design6", "design91", "design92",
                                 "eye1.design71", "eye2.design71"}) {
            auto c = s.at<rt::Clip>(std::string("gril.") + part);
            EXPECT_EQ(c->currentFrame(), c->totalFrames()) << part;
        }
        // The hair waits until the shell has taken the scene in.
        EXPECT_EQ(frameAt(s, "gril.design2"), 1);
        s.h->tick(2);
        EXPECT_EQ(frameAt(s, "gril.design2"), frame) << "hairpick " << pick;
    }
}

TEST(Level9, ButtonsUnfoldInTurnAndOpenPagesOnlyOnceTheLastStarts) {
    HostedScene s("level9");
    giveMoreButton(s);
    // One second in, item1 still has no width, so the tap below finds nothing under the pointer
    // and no click is logged.
    s.h->advance(1000);
    s.tapAt("item1");  // still flat: nothing to hit
    EXPECT_EQ(s.countOf("playSound:click"), 0);
    s.h->advance(2000);
    // Unfolded but the pages are not open yet: the click and Done, nothing else.
    EXPECT_EQ(s.at("item1")->scaleX(), 1);
    EXPECT_FALSE(scene(s).mvar);
    s.tapAt("item1");
    EXPECT_EQ(s.countOf("playSound:click"), 1);
    EXPECT_TRUE(s.at("done_bt")->visible());
    // Long enough for a slide to have finished if the early tap had started one; panel and girl
    // must still be at their resting places.
    s.h->advance(1100);
    EXPECT_EQ(s.at("panel")->x(), 1793.85);
    EXPECT_EQ(s.at("gril")->x(), 761);
    EXPECT_EQ(s.at("gril")->scaleX(), 1);
    EXPECT_TRUE(s.at("item1")->visible());
    // The pages open at about 6 s on the scheduler's clock, when item8 is fully unfolded and item9
    // has just begun. The tolerance of 70 ms leaves room for the clock moving in whole ticks.
    s.h->runUntil([&] { return scene(s).mvar; }, 4000);
    EXPECT_NEAR(rt::scheduler().now(), 6000, 70);
    EXPECT_EQ(s.at("item8")->scaleX(), 1);
    EXPECT_LT(s.at("item9")->scaleX(), 0.2);
    s.h->advance(550);
    EXPECT_EQ(s.at("item9")->scaleX(), 1);
}

TEST(Level9, EachCategoryOpensItsPageAndZoomsTheGirlThere) {
    struct Case {
        int category, page;
        double x, y, scale;
    };
    // Categories 7, 8 and 9 share page 10 and one zoom on the face of the table: 500, 900 at 2.7.
    // The other six each have a page of their own number.
    const Case cases[] = {{1, 1, 500, 420, 1.4},  {2, 2, 500, 900, 2.7},  {3, 3, 500, 900, 2.7},
                          {4, 4, 500, 900, 2.7},  {5, 5, 500, 670, 2.2},  {6, 6, 500, 420, 1.4},
                          {7, 10, 500, 900, 2.7}, {8, 10, 500, 900, 2.7}, {9, 10, 500, 900, 2.7}};
    HostedScene s("level9");
    toChoosing(s);
    // All nine cases run in one scene, so each also proves that Back left the scene fit for the
    // next category.
    for (const Case& c : cases) {
        openCategory(s, c.category);
        EXPECT_EQ(frameAt(s, "panel"), c.page) << c.category;
        EXPECT_EQ(s.at("panel")->x(), 1093.85);
        EXPECT_EQ(s.at("panel")->y(), 395);
        EXPECT_EQ(s.at("gril")->x(), c.x);
        EXPECT_EQ(s.at("gril")->y(), c.y);
        EXPECT_EQ(s.at("gril")->scaleY(), c.scale);
        EXPECT_EQ(s.at("bg")->alpha(), 0.58);
        EXPECT_TRUE(s.at("Back_bt")->visible());
        EXPECT_FALSE(s.at("item" + std::to_string(c.category))->visible());
        // The page of buttons shows no arrows; a strip page shows Next only.
        EXPECT_EQ(s.at("panel.next_bt")->visible(), c.page != 10);
        EXPECT_FALSE(s.at("panel.prev_btn")->visible());
        goBack(s);
        // The slide back has to end before the exact comparisons below; in mid-slide the position
        // and scale would lie between the two states.
        s.h->advance(1100);
        EXPECT_EQ(s.at("gril")->x(), 761);
        EXPECT_EQ(s.at("gril")->y(), 486);
        EXPECT_EQ(s.at("gril")->scaleX(), 1);
        EXPECT_EQ(s.at("panel")->x(), 1793.85);
        EXPECT_EQ(s.at("bg")->alpha(), 1);
        EXPECT_TRUE(s.at("item9")->visible());
        EXPECT_FALSE(s.at("Back_bt")->visible());
        EXPECT_TRUE(s.at("done_bt")->visible());
    }
    // Nine category taps account for all nine clicks, so neither the nine Back taps nor the
    // lead-in may add one.
    EXPECT_EQ(s.countOf("playSound:click"), 9) << "Back plays no sound";
}

TEST(Level9, ArrowsStepOnlyTheStripBetweenItsFirstAndLastOption) {
    HostedScene s("level9");
    toChoosing(s);
    openCategory(s, 3);
    int clicks = s.countOf("playSound:click");
    s.tapAt("panel.next_bt");
    EXPECT_EQ(frameAt(s, "panel.obj"), 2);
    EXPECT_TRUE(s.at("panel.prev_btn")->visible());
    // The strip is on option 2 here, so nine more taps bring it to 11, its last, and Next
    // disappears. Together with the first Next and the one Prev that makes the 11 clicks counted
    // below.
    for (int i = 0; i < 9; ++i) s.tapAt("panel.next_bt");
    EXPECT_EQ(frameAt(s, "panel.obj"), 11);
    EXPECT_FALSE(s.at("panel.next_bt")->visible());
    s.tapAt("panel.prev_btn");
    EXPECT_EQ(frameAt(s, "panel.obj"), 10);
    EXPECT_TRUE(s.at("panel.next_bt")->visible());
    EXPECT_EQ(s.countOf("playSound:click"), clicks + 11);
    // The girl changes only when the strip itself is tapped.
    EXPECT_EQ(frameAt(s, "gril.design3"), 12);
    // The part takes the strip's own frame, jumping from 12 to 10; it does not move one step from
    // where it was.
    s.tapAt("panel.obj");
    EXPECT_EQ(frameAt(s, "gril.design3"), 10);
}

TEST(Level9, AnOptionTapDressesThePartOfThePageSomePartsWipedIn) {
    struct Case {
        int page, steps;
        std::vector<std::string> parts;
        bool wiped;
    };
    // Here steps is the distance from the strip's first option, so option and expected frame are
    // both steps + 1. Page 6 with 10 steps reaches the last option, 11, and page 4 must dress two
    // parts with one tap.
    const Case cases[] = {{1, 2, {"design1"}, false},           {2, 3, {"design2"}, false},
                          {3, 1, {"design3"}, true},            {4, 4, {"design4", "design44"}, true},
                          {5, 0, {"design5"}, true},            {6, 10, {"design6"}, true}};
    HostedScene s("level9");
    toChoosing(s);
    for (const Case& c : cases) {
        chooseOption(s, c.page, c.steps + 1);
        for (auto& p : c.parts) EXPECT_EQ(frameAt(s, "gril." + p), c.steps + 1) << p;
        // The wipe runs on the first part of the page, from the bottom centre, 1 s.
        auto first = s.at<rt::Clip>("gril." + c.parts[0]);
        EXPECT_EQ(first->mask != nullptr, c.wiped) << c.page;
        if (c.wiped) {
            // At 300 ms the 1 s wipe is still under way, so the mask can be examined. A further
            // 800 ms passes its end, and the mask must then be gone.
            s.h->advance(300);
            expectWipeFromTheBottom(*first);
            s.h->advance(800);
            EXPECT_FALSE(first->mask);
        }
        goBack(s);
    }
}

TEST(Level9, PageTenButtonsEachStepTheirPartOnceATap) {
    HostedScene s("level9");
    toChoosing(s);
    openCategory(s, 7);
    // obj1: the first tap shows the eye shadow's frame 1 (from its last), later taps step on.
    s.tapAt("panel.obj1");
    EXPECT_EQ(frameAt(s, "gril.eye1.design71"), 1);
    EXPECT_EQ(frameAt(s, "gril.eye2.design71"), 1);
    EXPECT_TRUE(scene(s).mvar2);
    s.tapAt("panel.obj1");
    EXPECT_EQ(frameAt(s, "gril.eye1.design71"), 2);
    EXPECT_EQ(frameAt(s, "gril.eye2.design71"), 2);
    s.tapAt("panel.obj2");
    EXPECT_EQ(frameAt(s, "gril.design8"), 2);
    s.tapAt("panel.obj3");
    EXPECT_EQ(frameAt(s, "gril.design91"), 1);
    EXPECT_EQ(frameAt(s, "gril.design92"), 1);
    s.tapAt("panel.obj3");
    EXPECT_EQ(frameAt(s, "gril.design92"), 2);
    // These parts start on frame 1, so the first tap already gives 2, unlike the parts above that
    // start on their last frame and go to 1 first. Both eyes must step together.
    const std::pair<const char*, const char*> steps[] = {{"obj4", "design73"}, {"obj5", "design74"},
                                                         {"obj6", "design72"}};
    for (auto [button, part] : steps) {
        s.tapAt(std::string("panel.") + button);
        for (const char* eye : {"eye1", "eye2"})
            EXPECT_EQ(frameAt(s, std::string("gril.") + eye + "." + part), 2) << button;
    }
    // A part at its last frame keeps it.
    auto lips = s.at<rt::Clip>("gril.design8");
    // The lips are on frame 2, so twelve taps can take them to frame 14 at most. The check holds
    // only while the part has no more than 14 frames; a longer one needs more taps.
    for (int i = 0; i < 12; ++i) s.tapAt("panel.obj2");
    EXPECT_EQ(lips->currentFrame(), lips->totalFrames());
    // No wipe on this page, no hover growth on its buttons.
    EXPECT_FALSE(lips->mask);
    EXPECT_EQ(s.at("panel.obj2")->scaleX(), 1);
}

TEST(Level9, ShowingAPageAgainWiresItsOptionsOnce) {
    HostedScene s("level9");
    toChoosing(s);
    // Categories 7, 8 and 9 show page 10 three times, and the opening below makes a fourth. Had
    // each showing added another listener, a single tap would step the lips four times and land on
    // frame 5.
    for (int n : {7, 8, 1, 9}) {
        openCategory(s, n);
        goBack(s);
    }
    openCategory(s, 8);
    int clicks = s.countOf("playSound:click");
    s.tapAt("panel.obj2");
    EXPECT_EQ(frameAt(s, "gril.design8"), 2) << "one tap, one step";
    EXPECT_EQ(s.countOf("playSound:click"), clicks + 1);
    goBack(s);
    openCategory(s, 1);
    s.tapAt("panel.next_bt");
    // Counted after Next so that only the strip's own click is measured. The click count is the
    // telling check here: a doubled listener would set the same frame twice and leave the frame
    // looking right.
    clicks = s.countOf("playSound:click");
    s.tapAt("panel.obj");
    EXPECT_EQ(s.countOf("playSound:click"), clicks + 1);
    EXPECT_EQ(frameAt(s, "gril.design1"), 2);
}

TEST(Level9, BackAndACategoryTapWithin900msEndAsTheLaterSays) {
    HostedScene s("level9");
    toChoosing(s);
    // Back comes 300 ms after the tap, while the hiding of the buttons is still pending. Both
    // delayed steps then run, and their order decides whether the buttons end up visible.
    s.tapAt("item2");
    s.h->advance(300);
    s.tapAt("Back_bt");
    s.h->advance(2000);
    EXPECT_TRUE(s.at("item2")->visible()) << "the show after Back runs after the hide";
    // Tap, Back, and another tap while the buttons still stand: the last tap's hide comes last.
    s.tapAt("item2");
    s.h->advance(300);
    s.tapAt("Back_bt");
    s.h->advance(300);
    s.tapAt("item3");
    s.h->advance(2000);
    EXPECT_EQ(frameAt(s, "panel"), 3);
    EXPECT_FALSE(s.at("item3")->visible());
    EXPECT_EQ(s.at("panel")->x(), 1093.85);
}

TEST(Level9, DoneBuildsTheEndScreenThenHidesTheBannerThenAsksForTheInterstitial) {
    HostedScene s("level9");
    auto more = giveMoreButton(s);
    s.h->advance(3000);
    s.tapAt("item1");  // Done shows before any page has opened
    // The heights are kept because the end buttons may only slide sideways: x must reach 992 while
    // y stays as placed.
    double y[3] = {s.at("play_again")->y(), s.at("more_bt")->y(), s.at("rateus_btn")->y()};
    s.tapAt("done_bt");
    double doneAt = rt::scheduler().now();
    // The lookup itself must fail, as the buttons are taken out of the scene and not merely
    // hidden.
    for (int n = 1; n <= 9; ++n) EXPECT_FALSE(s.at("item" + std::to_string(n))) << "removed";
    auto& cont = *s.shell->container;
    ASSERT_EQ(cont.numChildren(), 3);
    EXPECT_EQ(cont.getChildAt(0).get(), s.level.get()) << "decorations above the scene";
    EXPECT_EQ(cont.getChildAt(1)->x(), 591);
    EXPECT_EQ(cont.getChildAt(1)->y(), 332);
    EXPECT_EQ(cont.getChildAt(2)->x(), 695);
    EXPECT_EQ(cont.getChildAt(2)->y(), 374);
    EXPECT_EQ(scene(s).design_mc, cont.getChildAt(2));
    EXPECT_TRUE(s.at("play_again")->visible());
    s.h->advance(1100);
    EXPECT_EQ(more->alpha(), 0);
    EXPECT_EQ(indexOf(s.calls(), "setVisibility:false"), s.calls().size()) << "not before the slides end";
    // Waits for the call itself, then measures from Done: about 2 s must have passed. At 1.1 s the
    // banner was still showing, so both calls belong to the end of the slides.
    s.h->runUntil([&] { return s.countOf("showInterstitialAds") > 0; }, 1500);
    EXPECT_NEAR(rt::scheduler().now() - doneAt, 2000, 70);
    size_t hide = indexOf(s.calls(), "setVisibility:false");
    EXPECT_LT(hide, indexOf(s.calls(), "showInterstitialAds")) << "banner hidden first";
    const char* ends[] = {"play_again", "more_bt", "rateus_btn"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.at(ends[i])->x(), 992) << ends[i];
        EXPECT_EQ(s.at(ends[i])->y(), y[i]) << ends[i];
    }
    EXPECT_EQ(s.at("lumosnestMc")->x(), 27);
    EXPECT_EQ(s.at("lumosnestMc")->y(), 12);
    EXPECT_EQ(s.at("gril")->x(), 500);
    EXPECT_EQ(s.at("gril")->y(), 420);
    EXPECT_EQ(s.at("gril")->scaleX(), 1.2);
    EXPECT_EQ(s.at("panel")->x(), 1793.85);
    EXPECT_EQ(s.at("done_bt")->alpha(), 0);
    EXPECT_EQ(frameAt(s, "gril.design3"), 12) << "the girl as she stood";
    // Done again, or where Back stood, changes nothing; the end screen has no time limit.
    auto before = s.calls();
    s.tapAt("done_bt");
    s.h->tap(110, 96);
    s.h->advance(5000);
    EXPECT_EQ(s.calls(), before);
    EXPECT_EQ(more->alpha(), 0);
}

TEST(Level9, PlayAgainDuringTheSlideGoesToTheMenuOnceAndRestoresTheMoreButton) {
    HostedScene s("level9");
    auto more = giveMoreButton(s);
    s.h->advance(3000);
    s.tapAt("item1");
    s.tapAt("done_bt");
    // Half a second in, the end screen is still sliding and its 2 s call is pending. Leaving now
    // must bring the faded More button back to full alpha at once.
    s.h->advance(500);
    s.tapAt("play_again");
    EXPECT_EQ(s.shell->lev, 1);
    EXPECT_EQ(s.countOf("playpage"), 1);
    EXPECT_EQ(more->alpha(), 1) << "never invisible yet pressable";
    s.tapAt("play_again");
    EXPECT_EQ(s.countOf("playpage"), 1);
    // The menu frame takes the level container away: the end-screen call never comes.
    s.level->removeFromParent();
    s.h->advance(3000);
    EXPECT_EQ(s.countOf("setVisibility:false"), 0);
    EXPECT_EQ(s.countOf("showInterstitialAds"), 0);
    EXPECT_EQ(more->alpha(), 1);
    EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u);
}

TEST(Level9, MoreGamesOpensOnClick) {
    HostedScene s("level9");
    s.h->advance(3000);
    s.tapAt("item1");
    s.tapAt("done_bt");
    // The end buttons need about 2 s to arrive, so tapping earlier would aim at a moving target.
    s.h->advance(2100);
    s.tapAt("more_bt");
    EXPECT_EQ(s.countOf("btnLinkHandler"), 1);
    auto c = s.centre("more_bt");
    s.h->press(c.x, c.y);
    EXPECT_EQ(s.countOf("btnLinkHandler"), 1) << "a press alone is no click";
    s.h->release(c.x, c.y);
    EXPECT_EQ(s.countOf("btnLinkHandler"), 2);
}

TEST(Level9, ThePanelWiresOnlyForTheRunningScene) {
    HostedScene s("level9");
    s.h->tick(2);
    // A second level9 goes into the same container, but the shell still names the first as its
    // running scene. Being on the stage is therefore not enough to get the options wired.
    auto other = rt::art::create<levels::common::LevelBase>("level9");
    s.shell->container->addChild(other);
    s.h->tick(2);
    // Going to a page is what triggers the wiring, so the strip's press listener is looked for
    // right after the jump.
    auto page = [](const std::shared_ptr<levels::common::LevelBase>& l, int p) {
        l->findAs<rt::Clip>("panel")->goTo(p);
        return l->find("panel.obj")->hasEventListener(rt::PointerEvent::MOUSE_DOWN);
    };
    EXPECT_TRUE(page(s.level, 2));
    EXPECT_FALSE(page(other, 2)) << "not the shell's running scene";
    other->removeFromParent();
}

TEST(Level9, WithoutAHostTheSceneRunsAndCallsNothing) {
    // The second argument leaves the host out. The hair then keeps its placed frame, and the end
    // screen must still slide in and take a tap on Play Again.
    HostedScene s("level9", false);
    s.h->advance(3000);
    s.tapAt("item1");
    s.tapAt("done_bt");
    s.h->advance(2100);
    s.tapAt("play_again");
    EXPECT_EQ(frameAt(s, "gril.design2"), 1);
    EXPECT_EQ(s.at("play_again")->x(), 992);
}

TEST(Level9, TapsAnywhereAtAnyMomentNeverBreakTheScene) {
    HostedScene s("level9");
    giveMoreButton(s);
    uint32_t seed = 9;
    // A fixed seed keeps the tap sequence repeatable. The unsigned arithmetic wraps at 32 bits by
    // design, and the low 8 bits are dropped because they repeat in short cycles in such a
    // generator.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Gaps of 0 to 119 ms average about 60, so 600 taps cover some 36 s of play, with many landing
    // in the middle of slides.
    for (int i = 0; i < 600; ++i) {
        s.h->tap(next(1280), next(768));
        s.h->advance(next(120));
    }
    // At most one, not exactly one, because random taps need not reach Done or Play Again.
    EXPECT_LE(s.countOf("showInterstitialAds"), 1);
    EXPECT_LE(s.countOf("playpage"), 1);
    EXPECT_EQ(s.countOf("incFun"), 0);
    EXPECT_EQ(s.countOf("removefun"), 0);
}

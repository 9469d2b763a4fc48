#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level8/cvxhg_1270.h"
#include "levels/level8/level8.h"

using levels::level8::cvxhg_1270;
using levels::level8::level8;
using levels::testing::HostedScene;

namespace {

level8& scene(HostedScene& s) { return static_cast<level8&>(*s.level); }
std::shared_ptr<rt::Clip> mom(HostedScene& s) { return s.at<rt::Clip>("mom"); }
int momFrame(HostedScene& s) { return mom(s)->currentFrame(); }

// The centre of mum's head, wherever she has moved to.
rt::Point head(HostedScene& s) { return s.centre("mom.hitt"); }

// Carries what is on the pointer onto mum's head and lets go there.
void dropOnMum(HostedScene& s) {
    auto c = head(s);
    s.h->move(c.x, c.y);
    s.h->press(c.x, c.y);
    s.h->release(c.x, c.y);
}

// A press on mum and `moves` pointer moves (anywhere: these go far from her), then the release.
void swipe(HostedScene& s, int moves = 2) {
    auto c = head(s);
    s.h->press(c.x, c.y);
    for (int i = 1; i <= moves; ++i) s.h->move(100 + 40 * i, 700);
    s.h->release(140, 700);
}

// `n` moves of the carried styling brush over mum's head.
void stroke(HostedScene& s, int n) {
    for (int i = 0; i < n; ++i) {
        auto c = head(s);
        s.h->move(c.x + (i % 2 ? 20 : -20), c.y);
    }
}

// Waits for the panel, picks `style` (0: none) and presses Done; tool 1 is armed 2 s later.
void chooseStyle(HostedScene& s, int style) {
    s.h->advance(2100);
    if (style) {
        s.tapAt("panel.item" + std::to_string(style));
        s.h->advance(1100);
    }
    s.tapAt("done_btn");
    s.h->advance(2100);
}

// Tools 1 and 2 with their six swipes: mum ends on the chosen section's first frame.
void combOut(HostedScene& s) {
    s.tapAt("item1");
    dropOnMum(s);
    swipe(s);
    s.h->advance(300);
    for (int pass = 0; pass < 3; ++pass) {
        s.tapAt("item2");
        dropOnMum(s);
        swipe(s);
        s.h->advance(500);
        if (pass < 2) {
            swipe(s);
            s.h->advance(300);
        }
    }
}

// From the chosen section's first frame to the Next button.
void styleOut(HostedScene& s, int style) {
    const auto& sec = cvxhg_1270::section(style);
    s.h->advance(1100);
    s.tapAt("item3");
    s.h->advance(600);
    stroke(s, 19);
    ASSERT_EQ(momFrame(s), sec.rest);
    s.h->advance(1100);
    s.tapAt("item4");
    dropOnMum(s);
    s.h->advance(300);
    for (size_t i = 0; i < sec.swipes.size(); ++i) {
        ASSERT_EQ(momFrame(s), sec.swipes[i]) << "style " << style << " swipe " << i;
        swipe(s);
        s.h->advance(800);
    }
    ASSERT_EQ(momFrame(s), sec.last);
}

}  // namespace

TEST(Level8, ArtHoldsTheClipsAndStartsWithThePanel) {
    HostedScene s("level8");
    ASSERT_TRUE(s.level);
    EXPECT_EQ(mom(s)->totalFrames(), 629);
    for (const char* child : {"mom.arrow_mc1", "mom.design2"}) {
        mom(s)->goTo(2);  // the arrow shows at the swipe stops
        EXPECT_TRUE(s.at(child)) << child;
    }
    EXPECT_GE(s.at<rt::Clip>("loader")->totalFrames(), 77);
    EXPECT_EQ(s.at<rt::Clip>("item3")->totalFrames(), 5);
    EXPECT_EQ(s.at<rt::Clip>("item4")->totalFrames(), 5);
    EXPECT_EQ(s.at<rt::Clip>("item3.ob")->totalFrames(), 15);
    EXPECT_EQ(s.at<rt::Clip>("obj.ob")->totalFrames(), 10);
    mom(s)->goTo(1);
    s.h->advance(900);
    EXPECT_FALSE(s.at("next_bt")->visible());
    EXPECT_FALSE(s.at("loader")->visible());
    EXPECT_FALSE(s.at("obj")->visible());
    s.h->advance(1200);
    EXPECT_EQ(s.at<rt::Clip>("item3")->currentFrame(), 1);
    EXPECT_EQ(s.at<rt::Clip>("item4")->currentFrame(), 1);
    EXPECT_EQ(s.at<rt::Clip>("loader")->currentFrame(), 1);
    EXPECT_EQ(s.at("panel")->x(), 642);
    EXPECT_EQ(s.at("panel")->y(), 392);
}

TEST(Level8, TheLastStylePressedCountsAndDoneSetsTheTools) {
    HostedScene s("level8");
    s.h->advance(2100);
    s.tapAt("panel.item3");
    s.tapAt("panel.item5");
    EXPECT_EQ(s.countOf("playSound:click"), 2);
    EXPECT_EQ(scene(s).str, 5);
    EXPECT_EQ(s.shell->hairpick, 5);
    EXPECT_TRUE(s.at("panel.item3")->filters.empty());
    EXPECT_EQ(s.at("panel.item5")->filters.size(), 1u);
    s.h->advance(1100);
    EXPECT_EQ(s.at("done_btn")->x(), 1149);
    EXPECT_EQ(s.at("done_btn")->y(), 678);
    s.tapAt("done_btn");
    // The buttons leave with the panel: a press during the slide changes nothing.
    s.tapAt("panel.item2");
    EXPECT_EQ(s.shell->hairpick, 5);
    s.tapAt("done_btn");
    EXPECT_EQ(s.countOf("playSound:click"), 3);
    EXPECT_EQ(s.at<rt::Clip>("item3")->currentFrame(), 5);
    EXPECT_EQ(s.at<rt::Clip>("item4")->currentFrame(), 5);
    EXPECT_EQ(s.at<rt::Clip>("item3.ob")->currentFrame(), 1);
    EXPECT_EQ(momFrame(s), 1);
    for (auto [name, x, y] : {std::tuple{"item1", 304, 727}, {"item2", 445, 727}, {"item4", 633, 729}}) {
        EXPECT_TRUE(s.at(name)->visible()) << name;
        EXPECT_EQ(s.at(name)->x(), x) << name;
        EXPECT_EQ(s.at(name)->y(), y) << name;
    }
    EXPECT_TRUE(s.at("item3")->visible());
    s.h->advance(1100);
    EXPECT_EQ(s.at("panel")->x(), 1842);
    EXPECT_EQ(s.at("done_btn")->x(), 1849);
    EXPECT_FALSE(s.at("hand_mc")->visible());
    s.h->advance(1000);
    EXPECT_TRUE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), 304);
    EXPECT_EQ(s.at("hand_mc")->y(), 687);
}

TEST(Level8, DoneWithoutAStyleKeepsTheOneChosenBefore) {
    HostedScene s("level8");
    s.shell->hairpick = 4;
    chooseStyle(s, 0);
    EXPECT_EQ(s.shell->hairpick, 4);
    EXPECT_EQ(s.at<rt::Clip>("item3")->currentFrame(), 4);
    combOut(s);
    EXPECT_EQ(momFrame(s), 401);
}

TEST(Level8, ASwipeIsAPressOnMumAndTwoMovesAnywhere) {
    HostedScene s("level8");
    chooseStyle(s, 1);
    // Released away from her, tool 1 stays on the pointer; over her it drops.
    s.tapAt("item1");
    s.h->move(1000, 300);
    s.h->release(1000, 300);
    EXPECT_EQ(momFrame(s), 1);
    EXPECT_TRUE(s.at("item1")->visible());
    EXPECT_TRUE(s.at("mom.target1")->visible());
    dropOnMum(s);
    EXPECT_FALSE(s.at("item1")->visible());
    EXPECT_EQ(momFrame(s), 2);
    // Moves without a press, and a press let go after one move, do not swipe.
    s.h->move(300, 300);
    s.h->move(400, 300);
    swipe(s, 1);
    s.h->advance(300);
    EXPECT_EQ(momFrame(s), 2);
    EXPECT_EQ(s.countOf("playSound:dsound"), 0);
    EXPECT_EQ(scene(s).movecnt, 0);
    swipe(s, 5);
    EXPECT_EQ(s.countOf("playSound:dsound"), 1);
    s.h->advance(300);
    // Frame 5 hands tool 2 over: the hand points at it.
    EXPECT_EQ(momFrame(s), 5);
    EXPECT_EQ(scene(s).nxtVar, 2);
    EXPECT_EQ(s.at("hand_mc")->x(), 445);
    EXPECT_FALSE(s.at("mom.target1")->visible());
    // A swipe done, she answers no more presses until her next swipe stop.
    swipe(s);
    EXPECT_EQ(s.countOf("playSound:dsound"), 1);
    // Tool 2 goes back home at frame 11 while she plays on.
    s.tapAt("item2");
    dropOnMum(s);
    EXPECT_EQ(momFrame(s), 6);
    swipe(s);
    s.h->advance(500);
    EXPECT_EQ(momFrame(s), 15);
    EXPECT_TRUE(s.at("item2")->visible());
    EXPECT_EQ(s.at("item2")->x(), 445);
}

TEST(Level8, EveryStyleReachesOnlyItsOwnSectionAndEndsThere) {
    for (int style = 1; style <= 5; ++style) {
        HostedScene s("level8");
        s.shell->selectCnt1 = 2;
        chooseStyle(s, style);
        combOut(s);
        const auto& sec = cvxhg_1270::section(style);
        ASSERT_EQ(momFrame(s), sec.first) << style;
        styleOut(s, style);
        EXPECT_TRUE(s.at("next_bt")->visible()) << style;
        EXPECT_EQ(scene(s).nxtVar, 5) << style;
        EXPECT_EQ(s.shell->selectCnt1, 3) << style;
        EXPECT_EQ(s.countOf("incFun1"), 1) << style;
        EXPECT_EQ(s.countOf("playSound:dsound") >= static_cast<int>(6 + sec.swipes.size()), true) << style;
    }
}

TEST(Level8, TheStrokeTakesNineteenMovesOverHerHair) {
    HostedScene s("level8");
    chooseStyle(s, 2);
    combOut(s);
    s.h->advance(1100);
    EXPECT_EQ(scene(s).nxtVar, 3);
    s.tapAt("item3");
    EXPECT_EQ(s.at<rt::Clip>("item3.ob")->currentFrame(), 2);
    EXPECT_FALSE(s.at("obj")->visible());
    s.h->advance(600);
    EXPECT_EQ(s.at<rt::Clip>("item3.ob")->currentFrame(), 15);
    EXPECT_TRUE(s.at("obj")->visible());
    EXPECT_EQ(scene(s).str, 3);
    EXPECT_TRUE(s.at("mom.target1")->visible());
    // Away from her hair a move only puffs the effect (with its sound), and a running puff is not
    // started again.
    auto fx = s.at<rt::Clip>("obj.ob");
    s.h->move(1100, 200);
    EXPECT_EQ(fx->currentFrame(), 2);
    s.h->tick(1);
    s.h->move(1120, 200);
    EXPECT_EQ(fx->currentFrame(), 3);
    s.h->advance(400);
    EXPECT_EQ(fx->currentFrame(), 1);
    EXPECT_EQ(s.countOf("playSound:dsound"), 7);
    EXPECT_EQ(momFrame(s), 165);
    EXPECT_FALSE(s.at("loader")->visible());
    stroke(s, 18);
    EXPECT_TRUE(s.at("loader")->visible());
    EXPECT_EQ(s.at<rt::Clip>("loader")->currentFrame(), 73);
    EXPECT_EQ(momFrame(s), 165 + 72);
    stroke(s, 1);
    EXPECT_EQ(momFrame(s), 243);
    EXPECT_FALSE(s.at("loader")->visible());
    EXPECT_EQ(s.at<rt::Clip>("loader")->currentFrame(), 1);
    EXPECT_FALSE(s.at("obj")->visible());
    stroke(s, 5);
    EXPECT_EQ(momFrame(s), 243);
    s.h->advance(950);
    EXPECT_EQ(scene(s).nxtVar, 3);
    s.h->advance(100);
    EXPECT_EQ(scene(s).nxtVar, 4);
    EXPECT_EQ(s.at("mom")->y(), 385);
}

TEST(Level8, StyleFiveIsSteppedOnePastItsRestFrameAndSetBack) {
    HostedScene s("level8");
    chooseStyle(s, 5);
    combOut(s);
    s.h->advance(1100);
    s.tapAt("item3");
    s.h->advance(600);
    std::vector<int> seen;
    auto m = mom(s);
    m->addFrameScript(593, [&] { seen.push_back(593); });
    stroke(s, 19);
    EXPECT_EQ(seen, std::vector<int>{593});
    EXPECT_EQ(momFrame(s), 592);
}

TEST(Level8, NextLeavesForTheMapOnceAndRaisesProgressTheFirstTime) {
    for (auto [cnt, share, wantCnt, wantInc] : {std::tuple{2, 1, 3, 1}, {1, 2, 1, 0}, {3, 1, 3, 1}}) {
        HostedScene s("level8", true, share);
        s.shell->selectCnt1 = cnt;
        chooseStyle(s, 3);
        combOut(s);
        styleOut(s, 3);
        EXPECT_EQ(s.shell->selectCnt1, wantCnt);
        EXPECT_EQ(s.countOf("incFun1"), 1);
        s.tapAt("next_bt");
        EXPECT_FALSE(s.at("next_bt")->visible());
        s.h->tap(1116, 682);
        s.h->advance(450);
        EXPECT_EQ(s.countOf("removefun"), 0);
        s.h->advance(100);
        EXPECT_EQ(s.shell->lev, 9);
        EXPECT_EQ(s.shell->share[9], 2);
        EXPECT_EQ(s.countOf("incFun"), wantInc);
        EXPECT_EQ(s.countOf("removefun"), 1);
    }
}

TEST(Level8, AGoneSceneHearsItsClipsAndTimersNoMore) {
    HostedScene s("level8");
    chooseStyle(s, 1);
    combOut(s);
    s.h->advance(1100);
    s.tapAt("item3");
    // Another scene runs before tool 3's animation ends: its hand-over is dropped.
    s.shell->bgClip = std::make_shared<rt::Clip>();
    s.h->advance(600);
    EXPECT_EQ(s.at<rt::Clip>("item3.ob")->currentFrame(), 15);
    EXPECT_FALSE(s.at("obj")->visible());
    // Taken down, the scene's pending time is gone with it.
    s.shell->bgClip = s.level;
    s.shell->container->removeChild(s.level.get());
    s.h->advance(3000);
    EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u);
    EXPECT_EQ(s.countOf("removefun"), 0);
}

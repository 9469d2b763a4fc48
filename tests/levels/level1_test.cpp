#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level1/level1.h"

using levels::level1::level1;
using levels::testing::HostedScene;

namespace {

level1& scene(HostedScene& s) { return static_cast<level1&>(*s.level); }

// Helps, waits for the overlay and the box.
void startPlay(HostedScene& s) {
    s.h->advance(2100);
    s.watchHelp();
    s.h->advance(4500);
}

// Drags item n into the box (pressing its centre, moving onto the box's opening).
void gather(HostedScene& s, int n) {
    auto from = s.centre("item" + std::to_string(n));
    auto to = s.centre("box.hit");
    s.h->drag(from.x, from.y, to.x, to.y, 8);
    s.h->advance(600);
}

void gatherAll(HostedScene& s) {
    for (int n = 1; n <= 7; ++n) gather(s, n);
    s.tapAt("bgg");
    s.h->tick();
    for (int n = 8; n <= 16; ++n) gather(s, n);
}

}  // namespace

TEST(Level1, ArtHoldsEveryChildTheClassUses) {
    HostedScene s("level1");
    ASSERT_TRUE(s.level);
    // Its children and frame labels are checked with every class's contract (tests/app).
    auto ani = s.at<rt::Clip>("anipanel.ani");
    ASSERT_TRUE(ani);
    EXPECT_EQ(ani->totalFrames(), 30);
    EXPECT_EQ(scene(s).frameOf("bg1"), 1);
    EXPECT_EQ(scene(s).frameOf("bg2"), 2);
}

TEST(Level1, NothingCanBeTakenBeforeTheTutorialHasClosed) {
    HostedScene s("level1");
    s.h->advance(500);
    auto c = s.centre("item1");
    auto before = s.at("item1")->x();
    s.h->drag(c.x, c.y, 321, 690, 6);
    s.h->advance(600);
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 0);
    EXPECT_EQ(s.at("item1")->x(), before);
    EXPECT_EQ(scene(s).count, 0);
    // The help button answers only from 2 s after creation.
    s.tapAt("help_bt.hp");
    s.h->advance(1200);
    EXPECT_LT(s.at("anipanel")->y(), 0);
    s.h->advance(1000);
    s.watchHelp();
    EXPECT_TRUE(scene(s).helpvar1);
}

TEST(Level1, AGatheredPieceLandsOnceAndShowsInTheBox) {
    HostedScene s("level1");
    startPlay(s);
    EXPECT_EQ(s.at("box")->x(), 321);
    EXPECT_EQ(s.at("box")->y(), 702);
    // Press, move straight onto the box and let go in the same tick: accepted once, no return.
    auto c = s.centre("item2");
    s.h->move(c.x, c.y);
    s.h->press(c.x, c.y);
    s.h->move(321, 690);
    s.h->release(321, 690);
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 1);
    s.h->advance(700);
    EXPECT_EQ(s.countOf("playSound:give"), 1);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_TRUE(scene(s).frv[2]);
    EXPECT_FALSE(s.at("item2")->visible());
    EXPECT_EQ(s.at("item2")->y(), 702 - 50);
    EXPECT_EQ(s.at("box.v2")->alpha(), 1);
    EXPECT_EQ(s.at("box.v1")->alpha(), 0);
}

TEST(Level1, APieceLetGoAwayReturnsToWholePixels) {
    HostedScene s("level1");
    startPlay(s);
    auto item = s.at("item1");
    item->setPosition(355.6, 495.4);
    s.h->drag(355.6, 495.4, 700, 200, 5);
    EXPECT_FALSE(s.at("hand_mc")->visible());
    s.h->advance(500);
    EXPECT_EQ(item->x(), 355);
    EXPECT_EQ(item->y(), 495);
    EXPECT_TRUE(item->filters.empty());
    EXPECT_TRUE(item->mouseEnabled());
    EXPECT_EQ(scene(s).count, 0);
}

TEST(Level1, RoomChangeDuringTheReturnGlideStillRearmsAndHints) {
    HostedScene s("level1");
    s.randomValue = 0;
    startPlay(s);
    auto item1 = s.at("item1");
    auto home = rt::Point{item1->x(), item1->y()};
    auto c = s.centre("item1");
    s.h->drag(c.x, c.y, 900, 150, 4);
    s.tapAt("bgg");  // room 2 while item 1 glides home
    s.h->advance(500);
    EXPECT_EQ(scene(s).currentFrame(), 2);
    EXPECT_TRUE(s.at("item8")->mouseEnabled());
    s.h->advance(4100);
    auto hand = s.at("hand_mc");
    EXPECT_TRUE(hand->visible());
    EXPECT_EQ(hand->x(), s.at("item8")->x());  // a hint in the room shown
    EXPECT_EQ(hand->y(), s.at("item8")->y() - 50);
    s.tapAt("backb");
    s.h->tick();
    EXPECT_EQ(s.at("item1")->x(), home.x);
    EXPECT_EQ(s.at("item1")->y(), home.y);
}

TEST(Level1, RoomsDoorGlowAndHintsFollowTheRoomShown) {
    HostedScene s("level1");
    s.randomValue = 0;
    startPlay(s);
    // The first hint (2 s after the close) pointed at piece 1 with the hint glow for 1 s.
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("item1")->x());
    for (int n = 1; n <= 6; ++n) gather(s, n);
    EXPECT_TRUE(s.at("door")->filters.empty());
    auto from = s.centre("item7");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move(321, 690);
    ASSERT_EQ(s.at("door")->filters.size(), 1u);
    EXPECT_EQ(s.at("door")->filters[0].color, 0xE91BE7u);
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("bgg")->x());
    EXPECT_EQ(s.at("hand_mc")->rotation(), 90);
    s.h->release(321, 690);
    s.h->advance(600);
    // Room 1 cleared and shown: no hint for a long idle time.
    s.h->advance(20000);
    EXPECT_TRUE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("bgg")->x());
    // Room 2: a hint within 9 s, at a piece of room 2.
    s.tapAt("bgg");
    s.h->tick();
    s.h->advance(9000);
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("item8")->x());
    // Back in room 1: gathered pieces stay hidden, the door does not glow again.
    s.tapAt("backb");
    s.h->tick();
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(s.at("item" + std::to_string(n))->visible()) << n;
    EXPECT_TRUE(s.at("door")->filters.empty());
    EXPECT_FALSE(s.at("backb")->visible());
}

TEST(Level1, HelpInMidPlayLeavesPlayUndisturbed) {
    HostedScene s("level1");
    startPlay(s);
    gather(s, 1);
    s.h->advance(2500);  // the panel has left and hp answers again
    auto from = s.centre("item2");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move(from.x + 20, from.y + 20);
    s.tapAt("help_bt.hp");  // a second finger would not: the press is the held piece's pointer
    s.h->release(from.x + 20, from.y + 20);
    s.h->advance(500);
    s.watchHelp();
    s.h->advance(2500);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_FALSE(s.at("black")->visible());
    gather(s, 2);
    EXPECT_EQ(scene(s).count, 2);
}

TEST(Level1, NextOnceGivesOneTransitionAndOneProgressStep) {
    for (int share : {1, 2}) {
        HostedScene s("level1", true, share);
        startPlay(s);
        gatherAll(s);
        EXPECT_EQ(scene(s).count, 16);
        s.h->advance(2100);
        EXPECT_EQ(s.at("next_bt")->x(), 1114.25);
        EXPECT_EQ(s.at("next_bt")->y(), 711);
        EXPECT_EQ(s.at("backb")->x(), 1500);
        s.tapAt("next_bt");
        s.tapAt("next_bt");
        s.h->advance(300);
        EXPECT_EQ(s.countOf("removefun1"), 1) << share;
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 2);
        EXPECT_EQ(s.shell->share[1], 2);
        EXPECT_FALSE(s.at("next_bt")->visible());
    }
}

TEST(Level1, ATutorialReachesOnlyTheSceneThatOwnsIt) {
    {
        HostedScene s("level1");
        s.h->advance(2100);
        s.tapAt("help_bt.hp");
        s.shell->bgClip = std::make_shared<rt::Clip>();  // another scene is running now
        s.h->advance(2500);
        EXPECT_FALSE(scene(s).helpvar1);
    }
    {
        HostedScene s("level1");
        s.h->advance(2100);
        s.tapAt("help_bt.hp");
        s.h->advance(1100);
        ASSERT_GT(HostedScene::ownedTime(*s.level), 0u);
        s.level->removeFromParent();  // taken down while the tutorial plays
        EXPECT_TRUE(s.level->takenDown());
        EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u) << "no timer, tween or listener of the scene is left";
        EXPECT_EQ(rt::anim::activeCount(), 0u);
        s.h->advance(5000);
        EXPECT_FALSE(scene(s).helpvar1);
        EXPECT_TRUE(s.calls().empty());
    }
}

TEST(Level1, WithoutAHostShellCallsAreSkipped) {
    HostedScene s("level1", false);
    startPlay(s);
    gather(s, 1);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_TRUE(rt::log::contains("[levels] no host: playSound(give) skipped"));
}


TEST(Level1, AGlideEndingDuringAnotherDragLeavesThatDragAlone) {
    HostedScene s("level1");
    s.randomValue = 0;
    startPlay(s);
    // Let piece 1 go away from the box, go to room 2 during its glide and take piece 8 at once.
    auto c = s.centre("item1");
    s.h->drag(c.x, c.y, 900, 150, 4);
    s.tapAt("bgg");
    s.h->tick();
    auto eight = s.at<rt::Clip>("item8");
    auto from = s.centre("item8");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move(from.x + 30, from.y + 10);
    s.h->advance(600);  // piece 1's glide ends while piece 8 is held
    EXPECT_FALSE(eight->mouseEnabled());
    EXPECT_FALSE(s.at("item9")->mouseEnabled());
    s.h->advance(5000);  // no hint while a piece is held
    EXPECT_TRUE(s.at("item9")->filters.empty());
    EXPECT_EQ(s.at("hand_mc")->rotation(), 90);
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("box")->x());
    // The held piece still lands in the box.
    s.h->move(321, 690);
    s.h->release(321, 690);
    s.h->advance(600);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_TRUE(scene(s).frv[8]);
}

TEST(Level1, ALandingDuringAnotherDragLeavesThatDragAlone) {
    HostedScene s("level1");
    s.randomValue = 0;
    startPlay(s);
    // Piece 1 is accepted; during its 0.5 s fall into the box the player goes to room 2 and takes piece 8.
    auto c = s.centre("item1");
    s.h->move(c.x, c.y);
    s.h->press(c.x, c.y);
    s.h->move(321, 690);
    s.h->release(321, 690);
    s.tapAt("bgg");
    s.h->tick();
    auto from = s.centre("item8");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move(from.x + 30, from.y + 10);
    s.h->advance(600);  // piece 1 lands while piece 8 is held
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_EQ(s.at("box.v1")->alpha(), 1);
    EXPECT_FALSE(s.at("item8")->mouseEnabled());
    s.h->advance(5000);
    EXPECT_TRUE(s.at("item9")->filters.empty());
    s.h->move(321, 690);
    s.h->release(321, 690);
    s.h->advance(600);
    EXPECT_EQ(scene(s).count, 2);
    EXPECT_TRUE(scene(s).frv[8]);
}

TEST(Level1, TakingTheSceneDownEndsADragInProgress) {
    HostedScene s("level1");
    startPlay(s);
    auto item = s.at("item1");
    auto from = s.centre("item1");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move(from.x + 40, from.y - 40);
    ASSERT_TRUE(s.h->stage().drag.target.lock()) << "the press took the piece";
    s.level->removeFromParent();
    EXPECT_FALSE(s.h->stage().drag.target.lock());
    s.h->move(from.x + 200, from.y - 200);
    s.h->release(from.x + 200, from.y - 200);
    s.h->tick(5);
}

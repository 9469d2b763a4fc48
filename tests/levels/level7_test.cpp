#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level7/cxzfgg_1204.h"
#include "levels/level7/level7.h"
#include "runtime/core/Scheduler.h"

using levels::level7::level7;
using levels::testing::HostedScene;

namespace {

level7& scene(HostedScene& s) { return static_cast<level7&>(*s.level); }
int momFrame(HostedScene& s) { return s.at<rt::Clip>("mom")->currentFrame(); }

// Over mum's face; a rub swings between the two sides of it.
constexpr double kFaceX = 640, kFaceY = 300;
const rt::Point kPot = {160, 556};

// Presses a tool where it lies (its release there misses every target, so it stays on the pointer).
void take(HostedScene& s, int n) { s.tapAt("item" + std::to_string(n)); }
// Carries what is on the pointer to (x, y) and lets go there.
void dropAt(HostedScene& s, double x, double y) {
    s.h->move(x, y);
    s.h->press(x, y);
    s.h->release(x, y);
}
// `n` pointer moves over mum's face (with the carried tool, if any, following).
void rub(HostedScene& s, int n) {
    for (int i = 0; i < n; ++i) s.h->move(kFaceX + (i % 2 ? 24 : -24), kFaceY);
}
// `n` moves well away from mum.
void rubAway(HostedScene& s, int n) {
    for (int i = 0; i < n; ++i) s.h->move(1000 + (i % 2 ? 20 : -20), 420);
}

// Each rub: how many counted moves end it, where mum stands one move short of that and at its end.
struct RubCase {
    int tool;
    int moves;
    int oneShort;
    int end;
};
const RubCase kCream{1, 51, 103, 106}, kWash{2, 17, 124, 125}, kWash2{2, 12, 169, 175}, kScrub{3, 47, 239, 240},
    kRinse{4, 25, 288, 290}, kDry{5, 50, 339, 340};

void rubOut(HostedScene& s, const RubCase& c) {
    rub(s, c.moves - 1);
    ASSERT_EQ(momFrame(s), c.oneShort) << "tool " << c.tool;
    rub(s, 1);
    ASSERT_EQ(momFrame(s), c.end) << "tool " << c.tool;
}

// Plays the scene from its start to the Next button, as a child would.
void playToNext(HostedScene& s) {
    s.h->advance(1100);
    take(s, 1);
    dropAt(s, kPot.x, kPot.y);
    s.h->advance(600);  // the dip: the pot's frames 2 to 10
    dropAt(s, kFaceX, kFaceY);
    s.h->advance(100);
    rubOut(s, kCream);
    take(s, 2);
    dropAt(s, kFaceX, kFaceY);
    s.h->advance(100);
    rubOut(s, kWash);
    s.h->advance(1100);
    rubOut(s, kWash2);
    take(s, 3);
    dropAt(s, kFaceX, kFaceY);
    s.h->advance(800);  // she plays 176 to 193 by herself
    rubOut(s, kScrub);
    s.h->advance(1100);
    take(s, 4);
    rubOut(s, kRinse);
    take(s, 5);
    rubOut(s, kDry);
    s.h->advance(1100);
}

}  // namespace

TEST(Level7, ArtHoldsTheClipsAndStartsQuiet) {
    HostedScene s("level7");
    ASSERT_TRUE(s.level);
    EXPECT_EQ(s.at<rt::Clip>("mom")->totalFrames(), 340);
    EXPECT_EQ(s.at<rt::Clip>("cream")->totalFrames(), 10);
    EXPECT_GE(s.at<rt::Clip>("loader1")->totalFrames(), 51);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.at<rt::Clip>("item" + std::to_string(n))->totalFrames(), 2);
    s.h->advance(100);
    EXPECT_FALSE(s.at("item4")->visible());
    EXPECT_FALSE(s.at("next_bt")->visible());
    EXPECT_FALSE(s.at("loader")->visible());
    EXPECT_FALSE(s.at("loader1")->visible());
    EXPECT_FALSE(s.at("mom.target1")->visible());
    EXPECT_FALSE(s.at("cream.target1")->visible());
    // Nothing answers for the first second.
    take(s, 1);
    EXPECT_EQ(s.countOf("playSound:click"), 0);
    EXPECT_FALSE(scene(s).dummy_mc);
    s.h->advance(1000);
    // The tools and the bar rest on their first frames.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.at<rt::Clip>("item" + std::to_string(n))->currentFrame(), 1) << n;
    EXPECT_EQ(s.at<rt::Clip>("loader1")->currentFrame(), 1);
    EXPECT_TRUE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("item1")->x());
    EXPECT_EQ(s.at("hand_mc")->y(), s.at("item1")->y() - 40);
    // Only the armed tool answers.
    take(s, 2);
    EXPECT_EQ(s.countOf("playSound:click"), 0);
}

TEST(Level7, PlayedThroughEveryStepCountsItsMovesAndEndsInSceneEight) {
    HostedScene s("level7");
    auto& l = scene(s);
    auto mom = s.at<rt::Clip>("mom");
    s.h->advance(1100);

    // Step 1: tool 1 goes into the pot first; released over mum it stays on the pointer.
    take(s, 1);
    EXPECT_EQ(s.countOf("playSound:click"), 1);
    EXPECT_TRUE(s.at("cream.target1")->visible());
    EXPECT_FALSE(s.at("mom.target1")->visible());
    dropAt(s, kFaceX, kFaceY);
    EXPECT_EQ(momFrame(s), 1);
    EXPECT_EQ(l.dummy_mc, s.at<rt::Clip>("item1"));
    EXPECT_NEAR(s.at("item1")->x(), kFaceX, 1e-9);
    dropAt(s, kPot.x, kPot.y);
    EXPECT_EQ(s.countOf("playSound:objup"), 1);
    EXPECT_FALSE(s.at("item1")->visible());
    s.h->advance(600);
    // The pot hands the loaded tool back onto the pointer.
    EXPECT_EQ(s.at<rt::Clip>("cream")->currentFrame(), 10);
    EXPECT_EQ(l.str, 11);
    EXPECT_TRUE(s.at("item1")->visible());
    EXPECT_EQ(s.at<rt::Clip>("item1")->currentFrame(), 2);
    EXPECT_TRUE(s.at("mom.target1")->visible());
    // A second visit to the pot is a missed release now.
    dropAt(s, kPot.x, kPot.y);
    EXPECT_TRUE(s.at("item1")->visible());
    EXPECT_EQ(s.countOf("playSound:objup"), 1);
    dropAt(s, kFaceX, kFaceY);
    EXPECT_FALSE(s.at("item1")->visible());
    EXPECT_TRUE(s.shell->prompt->visible());
    s.h->advance(100);
    EXPECT_EQ(momFrame(s), 3);
    rubOut(s, kCream);
    // Every rub cue of the frames passed two at a time.
    EXPECT_EQ(s.countOf("playSound:dsound"), 17);
    EXPECT_FALSE(s.shell->prompt->visible());
    EXPECT_EQ(l.nxtVar, 2);
    EXPECT_EQ(s.at("hand_mc")->x(), s.at("item2")->x());
    rub(s, 5);
    EXPECT_EQ(momFrame(s), 106);

    // Step 2: moves over mum, then tool 2 comes back for moves over itself on her hair.
    take(s, 2);
    dropAt(s, kFaceX, kFaceY);
    s.h->advance(100);
    EXPECT_EQ(momFrame(s), 108);
    rubOut(s, kWash);
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 1);
    EXPECT_EQ(s.countOf("stopCommon"), 1);
    s.h->advance(950);
    EXPECT_FALSE(s.at("item2")->visible());
    EXPECT_FALSE(l.mys1);
    s.h->advance(100);
    EXPECT_TRUE(l.mys1);
    EXPECT_TRUE(s.at("item2")->visible());
    EXPECT_EQ(s.at<rt::Clip>("item2")->currentFrame(), 2);
    // Away from her the tool counts nothing, but its first move starts the loop anew.
    rubAway(s, 3);
    EXPECT_EQ(momFrame(s), 125);
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 2);
    EXPECT_FALSE(s.at("loader1")->visible());
    rub(s, 1);
    EXPECT_TRUE(s.at("loader1")->visible());
    EXPECT_EQ(s.at<rt::Clip>("loader1")->currentFrame(), 5);
    rubOut(s, RubCase{2, kWash2.moves - 1, 169, 175});
    EXPECT_FALSE(s.at("item2")->visible());
    EXPECT_FALSE(s.at("loader1")->visible());
    EXPECT_EQ(s.at<rt::Clip>("loader1")->currentFrame(), 1);
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 2);
    EXPECT_TRUE(s.at("item4")->visible());
    EXPECT_EQ(l.nxtVar, 3);

    // Step 3: mum plays to 193 by herself and hands the rub over; it ends 1 s late.
    take(s, 3);
    dropAt(s, kFaceX, kFaceY);
    EXPECT_FALSE(s.at("item3")->visible());
    rub(s, 5);
    EXPECT_GT(momFrame(s), 175);
    EXPECT_LT(momFrame(s), 193);
    s.h->advance(800);
    EXPECT_EQ(momFrame(s), 193);
    EXPECT_TRUE(s.shell->prompt->visible());
    EXPECT_TRUE(s.at("mom.target1")->visible());
    const int before = s.countOf("playSound:dsound");
    rubOut(s, kScrub);
    EXPECT_EQ(s.countOf("playSound:dsound") - before, 9);
    EXPECT_EQ(s.countOf("stopCommon"), 3);
    s.h->advance(950);
    EXPECT_EQ(l.nxtVar, 3);
    s.h->advance(100);
    EXPECT_EQ(l.nxtVar, 4);

    // Steps 4 and 5: the tool is never dropped; it rubs while it touches her.
    take(s, 4);
    EXPECT_EQ(s.at<rt::Clip>("item4")->currentFrame(), 2);
    dropAt(s, kFaceX, kFaceY);  // a release changes nothing
    EXPECT_TRUE(s.at("item4")->visible());
    rubOut(s, RubCase{4, kRinse.moves - 1, 288, 290});
    EXPECT_FALSE(s.at("item4")->visible());
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 3);
    EXPECT_EQ(l.nxtVar, 5);
    take(s, 5);
    rubOut(s, kDry);
    EXPECT_EQ(s.countOf("commonSnd:dryy"), 1);
    EXPECT_EQ(s.at<rt::Clip>("loader1")->currentFrame(), 1);
    EXPECT_FALSE(s.at("next_bt")->visible());
    s.h->advance(1050);

    // Next: selectCnt1 1 -> 2, stored; the exit 500 ms after the press, once.
    EXPECT_TRUE(s.at("next_bt")->visible());
    EXPECT_EQ(s.shell->selectCnt1, 2);
    EXPECT_EQ(s.countOf("incFun1"), 1);
    EXPECT_EQ(mom->currentFrame(), 340);
    s.tapAt("next_bt");
    EXPECT_FALSE(s.at("next_bt")->visible());
    s.h->tap(1116, 682);
    s.h->advance(450);
    EXPECT_EQ(s.countOf("removefun1"), 0);
    s.h->advance(100);
    EXPECT_EQ(s.shell->lev, 8);
    EXPECT_EQ(s.shell->share[8], 2);
    EXPECT_EQ(s.countOf("incFun"), 1);
    EXPECT_EQ(s.countOf("removefun1"), 1);
    s.h->advance(2000);
    EXPECT_EQ(s.countOf("removefun1"), 1);
}

TEST(Level7, SelectCnt1RisesOnlyFromOneAndIsStoredEveryTime) {
    for (auto [from, to] : {std::pair{1, 2}, {2, 2}, {3, 3}}) {
        HostedScene s("level7", true, 2);
        s.shell->selectCnt1 = from;
        playToNext(s);
        ASSERT_TRUE(s.at("next_bt")->visible()) << from;
        EXPECT_EQ(s.shell->selectCnt1, to) << from;
        EXPECT_EQ(s.countOf("incFun1"), 1) << from;
        // A scene finished before: no second step of progress.
        s.tapAt("next_bt");
        s.h->advance(600);
        EXPECT_EQ(s.countOf("incFun"), 0);
        EXPECT_EQ(s.countOf("removefun1"), 1);
        EXPECT_EQ(s.shell->lev, 8);
    }
}

TEST(Level7, ALoopStartsOnceARubWhateverTheShellSays) {
    HostedScene s("level7");
    // A loop already on (the shell's wtVar set): the scene starts none of its own.
    s.shell->wtVar = true;
    s.h->advance(1100);
    take(s, 1);
    dropAt(s, kPot.x, kPot.y);
    s.h->advance(600);
    dropAt(s, kFaceX, kFaceY);
    s.h->advance(100);
    rub(s, kCream.moves);
    take(s, 2);
    dropAt(s, kFaceX, kFaceY);
    rub(s, 3);
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 0);
    EXPECT_TRUE(s.shell->wtVar);
    rub(s, kWash.moves);
    // The rub's end stopped it; the next rub starts its own, once, however many moves it gets.
    EXPECT_FALSE(s.shell->wtVar);
    s.h->advance(1100);
    rubAway(s, 20);
    EXPECT_EQ(s.countOf("commonSnd:wat1"), 1);
}

TEST(Level7, MumsClipSoundsEveryCueItIsSteppedThrough) {
    HostedScene s("level7");
    s.h->advance(100);
    auto mom = s.at<rt::Clip>("mom");
    mom->goTo(3);
    while (mom->currentFrame() < 105) {
        mom->step();
        mom->step();
    }
    EXPECT_EQ(s.countOf("playSound:dsound"), 17);
    mom->goTo(194);
    while (mom->currentFrame() < 240) mom->step();
    EXPECT_EQ(s.countOf("playSound:dsound"), 26);
    EXPECT_EQ(static_cast<int>(levels::level7::cxzfgg_1204::soundFrames().size()), 26);
    // Frame 193 hands over once for each arrival; every rest frame hides the marker.
    s.at("mom.target1")->setVisible(true);
    mom->goTo(176);
    mom->play();
    s.h->advance(1000);
    EXPECT_EQ(mom->currentFrame(), 193);
    EXPECT_EQ(scene(s).rubbing(), level7::Rub::scrub);
    for (int f : {106, 125, 175, 240, 290}) {
        s.at("mom.target1")->setVisible(true);
        mom->goTo(f);
        EXPECT_FALSE(s.at("mom.target1")->visible()) << f;
    }
}

TEST(Level7, ATakenDownSceneHearsNothingMore) {
    HostedScene s("level7");
    playToNext(s);
    s.tapAt("next_bt");
    // The scene goes before its exit runs: no lev, no progress, no transition.
    s.shell->container->removeChild(s.level.get());
    s.h->advance(1000);
    EXPECT_EQ(s.shell->lev, 1);
    EXPECT_EQ(s.countOf("removefun1"), 0);
    EXPECT_EQ(s.countOf("incFun"), 0);
    EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u);
}

TEST(Level7, ClipsCallOnlyTheRunningScene) {
    HostedScene s("level7");
    s.h->advance(1100);
    take(s, 1);
    dropAt(s, kPot.x, kPot.y);
    // Another scene runs now: the pot's hand-back is dropped.
    auto other = std::make_shared<rt::Clip>();
    s.shell->bgClip = other;
    s.h->advance(600);
    EXPECT_EQ(s.at<rt::Clip>("cream")->currentFrame(), 10);
    EXPECT_NE(scene(s).str, 11);
    EXPECT_FALSE(s.at("item1")->visible());
    // Nor do mum's rub cues reach the shell.
    auto mom = s.at<rt::Clip>("mom");
    mom->goTo(3);
    mom->step();
    EXPECT_EQ(mom->currentFrame(), 4);
    EXPECT_EQ(s.countOf("playSound:dsound"), 0);
}

/*
 * Plays the falling garments scene with pointer input and simulated time, and checks when garments
 * drop, which basket catches which, and how the scene ends. No garment falls until the help has
 * been tapped, so the tests of play go through that first. They then watch cloth_mc, the newest
 * piece, and move a held basket to meet it. Setting randomValue to 0 makes the pieces start at x
 * 500, which lets a test place the basket beforehand.
 */
#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level2/level2.h"
#include "runtime/core/Scheduler.h"
#include "runtime/input/Input.h"

using levels::level2::level2;
using levels::testing::HostedScene;

namespace {

// The cast is unchecked, so the host must have been built with "level2".
level2& scene(HostedScene& s) { return static_cast<level2&>(*s.level); }

// Waits for the help button, taps it and runs to the first piece (4.5 s after the tap).
void toFirstPiece(HostedScene& s) {
    s.h->advance(2600);
    s.tapAt("help_bt.hp");
    // Stops at the frame where the first piece appears. The baskets cannot be taken for about
    // another second, which is why tests that press one advance 1100 ms first.
    s.h->runUntil([&] { return scene(s).cloth_mc != nullptr; }, 6000);
}

// Number of the basket that follow() is holding, 1 to 3, or 0 for none. It outlives a scene, so a
// play that uses follow() must reset it to 0 for its new host.
int held = 0;

// Plays as a child: holds the right basket under the newest piece.
void follow(HostedScene& s) {
    // Meant to be called once a frame. It holds its own pointer to the piece, which stays valid
    // even if the scene lets the piece go during the wait below.
    auto& l = scene(s);
    auto piece = l.cloth_mc;
    if (!piece || !piece->visible()) return;
    int want = level2::basketOf(piece->currentFrame());
    if (held != want) {
        // Changing baskets means letting go first. The old one needs 0.2 s to fly home, so 250 ms
        // pass inside this call before the next is pressed.
        if (held) {
            s.h->release(s.h->stage().pointer.x, s.h->stage().pointer.y);
            s.h->advance(250);
        }
        auto c = s.centre("item" + std::to_string(want));
        s.h->move(c.x, c.y);
        s.h->press(c.x, c.y);
        held = want;
    }
    // The pointer stays 110 below the piece, so the basket is in its path as it falls.
    s.h->move(piece->x(), piece->y() + 110);
}

}  // namespace

TEST(Level2, ArtHoldsEveryChildTheClassUses) {
    HostedScene s("level2");
    ASSERT_TRUE(s.level);
    // Its children are checked with every class's contract (tests/app).
    auto cloth = rt::art::create<rt::Clip>("cloth");
    ASSERT_TRUE(cloth);
    EXPECT_EQ(cloth->totalFrames(), 16);
    EXPECT_EQ(s.at<rt::Clip>("anipanel.ani")->totalFrames(), 30);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(s.at<rt::Clip>("item" + std::to_string(n))->totalFrames(), 2);
}

TEST(Level2, TimingFromTheHelpTapAndTheFallingOrder) {
    HostedScene s("level2");
    s.h->advance(2600);
    EXPECT_NEAR(s.at("help_bt")->scaleX(), 0.7, 1e-9);
    EXPECT_EQ(s.at("hand_mc1")->x(), 509);
    double tap = rt::scheduler().now();
    s.tapAt("help_bt.hp");
    EXPECT_TRUE(s.at("black")->visible());
    s.h->runUntil([&] { return scene(s).cloth_mc != nullptr; }, 6000);
    EXPECT_NEAR(rt::scheduler().now() - tap, 4500, 70);  // within two frames
    EXPECT_FALSE(s.at("black")->visible());
    EXPECT_FALSE(s.at("item1")->mouseEnabled());
    // Pieces begin to fall at 4.5 s, but the baskets answer a second later, at 5.5 s.
    s.h->runUntil([&] { return s.at("item1")->mouseEnabled(); }, 2000);
    EXPECT_NEAR(rt::scheduler().now() - tap, 5500, 70);
    // Nothing caught: 3, 8, 11, 16, 13, 2, 5, 6, 7, 15, 14, 4, 9, 10, 12, 1, then 3 again, every 2 s.
    std::vector<int> order;
    std::vector<double> times;
    std::shared_ptr<rt::Clip> last;
    // A new drop is seen as cloth_mc becoming a different object. `last` keeps the old piece
    // alive, so a new one cannot turn up at the same address. Seventeen drops cover the 16
    // garments and the return to the first.
    while (order.size() < 17) {
        auto p = scene(s).cloth_mc;
        if (p && p != last) {
            last = p;
            order.push_back(p->currentFrame());
            times.push_back(rt::scheduler().now());
        }
        s.h->tick();
    }
    EXPECT_EQ(order, (std::vector<int>{3, 8, 11, 16, 13, 2, 5, 6, 7, 15, 14, 4, 9, 10, 12, 1, 3}));
    EXPECT_NEAR(times[2] - times[1], 2000, 40);
    // Missed pieces are removed once below the stage.
    EXPECT_LE(scene(s).piecesInPlay(), 3u);
    EXPECT_LE(s.at<rt::Clip>("clothCont")->numChildren(), 3);
}

// Garment 3 must pass through basket 2, while garment 8 is caught by it. This shows that the match
// counts and not merely the contact.
TEST(Level2, OnlyTheHeldBasketCatchesItsOwnGarments) {
    HostedScene s("level2");
    s.randomValue = 0;  // every piece starts at x 500
    toFirstPiece(s);
    auto first = scene(s).cloth_mc;
    EXPECT_EQ(first->x(), 500);
    EXPECT_EQ(first->currentFrame(), 3);
    s.h->advance(1100);
    // Basket 2 under garment 3 (basket 1's): it falls through without a sound.
    auto c = s.centre("item2");
    s.h->move(c.x, c.y);
    s.h->press(c.x, c.y);
    s.h->move(500, first->y() + 110);
    s.h->advance(600);
    EXPECT_EQ(s.countOf("playSound:give"), 0);
    EXPECT_TRUE(first->visible());
    // Garment 8 is basket 2's: caught, pictured, locked for 500 ms.
    s.h->runUntil([&] { return scene(s).cloth_mc != first; }, 2500);
    auto eight = scene(s).cloth_mc;
    ASSERT_EQ(eight->currentFrame(), 8);
    // Moves the basket at each frame until the catch, keeping the pointer at y 200 or lower on the
    // stage while the piece is still high.
    s.h->runUntil([&] {
        s.h->move(500, std::max(eight->y() + 110, 200.0));
        return s.countOf("playSound:give") == 1;
    }, 2000);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_EQ(scene(s).st1, 8);
    EXPECT_TRUE(s.at("item2.d8")->visible());
    EXPECT_FALSE(eight->parent());
    EXPECT_TRUE(scene(s).clothVar);
    s.h->advance(520);
    EXPECT_FALSE(scene(s).clothVar);
    // Let go: basket 2 flies home in 0.2 s and stays the one picked last.
    s.h->release(500, 300);
    s.h->advance(250);
    EXPECT_EQ(s.at("item2")->x(), 1107);
    EXPECT_EQ(s.at("item2")->y(), 303);
    EXPECT_EQ(scene(s).dummy_mc, s.at<rt::Clip>("item2"));
}

TEST(Level2, APieceMeetingTheBasketDuringTheLockIsCaughtAfterIt) {
    HostedScene s("level2");
    s.randomValue = 0;
    toFirstPiece(s);
    s.h->advance(1100);
    auto piece = scene(s).cloth_mc;  // garment 3, basket 1
    auto c = s.centre("item1");
    s.h->move(c.x, c.y);
    s.h->press(c.x, c.y);
    // Sets the lock by hand, so the basket can rest on its own garment without catching it. One
    // tick after the lock is cleared the catch must happen, so contact made during the lock is not
    // lost.
    scene(s).clothVar = true;  // as if another garment had just been caught
    s.h->move(500, piece->y() + 150);
    s.h->tick(3);
    EXPECT_TRUE(piece->parent());
    EXPECT_EQ(s.countOf("playSound:give"), 0);
    scene(s).clothVar = false;
    s.h->tick();
    EXPECT_EQ(s.countOf("playSound:give"), 1);
    EXPECT_TRUE(s.at("item1.d3")->visible());
}

// Runs twice, with the share flags at 1 and at 2: the first play earns an incFun, the second none,
// and both leave share[2] at 2.
TEST(Level2, AFullPlayCatchesSixteenAndNextReturnsToTheMapOnce) {
    for (int share : {1, 2}) {
        HostedScene s("level2", true, share);
        s.randomValue = 0;
        held = 0;
        toFirstPiece(s);
        s.h->advance(1100);
        double aloneAt = -1, aloneDrop = -1;
        int alone = 0;
        std::shared_ptr<rt::Clip> last;
        s.h->runUntil([&] {
            // One garment is left to catch. The time, its number and the newest piece are noted,
            // so the next different piece marks the moment it drops.
            if (aloneAt < 0 && scene(s).genArray2.size() == 1) {
                aloneAt = rt::scheduler().now();
                alone = scene(s).genArray2.front();
                last = scene(s).cloth_mc;
            }
            if (aloneAt >= 0 && aloneDrop < 0 && scene(s).cloth_mc && scene(s).cloth_mc != last)
                aloneDrop = rt::scheduler().now();
            // The player waits for the last garment (the clock is read at every frame meanwhile).
            if (aloneAt < 0 || aloneDrop >= 0) follow(s);
            return scene(s).done();
        }, 120000);
        ASSERT_TRUE(scene(s).done()) << scene(s).count;
        EXPECT_EQ(scene(s).count, 16);
        // The garment left alone falls one full period (4 s for 11-16, 5.5 s for 1-10) after that catch.
        ASSERT_GT(alone, 0);
        // Garment 12 left alone would drop 4000 ms after that catch, and garment 5 after 5500 ms.
        double period = alone >= 11 ? 4000 : 5500;
        EXPECT_EQ(scene(s).dropPeriodMs, period);
        EXPECT_NEAR(aloneDrop - aloneAt, period, 70);
        EXPECT_EQ(s.at<rt::Clip>("clothCont")->numChildren(), 0);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(s.at<rt::Clip>("item" + std::to_string(n))->currentFrame(), 2);
            EXPECT_EQ(s.at<rt::Clip>("tx" + std::to_string(n))->currentFrame(), 2);
        }
        EXPECT_FALSE(s.at("skip_bt")->visible());
        // The play ends with a basket still held, so it is let go before next is tapped.
        s.h->release(500, 300);
        s.h->advance(2100);
        EXPECT_EQ(s.at("next_bt")->x(), 1100);
        EXPECT_EQ(s.at("next_bt")->y(), 679);
        s.tapAt("next_bt");
        s.tapAt("next_bt");
        s.h->advance(300);
        EXPECT_EQ(s.countOf("removefun"), 1);
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 3);
        EXPECT_EQ(s.shell->share[2], 2);
    }
}

TEST(Level2, SkipEndsTheSceneAndClearsTheFall) {
    for (int share : {1, 2}) {
        HostedScene s("level2", true, share);
        toFirstPiece(s);
        s.h->advance(2500);
        EXPECT_EQ(s.at("skip_bt")->x(), 1103);
        EXPECT_EQ(s.at("skip_bt")->y(), 685);
        s.tapAt("skip_bt");
        s.h->advance(300);
        EXPECT_EQ(s.countOf("removefun"), 1);
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 3);
        EXPECT_EQ(s.at<rt::Clip>("clothCont")->numChildren(), 0);
        // At one drop every 2 s, 6000 ms would bring about three more pieces if the fall were
        // still running.
        s.h->advance(6000);
        EXPECT_EQ(s.at<rt::Clip>("clothCont")->numChildren(), 0);
        EXPECT_EQ(s.countOf("playSound:give"), 0);
    }
}

TEST(Level2, TakenDownMidFallStopsEverything) {
    HostedScene s("level2");
    toFirstPiece(s);
    s.h->advance(3000);
    ASSERT_GT(scene(s).piecesInPlay(), 0u);
    s.level->removeFromParent();
    EXPECT_EQ(scene(s).piecesInPlay(), 0u);
    EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u) << "no timer, tween or listener of the scene is left";
    EXPECT_EQ(rt::anim::activeCount(), 0u);
    EXPECT_EQ(s.at<rt::Clip>("clothCont")->numChildren(), 0);
    s.h->advance(6000);
    EXPECT_EQ(s.at<rt::Clip>("clothCont")->numChildren(), 0);
    // Nothing was caught before the removal, and the removal itself makes no call to the shell.
    EXPECT_TRUE(s.calls().empty());
}

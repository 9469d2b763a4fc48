/*
 * Plays the level5 sorting scene through simulated pointer input and a simulated clock, then
 * checks sprites, scene fields and the shell calls that HostedScene records. Most tests go through
 * startPlay first, because pieces ignore presses until the help tutorial has closed. From there
 * carry presses and moves a piece, and sort adds the release and the landing wait. Times are exact
 * parts of the contract: an advance that is too short checks a glide or landing halfway. The tests
 * cover refusal and acceptance by baskets, shadows, idle hints, completion, stray presses and
 * removal during a drag.
 */
#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level5/level5.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Scheduler.h"
#include "runtime/input/Events.h"

using levels::level5::level5;
using levels::testing::HostedScene;

namespace {

// The cast is unchecked, so the host must have been built with "level5".
level5& scene(HostedScene& s) { return static_cast<level5&>(*s.level); }

std::string obj(int n) { return "obj" + std::to_string(n); }
std::string basketName(int n) { return "basket" + std::to_string(level5::basketOf(n)); }

// A piece counts as armed when it both accepts the mouse and has a press listener; either alone
// would not let it answer.
bool armed(HostedScene& s, int n) {
    auto p = s.at<rt::Clip>(obj(n));
    return p->mouseEnabled() && p->hasEventListener(rt::PointerEvent::MOUSE_DOWN);
}

// Help grows in (0.5 s + 2 s), the panel slides in (1 s), the tutorial plays (42 frames), the panel
// fades (1 s); play starts 500 ms after that fade. Returns the time the fade ended.
double startPlay(HostedScene& s) {
    // 100 ms more than the 2.5 s of growth, so the tap meets a help button that has finished
    // moving.
    s.h->advance(2600);
    s.tapAt("help_bt.hp");
    // The black cover turning invisible marks the end of the fade, and the returned time is read
    // right then, before the wait for piece 1.
    EXPECT_TRUE(s.h->runUntil([&] { return !s.at("black")->visible(); }, 5000));
    double fade = rt::scheduler().now();
    EXPECT_TRUE(s.h->runUntil([&] { return armed(s, 1); }, 1000));
    return fade;
}

// Presses piece n at its middle and moves it in two steps to (x, y); still held.
void carry(HostedScene& s, int n, rt::Point to) {
    auto from = s.centre(obj(n));
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move((from.x + to.x) / 2, (from.y + to.y) / 2);
    s.h->move(to.x, to.y);
}

// Sorts piece n into its basket and waits for the landing.
void sort(HostedScene& s, int n) {
    // The target is the basket's hit child, not the whole basket. The right basket takes the piece
    // on carry's last move, so the release here comes when the landing has already begun.
    auto to = s.centre(basketName(n) + ".hit");
    carry(s, n, to);
    s.h->release(to.x, to.y);
    s.h->advance(450);
}

// The piece the hint hand points at now (by its hint point), 0 for none.
int hinted(HostedScene& s) {
    auto hand = s.at("hand_mc1");
    if (!hand->visible()) return 0;
    // Matches the hand's position exactly against the table, which is indexed by piece number from
    // 1.
    for (int n = 1; n <= 16; ++n) {
        const auto& p = level5::hintPoints[static_cast<size_t>(n)];
        if (hand->x() == p.x && hand->y() == p.y) return n;
    }
    // The hand is visible but at no known hint point. Callers test for more than 0, so this fails
    // them just as 0 does.
    return -1;
}

}  // namespace

TEST(Level5, ArtAndTheBasketsBeforeAndAtPlay) {
    HostedScene s("level5");
    ASSERT_TRUE(s.level);
    EXPECT_EQ(s.at<rt::Clip>("anipanel.ani")->totalFrames(), 42);
    for (int b = 1; b <= 3; ++b) {
        auto basket = s.at<rt::Clip>("basket" + std::to_string(b));
        EXPECT_EQ(basket->totalFrames(), 30);
    }
    s.h->advance(2400);
    EXPECT_EQ(s.at<rt::Clip>("basket1")->currentFrame(), 1);
    EXPECT_TRUE(s.at("basket1.ob1")->visible());
    EXPECT_EQ(s.at("help_bt")->x(), 75);
    EXPECT_EQ(s.at("help_bt")->y(), 115);
    // Nothing but help answers until play starts, 500 ms after the panel's first fade.
    auto c = s.centre(obj(4));
    s.h->drag(c.x, c.y, 397, 620, 4);
    s.h->advance(300);
    // btnSnd sounds once per pickup, so a count of zero shows that the early drag took nothing.
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 0);
    double fade = startPlay(s);
    EXPECT_NEAR(rt::scheduler().now() - fade, 500, 40);
    EXPECT_EQ(s.at("anipanel")->x(), 250);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(s.at<rt::Clip>("basket" + std::to_string(b))->currentFrame(), 30);
    // Each basket holds a hidden copy of its pieces, shown when the matching piece lands.
    for (int n = 1; n <= 16; ++n) EXPECT_FALSE(s.at(basketName(n) + ".ob" + std::to_string(n))->visible()) << n;
    s.h->advance(1100);
    EXPECT_EQ(s.at("anipanel")->y(), -300);
}

TEST(Level5, AWrongBasketRefusesAndItsOwnTakesThePieceWithoutARelease) {
    HostedScene s("level5");
    startPlay(s);
    auto piece = s.at(obj(2));
    double tilt = piece->rotation();
    // With no tilt at the start, the later checks for upright and for back to its tilt would prove
    // nothing.
    ASSERT_NE(tilt, 0);
    double x = piece->x(), y = piece->y();
    // Over baskets 2 and 3: held on, not taken.
    carry(s, 2, s.centre("basket2.hit"));
    EXPECT_TRUE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), 387);
    EXPECT_EQ(s.at("hand_mc")->y(), 630);
    auto b3 = s.centre("basket3.hit");
    s.h->move(b3.x, b3.y);
    // Longer than the 450 ms landing wait, so a piece wrongly taken would have vanished by now.
    s.h->advance(600);
    EXPECT_EQ(piece->rotation(), 0) << "upright while held";
    EXPECT_TRUE(piece->visible());
    EXPECT_EQ(scene(s).count, 0);
    s.h->release(b3.x, b3.y);
    EXPECT_FALSE(s.at("hand_mc")->visible());
    s.h->advance(550);
    // The glide home ends on whole pixels: a start at 412.7 would end at 412.
    EXPECT_EQ(piece->x(), static_cast<int>(x));
    EXPECT_EQ(piece->y(), static_cast<int>(y));
    EXPECT_NEAR(piece->rotation(), tilt, 1e-9) << "back to its tilt";
    EXPECT_TRUE(piece->filters.empty());
    EXPECT_TRUE(armed(s, 2));
    // On its own basket: taken as the pointer reaches it, placed above and dropped in.
    carry(s, 2, s.centre("basket1.hit"));
    // Checked before any release: the landing starts from the move alone.
    EXPECT_TRUE(scene(s).drag.hj);
    EXPECT_EQ(piece->x(), 397);
    EXPECT_EQ(piece->y(), 563);
    EXPECT_FALSE(armed(s, 5)) << "nothing else answers during the landing";
    s.h->advance(450);
    // The drop runs from 563 to 647, which is 84 pixels, and the piece hides at its end.
    EXPECT_EQ(piece->y(), 647);
    EXPECT_FALSE(piece->visible());
    EXPECT_TRUE(s.at("basket1.ob2")->visible());
    EXPECT_EQ(s.countOf("playSound:give"), 1);
    EXPECT_EQ(scene(s).count, 1);
    // A landing does not shrink these arrays; they keep one entry for each of the 16 pieces.
    EXPECT_EQ(scene(s).genArray2.size(), 16u);
    EXPECT_EQ(scene(s).genX.size(), 16u);
    EXPECT_TRUE(armed(s, 5));
    // The button was still down through the landing. This late release must neither count the
    // piece again nor send it home.
    s.h->release(300, 300);
    s.h->advance(600);
    EXPECT_EQ(scene(s).count, 1);
}

TEST(Level5, ShadowsGoWithTheirPieces) {
    HostedScene s("level5");
    startPlay(s);
    carry(s, 12, {640, 200});
    EXPECT_FALSE(s.at("sh12")->visible());
    s.h->release(640, 200);
    // 200 ms falls within the glide home and 450 ms after it, so the shadow must return with the
    // piece and not at the release.
    s.h->advance(200);
    EXPECT_FALSE(s.at("sh12")->visible());
    s.h->advance(250);
    EXPECT_TRUE(s.at("sh12")->visible());
    sort(s, 12);
    EXPECT_FALSE(s.at("sh12")->visible());
    EXPECT_TRUE(s.at("basket3.ob12")->visible());
    // Runs past the next hint, 4 s after the landing, which must not bring the shadow back.
    s.h->advance(5000);
    EXPECT_FALSE(s.at("sh12")->visible());
    for (int n = 11; n <= 16; ++n) {
        if (n != 12) {
            EXPECT_TRUE(s.at("sh" + std::to_string(n))->visible()) << n;
        }
    }
}

TEST(Level5, IdleHintsComeEveryElevenSecondsOnAPieceStillOnTheGround) {
    HostedScene s("level5");
    s.randomValue = 0;  // the shuffle's first element is the lowest position left
    double fade = startPlay(s);
    ASSERT_TRUE(s.h->runUntil([&] { return hinted(s) > 0; }, 5000));
    // Play starts 500 ms after the fade, so the first hint comes 3.5 s into play.
    EXPECT_NEAR(rt::scheduler().now() - fade, 4000, 40);
    EXPECT_EQ(hinted(s), 1);
    ASSERT_EQ(s.at(obj(1))->filters.size(), 1u);
    EXPECT_EQ(s.at(obj(1))->filters[0].color, 0xFF17F5u);
    s.h->advance(1050);
    EXPECT_TRUE(s.at(obj(1))->filters.empty()) << "the hint glow lasts 1 s";
    EXPECT_EQ(hinted(s), 1) << "the hand stays until the next pickup";
    double first = rt::scheduler().now();
    s.h->runUntil([&] { return !s.at(obj(1))->filters.empty(); }, 12000);
    // The clock was read about 1050 ms after the first hint. With 11 s between hints, 11000 - 1050
    // leaves 9950 ms.
    EXPECT_NEAR(rt::scheduler().now() - first, 10000 - 50, 60);
    // After each landing the next hint comes 4 s later, at a piece still on the ground.
    for (int n : {1, 2, 3, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}) {
        // Changes the random value between landings so that the hint choice is tried with both a
        // high and a middling draw.
        s.randomValue = n % 2 ? 0.999 : 0.4;
        sort(s, n);
        EXPECT_FALSE(s.at("hand_mc1")->visible());
        s.h->advance(3600);
        EXPECT_EQ(hinted(s), 0);
        // The two waits make 4050 ms after sort returns, just past the 4 s gap, while the first
        // 3600 ms alone must show no hint.
        s.h->advance(450);
        int h = hinted(s);
        ASSERT_GT(h, 0) << "after " << n;
        EXPECT_TRUE(s.at(obj(h))->visible()) << h;
        EXPECT_EQ(s.at(obj(h))->filters.size(), 1u);
    }
    EXPECT_EQ(hinted(s), 4) << "one piece left: the hint points at it";
    // A press on the hand where it covers the piece takes the piece.
    const auto& p = level5::hintPoints[4];
    s.h->press(p.x, p.y - 8);
    EXPECT_EQ(scene(s).drag.dummy_mc, s.at<rt::Clip>(obj(4)));
    EXPECT_FALSE(s.at("hand_mc1")->visible());
}

TEST(Level5, SixteenSortedBringNextAndNextReturnsToTheMapOnce) {
    // The share value decides whether progress is raised: incFun is expected once for 1 and not at
    // all for 2, while removefun comes once for both.
    for (int share : {1, 2}) {
        HostedScene s("level5", true, share);
        startPlay(s);
        for (int n = 16; n >= 1; --n) sort(s, n);
        EXPECT_EQ(scene(s).count, 16);
        EXPECT_EQ(s.countOf("playSound:give"), 16);
        EXPECT_EQ(s.countOf("playSound:btnSnd"), 16);
        s.h->advance(2100);
        EXPECT_EQ(s.at("next_bt")->x(), 1116);
        EXPECT_EQ(s.at("next_bt")->y(), 688);
        EXPECT_EQ(s.at("help_bt")->alpha(), 0);
        // Outlasts the 11 s hint interval, so a hint timer still running would show the hand.
        s.h->advance(15000);
        EXPECT_FALSE(s.at("hand_mc1")->visible()) << "no hint after completion";
        s.tapAt("next_bt");
        s.tapAt("next_bt");
        // Leaving is delayed after the press, so the second tap arrives while the first is pending
        // and must not cause a second exit.
        EXPECT_EQ(s.countOf("removefun"), 0);
        s.h->advance(150);
        EXPECT_FALSE(s.at("next_bt")->visible());
        EXPECT_EQ(s.countOf("removefun"), 1) << share;
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 6);
        EXPECT_EQ(s.shell->share[6], 2);
        s.h->advance(2000);
        EXPECT_EQ(s.countOf("removefun"), 1);
    }
}

TEST(Level5, PressesAtAnyMomentNeverLandAPieceTwice) {
    HostedScene s("level5");
    startPlay(s);
    // During a landing and during a glide home, presses on other pieces take nothing.
    auto to = s.centre("basket2.hit");
    carry(s, 6, to);
    s.h->release(to.x, to.y);
    auto other = s.centre(obj(9));
    s.h->tap(other.x, other.y);
    s.h->advance(450);
    carry(s, 9, {640, 150});
    s.h->release(640, 150);
    // Piece 9 is still gliding home, so neither this tap nor the one on piece 6 may start a
    // pickup.
    s.h->tap(other.x, other.y);
    auto six = s.centre(obj(6));
    s.h->tap(six.x, six.y);
    s.h->advance(450);
    // One pickup each for pieces 6 and 9; the three taps in between add none.
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 2);
    EXPECT_EQ(scene(s).count, 1);
    for (int n = 16; n >= 1; --n)
        if (n != 6) sort(s, n);
    for (int i = 0; i < 30; ++i) {
        // Spreads taps over the stage in a repeatable pattern: i = 1 gives (129, 93), and i = 14
        // wraps to (86, 82).
        s.h->tap(40 + (i * 89) % 1200, 40 + (i * 53) % 700);
        s.h->advance(200);
    }
    EXPECT_EQ(scene(s).count, 16);
    // At most one, since the pattern may or may not hit the next button.
    EXPECT_LE(s.countOf("removefun"), 1);
    EXPECT_LE(s.countOf("incFun"), 1);
}

TEST(Level5, TakeDownMidDragStopsEverything) {
    HostedScene s("level5");
    startPlay(s);
    carry(s, 3, {640, 200});
    // The drag must really be under way, or the check after removal would pass without testing
    // anything.
    ASSERT_TRUE(s.h->stage().drag.target.lock());
    // Taken before the removal, so a shell call made by the teardown itself also fails the last
    // check.
    size_t calls = s.calls().size();
    s.level->removeFromParent();
    EXPECT_FALSE(s.h->stage().drag.target.lock());
    EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u) << "no timer, tween or listener of the scene is left";
    // Counts tweens across the whole runtime, whereas the line above asks only about what the
    // scene owns.
    EXPECT_EQ(rt::anim::activeCount(), 0u);
    s.h->release(640, 200);
    s.h->advance(20000);
    EXPECT_EQ(s.calls().size(), calls);
}

/*
 * Drives the level 4 scene in a hosted stage with a simulated pointer and clock: pieces are
 * dragged to their places, garments drip, then the drying show runs and the scene leaves. The
 * helpers build on each other: startPlay gets past the help panel until piece 1 can be taken, and
 * hang and hangNow then carry a piece to its target. A place clip's alpha, 0 before and 1 after,
 * tells whether its piece hangs. Hanging the sixteenth piece starts the show, so tests that look
 * at drips or misses stop short of that. Times are milliseconds on the scheduler's clock.
 */
#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/level4/level4.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Scheduler.h"
#include "runtime/input/Events.h"

using levels::level4::level4;
using levels::testing::HostedScene;

namespace {

// The cast is unchecked, so the host must have been built with "level4".
level4& scene(HostedScene& s) { return static_cast<level4&>(*s.level); }

std::string item(int n) { return "item" + std::to_string(n); }
// The place piece n hangs or sits on.
std::string placeOf(int n) {
    // Pieces 1 to 5 sit inside the white line clip and 6 to 10 inside the color one, while 11 to
    // 16 are direct children of the scene. Piece 7 gives "color.d7", piece 12 gives "d12".
    if (n <= 5) return "white.d" + std::to_string(n);
    if (n <= 10) return "color.d" + std::to_string(n);
    return "d" + std::to_string(n);
}

// Help button answers 3 s after creation; tutorial (36 frames) after the panel's 1 s slide; the
// panel fades for 1 s; the pieces answer 100 ms later.
bool armed(HostedScene& s, int n) {
    // Both conditions are needed: a piece may accept the mouse before its press listener is
    // attached, and a listener is of no use while the mouse is off.
    auto it = s.at<rt::Clip>(item(n));
    return it->mouseEnabled() && it->hasEventListener(rt::PointerEvent::MOUSE_DOWN);
}

void startPlay(HostedScene& s) {
    s.h->advance(3100);
    s.tapAt("help_bt.hp");
    // The slide (1 s), 36 frames (about 1.2 s), the fade (1 s) and the last 100 ms add up to some
    // 3.3 s, so 6 s leaves room. A failed ASSERT returns from this helper only; the calling test
    // goes on.
    ASSERT_TRUE(s.h->runUntil([&] { return armed(s, 1); }, 6000));
}

// Takes piece n from where it lies and lets go at (x, y).
void dragTo(HostedScene& s, int n, rt::Point to) {
    auto from = s.centre(item(n));
    s.h->drag(from.x, from.y, to.x, to.y, 8);
}

void hang(HostedScene& s, int n) {
    // Pieces 11 to 16 are dropped on the shared rack area toyhit, not on their own clip. placeOf
    // still names the clip that shows them once they hang.
    rt::Point to = n >= 11 ? s.centre("toyhit") : s.centre(placeOf(n));
    dragTo(s, n, to);
    s.h->tick();
}

// Hangs piece n by a press and two moves (it lands on the second) and gives the time it hung.
double hangNow(HostedScene& s, int n) {
    auto from = s.centre(item(n));
    rt::Point to = n >= 11 ? s.centre("toyhit") : s.centre(placeOf(n));
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    s.h->move((from.x + to.x) / 2, (from.y + to.y) / 2);
    s.h->move(to.x, to.y);
    // Read before the release, because hanging happens on the move. Drip intervals are measured
    // from this moment.
    double at = rt::scheduler().now();
    EXPECT_EQ(s.at(placeOf(n))->alpha(), 1) << n;
    s.h->release(to.x, to.y);
    return at;
}

// Counts every child of the shell's container except the scene itself, so it is right only while
// nothing but drips is added there.
size_t dripsIn(HostedScene& s) {
    size_t n = 0;
    for (auto& c : s.shell->container->children())
        if (c != s.level) ++n;
    return n;
}

}  // namespace

TEST(Level4, ArtGivesTheFramesTheSceneSteps) {
    HostedScene s("level4");
    ASSERT_TRUE(s.level);
    // Children and frame scripts are checked with every class's contract (tests/app).
    EXPECT_EQ(s.at<rt::Clip>("anipanel.ani")->totalFrames(), 36);
    EXPECT_EQ(s.at<rt::Clip>("sun")->totalFrames(), 24);
    // The show moves each line on by five steps from frame 1, so fewer than six frames would leave
    // the later check for frame 6 impossible.
    for (const char* line : {"white", "color"}) EXPECT_GE(s.at<rt::Clip>(line)->totalFrames(), 6) << line;
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(s.at(placeOf(n))->alpha(), 0) << n;
    auto drip = rt::art::create<rt::Clip>("drops");
    ASSERT_TRUE(drip);
    EXPECT_TRUE(drip->child<rt::Clip>("dd"));
    // Half a second without input shows that the sun and the line do not start playing by
    // themselves.
    s.h->advance(500);
    EXPECT_EQ(s.at<rt::Clip>("sun")->currentFrame(), 1);
    EXPECT_EQ(s.at<rt::Clip>("white")->currentFrame(), 1);
    EXPECT_FALSE(s.at("skip_bt")->visible());
}

TEST(Level4, NothingAnswersBeforeTheFirstCloseAndASecondViewingArmsNothingTwice) {
    HostedScene s("level4");
    s.h->advance(2900);
    s.tapAt("help_bt.hp");  // the help button answers only 3 s after creation
    // This brings the clock to 4.1 s. Had the tap at 2.9 s been accepted, the 1 s slide would be
    // over and the panel would no longer be above the stage.
    s.h->advance(1200);
    EXPECT_LT(s.at("anipanel")->y(), 0);
    EXPECT_NEAR(s.at("help_bt")->scaleX(), 0.7, 1e-9);
    EXPECT_EQ(s.at("help_bt")->x(), 345);
    EXPECT_EQ(s.at("help_bt")->y(), 98);
    s.tapAt("help_bt.hp");
    // 34 ms are allowed for each of the 36 frames: 1000 + 1224 = 2224 ms after the tap.
    s.h->advance(1000 + 36 * 34);  // the panel is in; the tutorial has reached its frame 36
    EXPECT_EQ(s.at("anipanel")->x(), 493);
    EXPECT_EQ(s.at("anipanel")->y(), 86);
    auto c = s.centre(item(1));
    s.h->drag(c.x, c.y, c.x, c.y - 200, 4);
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 0) << "the overlay still holds play back";
    ASSERT_TRUE(s.h->runUntil([&] { return !s.at("black")->visible(); }, 1200));  // the fades are over
    EXPECT_EQ(s.at("black")->alpha(), 0);
    EXPECT_FALSE(armed(s, 1));
    double fadeEnd = rt::scheduler().now();
    // The wait starts at the end of the fade, so what is measured is only the 100 ms delay before
    // the pieces are armed.
    ASSERT_TRUE(s.h->runUntil([&] { return armed(s, 1); }, 500));
    EXPECT_NEAR(rt::scheduler().now() - fadeEnd, 100, 40);
    EXPECT_FALSE(s.at("di1")->mouseEnabled());
    // Watch again, then take one piece: one pickup, one sound.
    s.h->advance(1000);
    s.tapAt("help_bt.hp");
    s.h->advance(1000 + 36 * 34 + 1200);
    EXPECT_EQ(s.at("anipanel")->alpha(), 0);
    c = s.centre(item(2));
    s.h->drag(c.x, c.y, c.x + 10, c.y - 200, 4);
    // The count covers the whole test. Listeners attached a second time by the second viewing
    // would sound twice for this one pickup.
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 1);
}

TEST(Level4, AGarmentHangsOnlyOnItsOwnPlace) {
    HostedScene s("level4");
    startPlay(s);
    // Garment 3 on the place of garment 4, and garment 1 on the second line: nothing hangs.
    struct Miss { int piece; std::string on; };
    // The three misses differ in kind: a wrong place on the right line, a first-line garment on
    // the second line, and a second-line garment on the first.
    for (const Miss& m : {Miss{3, "white.d4"}, Miss{1, "color.d6"}, Miss{7, "white.d2"}}) {
        auto piece = s.at(item(m.piece));
        double x = piece->x(), y = piece->y();
        dragTo(s, m.piece, s.centre(m.on));
        EXPECT_FALSE(s.at("hand_mc")->visible()) << m.piece;
        EXPECT_EQ(s.at("hand_mc")->x(), -100);
        EXPECT_TRUE(piece->filters.empty()) << "the glow goes at the release";
        // 450 ms is enough for the glide home, after which the position must equal the starting
        // one exactly and the piece must be ready to be taken again.
        s.h->advance(450);
        EXPECT_EQ(piece->x(), x) << m.piece;
        EXPECT_EQ(piece->y(), y);
        EXPECT_TRUE(piece->visible());
        EXPECT_TRUE(piece->mouseEnabled());
        EXPECT_EQ(s.at(m.on)->alpha(), 0);
    }
    EXPECT_EQ(scene(s).count, 0);
    // On its own place garment 3 hangs while still held: no release, no landing, no sound.
    auto from = s.centre(item(3));
    auto to = s.centre("white.d3");
    s.h->move(from.x, from.y);
    s.h->press(from.x, from.y);
    EXPECT_TRUE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), 415);
    EXPECT_EQ(s.at("hand_mc")->y(), 270);
    s.h->move((from.x + to.x) / 2, (from.y + to.y) / 2);
    s.h->move(to.x, to.y);
    EXPECT_EQ(scene(s).count, 1);
    EXPECT_EQ(s.at("white.d3")->alpha(), 1);
    EXPECT_FALSE(s.at(item(3))->visible());
    EXPECT_FALSE(s.at("hand_mc")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), -100);
    EXPECT_EQ(s.at("hand_mc")->y(), 100);
    s.h->release(to.x, to.y);
    s.h->advance(500);
    EXPECT_EQ(s.countOf("playSound:give"), 0);
    // One sound for each pickup: the three misses and garment 3.
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 4);
    EXPECT_TRUE(s.at(item(4))->mouseEnabled());
}

TEST(Level4, PiecesElevenToSixteenLandAnywhereOnTheRackAndNeverDrip) {
    HostedScene s("level4");
    startPlay(s);
    // The bounds serve directly as pointer coordinates. The spots lie 12 units inside the edges,
    // so the corner drops still fall on the rack.
    auto rack = s.at("toyhit")->getBounds(nullptr);
    // Corners and middle of the rack.
    const rt::Point spots[] = {{rack.x + 12, rack.y + 12},
                               {rack.x + rack.width - 12, rack.y + 12},
                               {rack.x + 12, rack.y + rack.height - 12},
                               {rack.x + rack.width / 2, rack.y + rack.height / 2},
                               {rack.x + rack.width - 12, rack.y + rack.height - 12},
                               {rack.x + rack.width / 3, rack.y + rack.height / 2}};
    for (int n = 11; n <= 16; ++n) {
        auto from = s.centre(item(n));
        s.h->move(from.x, from.y);
        s.h->press(from.x, from.y);
        EXPECT_EQ(s.at("hand_mc")->x(), 165);
        EXPECT_EQ(s.at("hand_mc")->y(), 475);
        s.h->release(from.x, from.y);  // let go where it lay: it glides home
        // The piece has to be home again before dragTo looks up its centre for the next press.
        s.h->advance(450);
        dragTo(s, n, spots[n - 11]);
        s.h->tick();
        EXPECT_EQ(s.at(placeOf(n))->alpha(), 1) << n;
        EXPECT_FALSE(s.at(item(n))->visible());
    }
    EXPECT_EQ(scene(s).count, 6);
    // Longer than the 8 s garment 5 needs for its first drip, the slowest interval timed in these
    // tests.
    s.h->advance(12000);
    EXPECT_EQ(scene(s).dripsMade(), 0);
    EXPECT_EQ(dripsIn(s), 0u);
}

TEST(Level4, EachGarmentDripsAtItsOwnIntervalFromItsSpots) {
    HostedScene s("level4");
    startPlay(s);
    s.randomValue = 0.5;  // of three spots the middle one, of two the second
    double hungAt = hangNow(s, 6);
    s.h->runUntil([&] { return scene(s).dripsMade() == 1; }, 3000);
    EXPECT_NEAR(rt::scheduler().now() - hungAt, 2000, 40);
    // Holding the pointer keeps the drip readable after it has left the container, which the check
    // on its parent relies on.
    auto drip = scene(s).drops_mc;
    ASSERT_TRUE(drip);
    EXPECT_EQ(drip->parent(), s.shell->container.get());
    EXPECT_EQ(s.shell->container->getChildIndex(drip.get()), s.shell->container->numChildren() - 1);
    EXPECT_EQ(drip->x(), 641);
    EXPECT_EQ(drip->y(), 406);
    EXPECT_GT(drip->child<rt::Clip>("dd")->currentFrame(), 1);
    // The drip takes itself away when its fall has ended.
    s.h->advance(700);
    EXPECT_FALSE(drip->parent());
    EXPECT_EQ(dripsIn(s), 0u);

    // Zero picks the first spot, which for garment 5 is at x 536.
    s.randomValue = 0;
    hungAt = hangNow(s, 5);
    int before = scene(s).dripsMade();
    std::vector<double> fromFive;
    s.h->runUntil([&] {
        auto d = scene(s).drops_mc;
        // Garment 6 goes on dripping and drops_mc holds just the latest drip, so the x position
        // tells them apart. The count check rules out a drip made before garment 5 hung.
        if (scene(s).dripsMade() > before && d && d->x() == 536 && fromFive.empty())
            fromFive.push_back(rt::scheduler().now());
        return !fromFive.empty();
    }, 9000);
    ASSERT_EQ(fromFive.size(), 1u);
    EXPECT_NEAR(fromFive[0] - hungAt, 8000, 40);
    // Garment 6 drips every 2 s meanwhile; the container keeps only the drips still falling.
    EXPECT_GE(scene(s).dripsMade(), 5);
    // A fall ends within 700 ms and garment 6 drips every 2 s, so at most one drip from each of
    // the two garments can be present.
    EXPECT_LE(dripsIn(s), 2u);
}

// The cases match rounding u times 2 to the nearest index: 0.1 gives 0, 0.3 and 0.7 give 1 (from
// 0.6 and 1.4), 0.8 gives 2 (from 1.6). The middle spot thus gets half the range and each outer
// spot a quarter.
TEST(Level4, ThreeSpotsFavourTheMiddle) {
    struct Case { double u; double x; };
    for (const Case& c : {Case{0.1, 255}, Case{0.3, 275}, Case{0.7, 275}, Case{0.8, 300}}) {
        HostedScene s("level4");
        startPlay(s);
        s.randomValue = c.u;
        hang(s, 1);
        s.h->advance(3050);
        ASSERT_TRUE(scene(s).drops_mc) << c.u;
        EXPECT_EQ(scene(s).drops_mc->x(), c.x) << c.u;
        EXPECT_EQ(scene(s).drops_mc->y(), c.x == 300 ? 377 : 382);
    }
}

namespace {
void hangAll(HostedScene& s) {
    for (int n = 1; n <= 16; ++n) hang(s, n);
}
}  // namespace

TEST(Level4, TheDryingShowRunsToNextAndNextLeavesOnce) {
    for (int share : {1, 2}) {
        HostedScene s("level4", true, share);
        startPlay(s);
        for (int n = 1; n <= 15; ++n) hang(s, n);
        s.h->advance(3000);  // drips from every garment
        ASSERT_GT(dripsIn(s), 0u);
        hang(s, 16);
        auto last = scene(s).drops_mc;
        EXPECT_FALSE(last->parent()) << "the latest drip goes with the show";
        // Compared again after Next has appeared, to show that no garment drips once the show has
        // begun.
        int drips = scene(s).dripsMade();
        EXPECT_TRUE(s.at<rt::Clip>("sun")->isPlaying());
        s.h->advance(250);
        EXPECT_TRUE(s.at("skip_bt")->visible());
        EXPECT_EQ(s.at("skip_bt")->x(), 1140);
        EXPECT_EQ(s.at("skip_bt")->y(), 691);
        // The sun stops on its frame 24 and the wind starts.
        s.h->runUntil([&] { return !s.at<rt::Clip>("sun")->isPlaying(); }, 2000);
        EXPECT_EQ(s.at<rt::Clip>("sun")->currentFrame(), 24);
        double sunAt = rt::scheduler().now();
        s.h->advance(1700);
        EXPECT_EQ(s.at<rt::Clip>("white")->currentFrame(), 6) << "five line steps of 300 ms";
        EXPECT_EQ(s.at<rt::Clip>("color")->currentFrame(), 6);
        EXPECT_EQ(s.at<rt::Clip>("tree3")->currentFrame(), 1);
        EXPECT_FALSE(s.at<rt::Clip>("tree3")->isPlaying());
        // Tick 9: late drying.
        s.h->runUntil([&] { return scene(s).aircountVar; }, 2000);
        // Nine ticks of 300 ms make 2700 ms, counted from the moment the sun stopped.
        EXPECT_NEAR(rt::scheduler().now() - sunAt, 2700, 40);
        EXPECT_FALSE(s.at("di2")->visible());
        s.h->tick(2);
        EXPECT_GT(s.at<rt::Clip>("dis2")->currentFrame(), 1);
        // Tick 24: Next.
        s.h->runUntil([&] { return scene(s).aircount == 25; }, 6000);
        // aircount starts at 1, so it reads 25 after 24 ticks, and 24 × 300 = 7200 ms.
        EXPECT_NEAR(rt::scheduler().now() - sunAt, 7200, 40);
        EXPECT_FALSE(s.at("skip_bt")->visible());
        EXPECT_TRUE(s.at("next_bt")->visible());
        EXPECT_EQ(s.at<rt::Clip>("tree1")->currentFrame(), 1);
        EXPECT_GT(s.at<rt::Clip>("white")->currentFrame(), 6);
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(s.at(placeOf(n))->alpha(), 1) << "still hanging after the steps: " << n;
        EXPECT_GT(s.at<rt::Clip>("d11")->currentFrame(), 1);
        int whiteFrame = s.at<rt::Clip>("white")->currentFrame();
        // Seven further ticks would fit in this time, so an interval still running would move the
        // line or aircount.
        s.h->advance(2100);
        EXPECT_EQ(s.at<rt::Clip>("white")->currentFrame(), whiteFrame) << "the show's intervals have stopped";
        EXPECT_EQ(scene(s).aircount, 25);
        EXPECT_EQ(scene(s).dripsMade(), drips);
        EXPECT_EQ(s.at("next_bt")->x(), 1116);
        EXPECT_EQ(s.at("next_bt")->y(), 682);
        EXPECT_EQ(s.at("help_bt")->alpha(), 1) << "help stays usable";
        s.tapAt("next_bt");
        s.tapAt("next_bt");
        // The leaving comes about 500 ms after the tap: not yet at 450, done at 550. Two taps must
        // still give a single removefun1.
        s.h->advance(450);
        EXPECT_TRUE(s.calls().back() != "removefun1");
        s.h->advance(100);
        EXPECT_FALSE(s.at("next_bt")->visible());
        EXPECT_EQ(s.countOf("removefun1"), 1) << share;
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 5);
        EXPECT_EQ(s.shell->share[5], 2);
    }
}

TEST(Level4, SkipBeforeTheSunHasRisenGivesNoWind) {
    HostedScene s("level4");
    startPlay(s);
    hangAll(s);
    s.h->advance(300);
    int sunFrame = s.at<rt::Clip>("sun")->currentFrame();
    // The test means something only if the sun is still short of frame 24, since reaching that
    // frame starts the wind.
    ASSERT_LT(sunFrame, 24);
    s.tapAt("skip_bt");
    s.tapAt("skip_bt");
    EXPECT_FALSE(s.at("skip_bt")->visible());
    EXPECT_FALSE(s.at<rt::Clip>("sun")->isPlaying());
    int line = s.at<rt::Clip>("white")->currentFrame();
    s.h->advance(520);
    EXPECT_EQ(s.countOf("removefun1"), 1);
    EXPECT_EQ(s.countOf("incFun"), 1);
    EXPECT_EQ(s.shell->lev, 5);
    // The full show takes 7.2 s after the sun stops, so 9 s would expose a wind that started in
    // spite of Skip.
    s.h->advance(9000);
    EXPECT_EQ(s.at<rt::Clip>("sun")->currentFrame(), sunFrame);
    EXPECT_EQ(scene(s).aircount, 1);
    EXPECT_EQ(s.at<rt::Clip>("white")->currentFrame(), line);
    EXPECT_EQ(s.at("next_bt")->y(), 900) << "Next never comes in";
    EXPECT_EQ(s.countOf("removefun1"), 1);
}

TEST(Level4, PressesAtAnyMomentNeverCountTwice) {
    HostedScene s("level4");
    startPlay(s);
    // A second press during the glide home takes nothing.
    auto c = s.centre(item(2));
    s.h->drag(c.x, c.y, 700, 200, 4);
    s.h->tick();
    s.h->tap(c.x, c.y);
    // One tap at the piece's home and one where it was dropped, both during the glide; the sound
    // count stays at the first pickup.
    s.h->tap(700, 200);
    EXPECT_EQ(s.countOf("playSound:btnSnd"), 1);
    s.h->advance(500);
    hang(s, 2);
    // Dropping again where a hidden piece hung does nothing.
    s.h->tap(s.centre("white.d2").x, s.centre("white.d2").y);
    for (int n = 1; n <= 16; ++n)
        if (n != 2) hang(s, n);
    EXPECT_EQ(scene(s).count, 16);
    // Taps all over the scene through the show and after the end.
    for (int i = 0; i < 40; ++i) {
        // The multipliers scatter the taps over x 40 to 1239 and y 40 to 739. Forty rounds of 250
        // ms last 10 s, longer than the show's 7.2 s of wind.
        s.h->tap(40 + (i * 97) % 1200, 40 + (i * 61) % 700);
        s.h->advance(250);
    }
    EXPECT_EQ(scene(s).count, 16);
    // An upper bound, because the scattered taps may or may not hit Skip or Next.
    EXPECT_LE(s.countOf("removefun1"), 1);
    EXPECT_LE(s.countOf("incFun"), 1);
}

TEST(Level4, TheSunReachesOnlyItsOwnSceneAndTakeDownStopsEverything) {
    {
        HostedScene s("level4");
        startPlay(s);
        hangAll(s);
        s.shell->bgClip = std::make_shared<rt::Clip>();  // another scene runs now
        s.h->advance(1500);
        EXPECT_EQ(s.at<rt::Clip>("sun")->currentFrame(), 24);
        // The sun still plays to its end, but the wind interval's id stays 0 because bgClip no
        // longer points to this scene.
        EXPECT_EQ(scene(s).sid, 0u) << "no wind from a call that is not the running scene's";
    }
    {
        HostedScene s("level4");
        startPlay(s);
        // Ten hanging garments keep drip timers running and piece 12 is held, so the removal has
        // to end timers and a drag together.
        for (int n = 1; n <= 10; ++n) hang(s, n);
        auto from = s.centre(item(12));
        s.h->move(from.x, from.y);
        s.h->press(from.x, from.y);
        s.h->move(from.x + 30, from.y - 30);
        ASSERT_TRUE(s.h->stage().drag.target.lock());
        int drips = scene(s).dripsMade();
        size_t calls = s.calls().size();
        s.level->removeFromParent();
        EXPECT_FALSE(s.h->stage().drag.target.lock());
        EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u) << "no timer, tween or listener of the scene is left";
        EXPECT_EQ(rt::anim::activeCount(), 0u);
        s.h->move(100, 500);
        s.h->release(100, 500);
        // Longer than any drip interval timed here, so a surviving timer would raise the drip
        // count or add a shell call.
        s.h->advance(10000);
        EXPECT_EQ(scene(s).dripsMade(), drips);
        EXPECT_EQ(dripsIn(s), 0u) << "the drips made before have finished and gone";
        EXPECT_EQ(s.calls().size(), calls);
    }
}


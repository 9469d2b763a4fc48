// The dryer, reached as the tests of its Part ask: the washing machine scene sent to its frame 3.
#include <gtest/gtest.h>

#include "HostedScene.h"
#include "RandomInput.h"
#include "levels/dryclothh/dryclothh.h"
#include "levels/level3/level3.h"
#include "runtime/anim/Tween.h"

using levels::dryclothh::dryclothh;
using levels::testing::HostedScene;

namespace {

// Appends the number to the prefix, so num("dryer.item", 2) gives "dryer.item2".
std::string num(const char* prefix, int n) { return prefix + std::to_string(n); }
// Path of the spot in basket n that takes its dry load. The suffix runs one behind the number: 1
// gives dryer.item1.pi, 2 gives dryer.item2.pi1 and 3 gives dryer.item3.pi2.
std::string zone(int n) { return num("dryer.item", n) + (n == 1 ? ".pi" : n == 2 ? ".pi1" : ".pi2"); }

// Sets up the washing machine scene on its dryer frame and offers the moves of a player. Call
// ready() before the first move, since the baskets are still growing until then. `d` shares
// ownership of the dryer, so a test can still read its fields after the scene has been removed
// from the stage.
struct Dryer {
    explicit Dryer(int shareValue = 1) : s("level3", true, shareValue) {
        s.h->tick();
        // Past its intro (a help opened now leaves the frame alone) and on the dryer's frame.
        static_cast<levels::level3::level3&>(*s.level).onevar1 = true;
        // The dryer stands on frame 3, so it is looked up after the jump. `d` stays null if the
        // lookup fails, which the first test asserts against.
        s.level->goTo(3);
        d = s.at<dryclothh>("dryer");
    }
    int door() { return frame("dryer.openDoor"); }
    // Current frame of the clip at `path`. A missing clip is reported and gives -1, a value no
    // test expects, so the comparison that follows fails too instead of reading through null.
    int frame(const std::string& path) {
        auto c = s.at<rt::Clip>(path);
        EXPECT_TRUE(c) << path;
        return c ? c->currentFrame() : -1;
    }
    // Both centres are read before the drag begins, so a target that moves during the drag is not
    // followed.
    void dragOnto(const std::string& from, const std::string& to, int steps = 10) {
        auto a = s.centre(from);
        auto b = s.centre(to);
        s.h->drag(a.x, a.y, b.x, b.y, steps);
    }
    // The baskets grow in for 3 s, then load 1 is armed.
    void ready() { s.h->advance(3100); }
    // Starts the dryer and waits out a whole spin: 500 ms before it begins, 20 ticks of 75 ms
    // (1500), 310 ms until the door shows the dry load, and 120 ms to spare.
    void spin() {
        s.tapAt("dryer.but");
        s.h->advance(500 + 1500 + 310 + 120);
    }
    // Takes load n through its full round: basket to the dryer, wet load in, door shut, spin, door
    // opened, dry load back in the basket. The loads must be played in the order 1, 2, 3, as the
    // door's frames run on from one load to the next.
    void playLoad(int n) {
        SCOPED_TRACE("load " + std::to_string(n));
        // The door is opened by hand just for load 1. Once a dry load has been taken out, the door
        // is already open for the next one (frame 7 after load 1).
        if (n == 1) s.tapAt("dryer.openDoor.click1");
        s.tapAt(num("dryer.item", n));
        s.h->advance(1100);
        dragOnto(num("dryer.item", n) + "." + num("obj", n), num("dryer.openDoor.f", n));
        s.tapAt(n == 1 ? "dryer.openDoor.click2" : n == 2 ? "dryer.openDoor.click6" : "dryer.openDoor.click11");
        spin();
        s.tapAt(n == 1 ? "dryer.openDoor.click5" : n == 2 ? "dryer.openDoor.click10" : "dryer.openDoor.click18");
        dragOnto(num("dryer.openDoor.obj", n), zone(n));
        s.h->advance(1200);
    }
    HostedScene s;
    std::shared_ptr<dryclothh> d;
};

}  // namespace

// The baskets begin at scale 0 behind a visible panelstop. After ready() they have grown to 0.85,
// the panel is gone and the hand points at the first move.
TEST(Dryer, StandsOnTheWashingMachinesThirdFrameAndStartsItself) {
    Dryer t;
    ASSERT_TRUE(t.d);
    EXPECT_TRUE(t.s.at("panelstop")->visible());
    EXPECT_FALSE(t.s.at("next_bt")->visible());
    EXPECT_EQ(t.s.at("dryer.item1")->scaleX(), 0);
    t.ready();
    EXPECT_EQ(t.s.at("dryer.item3")->scaleX(), 0.85);
    EXPECT_FALSE(t.s.at("panelstop")->visible());
    EXPECT_TRUE(t.s.at("hand_mc")->visible());
    EXPECT_EQ(t.s.at("hand_mc")->x(), 840);
    EXPECT_EQ(t.s.at("hand_mc")->y(), 540);
}

// Follows the door through frames 1 to 5 and presses start at each stage. The press counts on
// frame 4 alone, where the door is shut on a wet load.
TEST(Dryer, StartIsDeadUnlessTheDoorIsShutOnAWetLoad) {
    Dryer t;
    t.ready();
    // Basket 1 and start before the door is open: nothing.
    t.s.tapAt("dryer.item1");
    t.s.tapAt("dryer.but");
    t.s.h->advance(1100);
    // -436 is the basket's resting x, so an unchanged value shows that the early tap did not send
    // it to the dryer. Once the door is open, the same tap brings it to -233, 89.
    EXPECT_EQ(t.s.at("dryer.item1")->x(), -436);
    EXPECT_EQ(t.d->currentFrame(), 1);
    t.s.tapAt("dryer.openDoor.click1");
    EXPECT_EQ(t.door(), 2);
    EXPECT_EQ(t.s.at("hand_mc")->x(), 300);
    t.s.tapAt("dryer.but");  // open and waiting
    t.s.tapAt("dryer.item1");
    t.s.h->advance(1100);
    EXPECT_EQ(t.s.at("dryer.item1")->x(), -233);
    EXPECT_EQ(t.s.at("dryer.item1")->y(), 89);
    EXPECT_EQ(t.s.at("hand_mc")->x(), 590);
    t.dragOnto("dryer.item1.obj1", "dryer.openDoor.f1");
    EXPECT_EQ(t.door(), 3);
    EXPECT_FALSE(t.d->clo1->visible());
    t.s.tapAt("dryer.but");  // open with the load in
    t.s.h->advance(600);
    EXPECT_EQ(t.s.countOf("playSound:spin"), 0);
    t.s.tapAt("dryer.openDoor.click2");
    EXPECT_EQ(t.door(), 4);
    EXPECT_EQ(t.s.at("hand_mc")->x(), 815);

    // The spin: 500 ms, then 20 ticks of 75 ms; the sound stops at the last tick, the door shows
    // the dry load 310 ms later.
    t.s.tapAt("dryer.but");
    EXPECT_EQ(t.frame("dryer.but"), 2);
    EXPECT_EQ(t.d->currentFrame(), 4);
    EXPECT_FALSE(t.s.at("hand_mc")->visible());
    t.s.h->advance(520);
    EXPECT_EQ(t.s.countOf("playSound:spin"), 1);
    EXPECT_EQ(t.s.at("hand_mc")->x(), -600);
    t.s.tapAt("dryer.but");  // disarmed while it spins
    // The waits bracket the end of the spin, due about 2000 ms after the press: 520 + 1400 = 1920
    // is still before the last tick, and 120 more is past it. Another 340 ms passes the door's
    // change at about 2310.
    t.s.h->advance(1400);
    EXPECT_EQ(t.s.countOf("stopSound"), 0);
    t.s.h->advance(120);
    EXPECT_EQ(t.s.countOf("stopSound"), 1);
    EXPECT_EQ(t.d->count1, 1);
    EXPECT_EQ(t.door(), 4);
    t.s.h->advance(340);
    EXPECT_EQ(t.door(), 5);
    EXPECT_EQ(t.d->currentFrame(), 1);
    EXPECT_EQ(t.s.countOf("playSound:spin"), 1);
    // Shut on the dry load: start does nothing.
    t.s.tapAt("dryer.but");
    t.s.h->advance(600);
    EXPECT_EQ(t.s.countOf("playSound:spin"), 1);
    EXPECT_EQ(t.door(), 5);
}

// Drops a wet load and then a dry one in the wrong place. Both fly home, but the wet one has an
// extra pause before it can be taken again.
TEST(Dryer, LoadsLetGoAwayFlyHome) {
    Dryer t;
    t.ready();
    t.s.tapAt("dryer.openDoor.click1");
    t.s.tapAt("dryer.item1");
    t.s.h->advance(1100);
    // A wet load beside the door: home in 0.2 s, pressable again only 500 ms after that.
    t.dragOnto("dryer.item1.obj1", "dryer.item1", 4);
    EXPECT_TRUE(t.d->clo1->visible());
    t.s.h->advance(250);
    EXPECT_FALSE(t.d->clo1->visible());
    EXPECT_EQ(t.d->clo1->x(), 585);
    EXPECT_EQ(t.d->clo1->y(), 675);
    EXPECT_TRUE(t.s.at("dryer.item1.obj1")->visible());
    // Some 250 ms after the drop the load is home but still inside its 500 ms pause, so this drag
    // moves nothing and the door stays on 2. After 500 ms more the same drag works.
    t.dragOnto("dryer.item1.obj1", "dryer.openDoor.f1");
    EXPECT_EQ(t.door(), 2);
    t.s.h->advance(500);
    t.dragOnto("dryer.item1.obj1", "dryer.openDoor.f1");
    EXPECT_EQ(t.door(), 3);
    t.s.tapAt("dryer.openDoor.click2");
    t.spin();
    t.s.tapAt("dryer.openDoor.click5");
    EXPECT_EQ(t.door(), 6);
    EXPECT_EQ(t.s.at("hand_mc")->y(), 500);
    // A dry load beside its basket: home in 0.2 s and pressable again at once.
    auto from = t.s.centre("dryer.openDoor.obj1");
    t.s.h->drag(from.x, from.y, from.x, 300, 4);
    t.s.h->advance(250);
    EXPECT_EQ(t.d->vdd1->x(), 884);
    EXPECT_TRUE(t.s.at("dryer.openDoor.obj1")->visible());
    EXPECT_EQ(t.s.at("hand_mc")->y(), 500);
    // No extra wait here, unlike the wet load: the dry one must be accepted straight after its
    // flight. Its basket then goes back to -436 and `th` moves on to load 2.
    t.dragOnto("dryer.openDoor.obj1", zone(1));
    EXPECT_EQ(t.frame("dryer.item1"), 2);
    EXPECT_EQ(t.door(), 7);
    EXPECT_EQ(t.s.at("hand_mc")->x(), 424);
    t.s.h->advance(1100);
    EXPECT_EQ(t.s.at("dryer.item1")->x(), -436);
    EXPECT_EQ(t.d->th, 2);
}

TEST(Dryer, OnlyNextLeadsOnAfterTheThirdLoad) {
    Dryer t;
    t.ready();
    for (int n = 1; n <= 3; ++n) t.playLoad(n);
    EXPECT_EQ(t.door(), 18);
    EXPECT_EQ(t.d->count1, 3);
    auto next = t.s.at("next_bt");
    EXPECT_TRUE(next->visible());
    EXPECT_FALSE(t.s.at("hand_mc")->visible());
    // With all loads done, these taps must do nothing. The 3000 ms that follow are longer than a
    // whole spin, so a fourth one would show in the counts.
    for (auto p : {"dryer.item1", "dryer.item2", "dryer.item3", "dryer.but", "dryer.openDoor"}) t.s.tapAt(p);
    t.s.h->advance(3000);
    EXPECT_EQ(t.s.countOf("playSound:spin"), 3);
    EXPECT_TRUE(t.s.calls().end() == std::find(t.s.calls().begin(), t.s.calls().end(), "removefun"));
    // The second tap checks that the scene ends once, however often next is pressed.
    t.s.tapAt("next_bt");
    t.s.tapAt("next_bt");
    t.s.h->advance(200);
    EXPECT_EQ(t.s.countOf("removefun"), 1);
    EXPECT_FALSE(next->visible());
    EXPECT_EQ(t.s.shell->lev, 6);
}

// The dryer's end with each pair of flags: `lvar` is set before the flag tests and cleared again
// when neither raised progress, so no later scene is given the dryer's extra step.
TEST(Dryer, ProgressAtTheEndFollowsTheFlags) {
    // Flags and selectCnt before next is tapped, then the expected incFun calls and the selectCnt
    // after them.
    struct Case {
        int share4, share6, selectCnt;
        int incFuns, selectCntAfter;
    };
    // One flag at 1 gives one incFun and takes selectCnt from 1 to 3; both at 1 give two and take
    // it to 4. With both at 2 it stays at 1. Starting from 8, two calls end at 10, not 11.
    const Case cases[] = {{1, 1, 1, 2, 4}, {1, 2, 1, 1, 3}, {2, 1, 1, 1, 3}, {2, 2, 1, 0, 1}, {1, 1, 8, 2, 10}};
    for (auto c : cases) {
        SCOPED_TRACE(::testing::Message() << "share4 " << c.share4 << " share6 " << c.share6 << " selectCnt "
                                          << c.selectCnt);
        Dryer t;
        t.ready();
        for (int n = 1; n <= 3; ++n) t.playLoad(n);
        auto& sh = *t.s.shell;
        // Set after the loads and before the tap on next, which is when they decide the progress.
        sh.share[4] = c.share4;
        sh.share[6] = c.share6;
        sh.selectCnt = c.selectCnt;
        t.s.tapAt("next_bt");
        t.s.h->advance(200);
        EXPECT_EQ(t.s.countOf("incFun"), c.incFuns);
        EXPECT_EQ(sh.selectCnt, c.selectCntAfter);
        EXPECT_FALSE(sh.lvar);
        EXPECT_EQ(sh.share[4], 2);
        EXPECT_EQ(sh.share[6], 2);
        EXPECT_EQ(sh.lev, 6);
        EXPECT_EQ(t.s.countOf("removefun"), 1);
    }
}

TEST(Dryer, TakenDownMidSpinStopsItsSoundAndTime) {
    Dryer t;
    t.ready();
    t.s.tapAt("dryer.openDoor.click1");
    t.s.tapAt("dryer.item1");
    t.s.h->advance(1100);
    t.dragOnto("dryer.item1.obj1", "dryer.openDoor.f1");
    t.s.tapAt("dryer.openDoor.click2");
    t.s.tapAt("dryer.but");
    // About 400 ms into the ticking, so some 5 of the 20 ticks have run and the sound is on when
    // the scene is removed.
    t.s.h->advance(900);
    ASSERT_EQ(t.s.countOf("playSound:spin"), 1);
    t.s.level->removeFromParent();
    EXPECT_EQ(t.s.countOf("stopSound"), 1);
    EXPECT_EQ(HostedScene::ownedTime(*t.s.level), 0u);
    EXPECT_EQ(rt::anim::activeCount(), 0u);
    t.s.h->advance(3000);
    // The spin would have ended within these 3000 ms. A count still at 0 and a single stopSound
    // show that it did not run on.
    EXPECT_EQ(t.d->count1, 0);
    EXPECT_EQ(t.s.countOf("stopSound"), 1);
}

// Mixes stray input with a player who looks at the door's frame and makes the next sensible move.
// Whatever the strays do, the play must still reach its end within 2000 steps, with the same
// counts as an undisturbed one.
TEST(Dryer, RandomInputAtAnyMomentNeverBreaksIt) {
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        Dryer t;
        levels::testing::RandomInput stray(t.s, seed, {"dryer.item1", "dryer.item2", "dryer.item3", "dryer.but",
                                                       "dryer.openDoor", "help_bt.hp"});
        // True for a thing that is found, on stage and visible, so a step does not reach for
        // something the present frame lacks.
        auto has = [&](const std::string& path) {
            auto n = t.s.level->find(path);
            return n && n->onStage() && n->visible();
        };
        // Door frames indexed by `th`, the load in hand. Slot 0 is a filler that matches no frame.
        // Load 2, for example, waits on 7, is loaded on 8, shut on 9, dry on 10 and offered on 11.
        const int waiting[] = {0, 2, 7, 12}, loaded[] = {0, 3, 8, 13}, shut[] = {0, 4, 9, 14}, dry[] = {0, 5, 10, 15},
                  offered[] = {0, 6, 11, 16};
        const char* shutTap[] = {"", "click2", "click6", "click11"};
        const char* openTap[] = {"", "click5", "click10", "click18"};
        for (int step = 0; step < 2000 && t.s.countOf("removefun") == 0; ++step) {
            stray.some();
            int th = t.d->th, d = t.door();
            if (d == 18 && has("next_bt")) t.s.tapAt("next_bt");
            else if (d == 1 && has("dryer.openDoor.click1")) t.s.tapAt("dryer.openDoor.click1");
            else if (d == waiting[th] && t.s.at(num("dryer.item", th))->x() != -233) t.s.tapAt(num("dryer.item", th));
            else if (d == waiting[th] && has(num("dryer.item", th) + "." + num("obj", th)))
                t.dragOnto(num("dryer.item", th) + "." + num("obj", th), num("dryer.openDoor.f", th));
            else if (d == loaded[th]) t.s.tapAt(std::string("dryer.openDoor.") + shutTap[th]);
            else if (d == shut[th] && t.d->currentFrame() == 1) t.s.tapAt("dryer.but");
            else if (d == dry[th] && has(std::string("dryer.openDoor.") + openTap[th]))
                t.s.tapAt(std::string("dryer.openDoor.") + openTap[th]);
            else if (d == offered[th] && has(num("dryer.openDoor.obj", th))) t.dragOnto(num("dryer.openDoor.obj", th), zone(th));
            // The pause comes from the same seeded generator as the strays, so a seed repeats the
            // whole run, timing included.
            t.s.h->advance(stray.any(50, 400));
        }
        t.s.h->advance(1000);
        EXPECT_EQ(t.s.countOf("removefun"), 1);
        EXPECT_EQ(t.s.countOf("incFun"), 2);
        EXPECT_EQ(t.d->count1, 3);
        EXPECT_EQ(t.s.countOf("playSound:spin"), 3);
        EXPECT_FALSE(t.s.shell->lvar);
    }
}

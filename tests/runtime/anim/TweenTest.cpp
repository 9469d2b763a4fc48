/*
 * Drives the tween engine frame by frame and compares node properties, callback counts and engine
 * state with values worked out by hand. The expectations rest on 30 ticks making one second, so a
 * 1 s linear tween is halfway after 15 ticks. A test starts tweens on a node or on a getter and
 * setter pair, advances the clock with ticks(), then looks at both the target and the returned
 * handle. Callbacks write into local counters captured by reference, which lets a test tell a
 * tween that finished from one that was killed, overwritten or lost its target.
 */
#include <memory>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "runtime/core/Value.h"
#include "runtime/display/Container.h"

using namespace rt::anim;

namespace {
// Takes the options by value and replaces just the ease, so other settings passed in survive. With
// it, expected values are a plain proportion of elapsed frames.
TweenOptions linear(TweenOptions o = {}) {
    o.ease = ease::linear;
    return o;
}

// A node with a numeric property of its own, reached only through setProperty/getProperty.
class Wobbler : public rt::Node {
public:
    double wobble = 0;
    // Answers for its own name and hands other names to Node, so inherited properties stay
    // reachable through the same call. The tween engine can thus read a property that Node knows
    // nothing of.
    bool getProperty(std::string_view p, rt::Value& out) const override {
        if (p == "wobble") { out = wobble; return true; }
        return Node::getProperty(p, out);
    }
    bool setProperty(std::string_view p, const rt::Value& v) override {
        if (p == "wobble") { wobble = v.toNumber(); return true; }
        return Node::setProperty(p, v);
    }
};
}  // namespace

using Tweens = AnimTest;

TEST_F(Tweens, LandsExactlyOnEndThenCompletesOnce) {
    auto n = std::make_shared<rt::Node>();
    int updates = 0, completes = 0;
    double xAtComplete = 0;
    TweenOptions o = linear();
    // Counts one call per frame: the 30 frames of the tween give 30, and neither creating it nor
    // the 10 ticks after its end adds one.
    o.onUpdate = [&] { ++updates; };
    o.onComplete = [&] { ++completes; xAtComplete = n->x(); };
    auto t = to(n, 1, {{"x", 100.3}, {"alpha", 0.1}}, o);
    EXPECT_TRUE(t->isActive());
    ticks(15);
    EXPECT_NEAR(n->x(), 50.15, 1e-6);
    EXPECT_NEAR(t->progress(), 0.5, 1e-6);
    ticks(15);
    // Compared exactly, unlike the halfway values: the last update has to leave the requested end
    // value itself. Neither 100.3 nor 0.1 has an exact binary form, so a result with rounding
    // error from interpolation could fail here.
    EXPECT_EQ(n->x(), 100.3);
    EXPECT_EQ(n->alpha(), 0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(xAtComplete, 100.3);  // completion after the last update
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(t->isFinished());
    EXPECT_EQ(t->totalProgress(), 1);
    ticks(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(activeCount(), 0u);
}

TEST_F(Tweens, DefaultEaseIsQuadOut) {
    auto n = std::make_shared<rt::Node>();
    to(n, 1, {{"y", 100}});
    ticks(15);
    // At half time quad-out gives 1 - (1 - 0.5)^2 = 0.75, hence 75 of 100; a linear ease would
    // give 50.
    EXPECT_NEAR(n->y(), 75, 1e-6);
}

TEST_F(Tweens, DelayReadsStartValueWhenItStarts) {
    auto n = std::make_shared<rt::Node>();
    int starts = 0;
    TweenOptions o = linear();
    o.delay = 0.5;
    o.onStart = [&] { ++starts; };
    to(n, 0.3, {{"x", 90}}, o);
    // The 0.5 s delay is 15 frames. After 10 + 4 ticks the tween is still waiting; tick 15 starts
    // it with no time elapsed, so x stays 30. Three ticks later a third of the way from 30 to 90
    // gives 50, and tick 24 (0.5 s + 0.3 s) ends it.
    ticks(10);
    n->setX(30);  // moved during the delay: the tween runs from here
    ticks(4);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(n->x(), 30);
    ticks(1);  // 500 ms
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(n->x(), 30, 1e-6);
    ticks(3);
    EXPECT_NEAR(n->x(), 50, 1e-6);
    ticks(6);  // 800 ms
    EXPECT_EQ(n->x(), 90);
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweens, RepeatYoyoAndRepeatDelayAtKnownFrames) {
    // 0 -> 90 over 0.3 s (9 frames), linear.
    struct Case {
        // A frame on a cycle boundary already belongs to the next cycle: without yoyo or delay,
        // frame 9 reads 0, not 90. A repeatDelay of 0.2 s holds the reached value for 6 frames, so
        // the second cycle begins at frame 15. It then jumps to 0 without yoyo, or runs back from
        // 90 with it.
        bool yoyo;
        int repeat;
        double repeatDelay;
        std::vector<std::pair<int, double>> framesAndX;  // frame count since start, expected x
        int repeats;                                     // onRepeat calls by the end
        double endX;
    } cases[] = {
        {false, 1, 0, {{3, 30}, {9, 0}, {12, 30}, {17, 80}}, 1, 90},
        {true, 2, 0, {{3, 30}, {9, 90}, {12, 60}, {18, 0}, {21, 30}}, 2, 90},
        {true, 1, 0, {{12, 60}, {15, 30}}, 1, 0},  // odd yoyo count ends at the start value
        {false, 1, 0.2, {{9, 90}, {12, 90}, {15, 0}, {18, 30}}, 1, 90},
        {true, 1, 0.2, {{9, 90}, {12, 90}, {15, 90}, {18, 60}}, 1, 0},
    };
    for (auto& c : cases) {
        // The cases share one test body, while the framework sets the fixture up once per test.
        // The explicit call gives each case a fresh setup.
        SetUp();
        auto n = std::make_shared<rt::Node>();
        int repeats = 0, completes = 0;
        TweenOptions o = linear();
        o.repeat = c.repeat;
        o.yoyo = c.yoyo;
        o.repeatDelay = c.repeatDelay;
        o.onRepeat = [&] { ++repeats; };
        o.onComplete = [&] { ++completes; };
        auto t = to(n, 0.3, {{"x", 90}}, o);
        int at = 0;
        for (auto [frame, x] : c.framesAndX) {
            // Table frames are counted from the start of the tween, so just the difference to the
            // last sampled frame is ticked.
            ticks(frame - at);
            at = frame;
            EXPECT_NEAR(n->x(), x, 1e-6) << "yoyo " << c.yoyo << " repeat " << c.repeat << " delay "
                                         << c.repeatDelay << " frame " << frame;
        }
        ticks(40);
        EXPECT_EQ(n->x(), c.endX) << "yoyo " << c.yoyo << " repeat " << c.repeat;
        EXPECT_EQ(repeats, c.repeats);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t->isActive());
    }
}

TEST_F(Tweens, EndlessRunsUntilKilledAndNeverCompletes) {
    auto n = std::make_shared<rt::Node>();
    int completes = 0;
    TweenOptions o = linear();
    o.repeat = -1;
    o.yoyo = true;
    o.onComplete = [&] { ++completes; };
    auto t = to(n, 0.3, {{"x", 90}}, o);
    // Eleven whole cycles of 9 frames are over, so the running cycle has index 11, counted from 0.
    // Odd cycles go from 90 to 0, and 3 of 9 frames in gives 90 - 30 = 60.
    ticks(9 * 11 + 3);  // odd cycle, 3 frames in: running back
    EXPECT_NEAR(n->x(), 60, 1e-6);
    EXPECT_TRUE(t->isActive());
    t->kill();
    ticks(5);
    EXPECT_NEAR(n->x(), 60, 1e-6);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t->isActive());
}

TEST_F(Tweens, OverwriteTakesPropertyAndCancelsOldCompletion) {
    auto n = std::make_shared<rt::Node>();
    int oldDone = 0, newDone = 0;
    TweenOptions a = linear();
    a.onComplete = [&] { ++oldDone; };
    auto first = to(n, 1, {{"x", 100}, {"y", 100}}, a);
    ticks(5);
    TweenOptions b = linear();
    b.onComplete = [&] { ++newDone; };
    auto second = to(n, 0.5, {{"x", -50}}, b);
    // The property changes hands when the second tween is created, before any tick. The first
    // keeps y, and at tick 5 + 25 = 30 it brings y to its end, yet losing x has already cancelled
    // its onComplete.
    EXPECT_EQ(first->properties(), std::vector<std::string>{"y"});
    ticks(25);
    EXPECT_EQ(n->x(), -50);  // the old tween no longer writes x
    EXPECT_EQ(n->y(), 100);  // but still moves y to its end
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
    EXPECT_FALSE(first->isActive());

    // Fully overwritten: killed at once.
    auto third = to(n, 1, {{"alpha", 0}});
    // Takes alpha, the sole property of the third tween. With nothing left to write, that tween is
    // inactive without a tick in between.
    auto fourth = to(n, 1, {{"alpha", 1}, {"x", 0}});
    EXPECT_FALSE(third->isActive());
    EXPECT_TRUE(fourth->isActive());
}

TEST_F(Tweens, KillPauseAndKillTweensOf) {
    auto n = std::make_shared<rt::Node>();
    int done = 0;
    TweenOptions o = linear();
    o.onComplete = [&] { ++done; };
    auto t = to(n, 1, {{"x", 30}}, o);
    ticks(10);
    t->pause();
    // Paused frames do not count towards the duration: x stays at 10 from the first 10 ticks, and
    // after resuming 19 more give 29. A paused tween still counts as active.
    ticks(20);
    EXPECT_NEAR(n->x(), 10, 1e-6);
    EXPECT_TRUE(t->isActive());
    t->resume();
    ticks(19);
    EXPECT_NEAR(n->x(), 29, 1e-6);
    ticks(1);
    EXPECT_EQ(n->x(), 30);
    EXPECT_EQ(done, 1);

    done = 0;
    auto xy = to(n, 1, {{"x", 0}, {"y", 60}}, o);
    bool called = false;
    delayedCall(0.5, [&] { called = true; }, n);
    EXPECT_TRUE(isTweening(n));
    ticks(10);
    // After 10 of 30 frames x has gone from 30 to 20, and it stays there. The named kill leaves y,
    // the tween's onComplete and the delayed call bound to the same node running, in contrast to
    // an overwrite, which cancels the completion.
    killTweensOf(n, {"x"});
    ticks(20);
    EXPECT_NEAR(n->x(), 20, 1e-6);  // x stopped where it was
    EXPECT_EQ(n->y(), 60);
    EXPECT_EQ(done, 1);  // killing by name is not an overwrite
    EXPECT_TRUE(called);

    auto a = to(n, 1, {{"x", 100}}, o);
    auto b = to(n, 1, {{"y", 0}}, o);
    // Would set the flag back to false after 6 frames. That it is still true at the end proves
    // that a kill without names cancels delayed calls of the node as well as its tweens.
    delayedCall(0.2, [&] { called = false; }, n);
    killTweensOf(n);
    ticks(30);
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(b->isActive());
    EXPECT_TRUE(called);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(isTweening(n));
}

TEST_F(Tweens, DestroyedTargetDiesSilentlyAndIsNotKeptAlive) {
    auto n = std::make_shared<Wobbler>();
    std::weak_ptr<rt::Node> w = n;
    int calls = 0;
    TweenOptions o;
    // These callbacks must not capture the node's shared_ptr: a strong reference inside the
    // options would keep the target alive and defeat the expiry check below.
    o.onUpdate = [&] { ++calls; };
    o.onComplete = [&] { ++calls; };
    auto t = to(n, 1, {{"wobble", 5}}, o);
    int ownerCalls = 0;
    auto owner = std::make_shared<int>(0);
    auto v = toValue(owner, "v", {[&] { return 0.0; }, [&](double) { ++ownerCalls; }}, 1, 10);
    bool delayed = false;
    delayedCall(0.5, [&] { delayed = true; }, owner);
    ticks(5);
    EXPECT_GT(n->wobble, 0);  // a subclass property is tweened by name
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ownerCalls, 5);
    // Drops the sole strong references the test holds, so the expired weak pointer shows that the
    // engine keeps none. The 40 ticks that follow outlast the tween and the delayed call, and none
    // of their callbacks run.
    n.reset();
    owner.reset();
    EXPECT_TRUE(w.expired());
    ticks(40);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ownerCalls, 5);
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(v->isActive());
    EXPECT_EQ(activeCount(), 0u);
}

TEST_F(Tweens, NewTweenInsideCompletionRunsFromNextFrame) {
    auto n = std::make_shared<rt::Node>();
    std::vector<std::string> order;
    TweenOptions second = linear();
    second.onComplete = [&] { order.push_back("second"); };
    TweenOptions first = linear();
    first.onComplete = [&] {
        order.push_back("first");
        to(n, 0.5, {{"x", 0}}, second);  // same property, made while the engine runs
        delayedCall(0, [&] { order.push_back("delayed"); });
    };
    to(n, 0.5, {{"x", 100}}, first);
    ticks(15);
    EXPECT_EQ(n->x(), 100);  // the new tween has not moved yet
    // Work created inside a completion callback waits for the next frame, even a delayed call of 0
    // s. One tick later the new tween has done 1 of its 15 frames, which puts x at 100 - 6.67.
    ASSERT_EQ(order, std::vector<std::string>{"first"});
    ticks(1);
    EXPECT_NEAR(n->x(), 100 - 100.0 / 15, 1e-6);
    ticks(14);
    EXPECT_EQ(n->x(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "delayed", "second"}));
}

TEST_F(Tweens, FromAndFromToSetStartAtOnce) {
    auto n = std::make_shared<rt::Node>();
    n->setX(10);
    TweenOptions o = linear();
    o.delay = 1;
    from(n, 1, {{"x", 50}}, o);
    // The start value is written on creation, even with a delay pending, and the former value 10
    // becomes the end. At tick 45 the 30 delay frames are over and half the run is done: halfway
    // between 50 and 10 is 30.
    EXPECT_EQ(n->x(), 50);
    ticks(45);
    EXPECT_NEAR(n->x(), 30, 1e-6);
    ticks(15);
    EXPECT_EQ(n->x(), 10);

    auto m = std::make_shared<rt::Node>();
    fromTo(m, 1, {{"alpha", 0}, {"y", 5}}, {{"alpha", 0.5}}, linear());
    EXPECT_EQ(m->alpha(), 0);
    EXPECT_EQ(m->y(), 5);
    ticks(30);
    EXPECT_EQ(m->alpha(), 0.5);
    EXPECT_EQ(m->y(), 0);  // only a start given: ends on the value it had
}

TEST_F(Tweens, BadInputIsLoggedAndNeverCrashes) {
    auto t = to(nullptr, 1, {{"x", 1}});
    // A refused tween still yields a non-null handle that is inactive, so callers can use the
    // result without a null check.
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(rt::log::contains("null node"));

    auto n = std::make_shared<rt::Node>();
    n->setName("basket");
    // Each bad entry is dropped and logged by itself: an unknown name, a property that is not
    // numeric and a NaN target. The valid x remains, and the negative duration is treated as zero.
    auto u = to(n, -3, {{"bogus", 1}, {"name", 2}, {"y", std::nan("")}, {"x", 7}});
    EXPECT_TRUE(rt::log::contains("'basket' has no numeric property 'bogus'"));
    EXPECT_TRUE(rt::log::contains("'name'"));
    EXPECT_TRUE(rt::log::contains("for 'y'"));
    EXPECT_TRUE(rt::log::contains("duration"));
    EXPECT_EQ(u->properties(), std::vector<std::string>{"x"});
    ticks(1);  // a zero-length tween ends on the next frame
    EXPECT_EQ(n->x(), 7);
    EXPECT_EQ(n->y(), 0);

    auto v = toValue(nullptr, "v", {}, 1, 2);
    EXPECT_FALSE(v->isActive());
    TweenOptions endless;
    endless.repeat = -1;
    auto z = to(n, 0, {{"x", 1}}, endless);  // would loop for ever in one frame: runs once
    ticks(1);
    EXPECT_FALSE(z->isActive());
}

TEST_F(Tweens, SchedulerResetEndsOldTweens) {
    auto n = std::make_shared<rt::Node>();
    int done = 0;
    TweenOptions o;
    o.onComplete = [&] { ++done; };
    auto old = to(n, 1, {{"x", 100}}, o);
    ticks(3);
    double x = n->x();
    rt::scheduler().reset();
    auto m = std::make_shared<rt::Node>();
    auto fresh = to(m, 0.1, {{"y", 1}});  // reinstalls the frame hook after the reset
    // Outlasts the 27 frames the old tween had left. It would have finished by now if the reset
    // had not ended it, but x keeps its value and onComplete stays silent.
    ticks(40);
    EXPECT_FALSE(old->isActive());
    EXPECT_EQ(n->x(), x);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m->y(), 1);
}

/*
 * Drives time by hand with scheduler().tick() and checks when timers, intervals, posted calls,
 * frame hooks and tick listeners run relative to each other. Nothing runs between ticks, so each
 * test sets up callbacks, ticks a known number of times and compares a log or a counter. The log
 * and random number tests at the end change settings shared by the whole process and put them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scheduler.h"

using namespace rt;

// The scheduler is shared by the process, and callbacks here capture locals by reference.
// Resetting on both sides keeps a leftover timer from firing into a finished test.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler().reset(); }
    void TearDown() override { scheduler().reset(); }
};

TEST_F(SchedulerTest, TimersFireInDueOrderTiesInCreationOrder) {
    std::vector<std::string> log;
    setTimeout([&] { log.push_back("b30"); }, 30);
    setTimeout([&] { log.push_back("a10"); }, 10);
    setTimeout([&] { log.push_back("c30"); }, 30);
    EXPECT_TRUE(log.empty());  // never inside the creating call
    // One tick passes both the 10 ms and the 30 ms mark, so all three fire together and the order
    // comes from due time, then from creation.
    scheduler().tick();        // 33.3 ms
    EXPECT_EQ(log, (std::vector<std::string>{"a10", "b30", "c30"}));
}

TEST_F(SchedulerTest, ZeroDelayFiresAtNextTimerPhase) {
    std::vector<std::string> log;
    setTimeout([&] {
        log.push_back("outer");
        // Created while timers are being run, so it waits for the next tick even with no delay. A
        // callback that keeps rescheduling itself at 0 therefore cannot hold up a tick.
        setTimeout([&] { log.push_back("inner"); }, 0);
    }, 0);
    scheduler().tick();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    scheduler().tick();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, IntervalCancelledInsideItsCallback) {
    int n = 0;
    TimerId id = 0;
    // The lambda reads id by reference. It has its value by then because a timer does not fire
    // inside the call that creates it.
    id = setInterval([&] { if (++n == 3) clearTimer(id); }, 10);
    for (int i = 0; i < 10; ++i) scheduler().tick();
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(scheduler().pending(id));
}

TEST_F(SchedulerTest, OwnerGoneCancelsTimer) {
    int n = 0;
    auto owner = std::make_shared<int>(0);
    setTimeout([&] { ++n; }, 10, owner);
    // The third argument of setTimeout is the owner. Dropping its last reference before the timer
    // is due must silence the callback.
    owner.reset();
    scheduler().tick();
    EXPECT_EQ(n, 0);
}

TEST_F(SchedulerTest, TickPhaseOrder) {
    std::vector<std::string> log;
    scheduler().ticker().on("tick", [&](Event&) {
        log.push_back("tick");
        // Added during the tick: first heard next tick.
        static bool once = false;
        // The static flag makes the listener add "late" once. Otherwise every tick would add one
        // more and the second log would not match.
        if (!once) { once = true; scheduler().ticker().on("tick", [&](Event&) { log.push_back("late"); }); }
    });
    scheduler().ticker().on("tickEnd", [&](Event&) { log.push_back("end"); });
    auto hook = scheduler().onFrame([&] { log.push_back("frame"); });
    scheduler().post([&] { log.push_back("posted"); });
    setTimeout([&] { log.push_back("timer"); }, 0);
    scheduler().tick();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "posted", "frame", "tick", "end"}));
    log.clear();
    scheduler().tick();
    // The timer and the posted call were one-shot, so only the hook and the listeners are left.
    // "late" follows "tick" because it was added after it.
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "tick", "late", "end"}));
}

TEST_F(SchedulerTest, TimerRepeatCountAndEvents) {
    auto t = std::make_shared<Timer>(100, 3);
    std::vector<std::string> log;
    t->on(Timer::TIMER, [&](Event&) { log.push_back("t" + std::to_string(t->currentCount())); });
    t->on(Timer::TIMER_COMPLETE, [&](Event&) { log.push_back("done"); });
    t->start();
    // Three firings at 100 ms are done by 300 ms. The remaining 200 ms show that no fourth one
    // comes after "done".
    for (int i = 0; i < 15; ++i) scheduler().tick();  // 500 ms
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "t2", "t3", "done"}));
    EXPECT_FALSE(t->running());

    // The repeat count can grow while running, and a reset starts over.
    log.clear();
    t->reset();
    t->setRepeatCount(1);
    t->start();
    // Raised before the first firing, so completion moves from the first to the second. Nine ticks
    // are 300 ms, enough for both firings at 100 and 200 ms.
    t->setRepeatCount(2);
    for (int i = 0; i < 9; ++i) scheduler().tick();
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "t2", "done"}));

    // Lowering it to the current count stops without completion.
    log.clear();
    t->reset();
    // A count of 0 repeats without end. Four ticks are about 133 ms, so one firing has happened
    // when the limit is set to 1, which the timer has then already reached.
    t->setRepeatCount(0);
    t->start();
    for (int i = 0; i < 4; ++i) scheduler().tick();
    t->setRepeatCount(1);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(log, (std::vector<std::string>{"t1"}));
}

TEST_F(SchedulerTest, DestroyedTimerNeverFires) {
    int n = 0;
    {
        auto t = std::make_shared<Timer>(10, 0);
        t->on(Timer::TIMER, [&](Event&) { ++n; });
        // A started timer is not kept alive by the scheduler, so leaving the block destroys it
        // before its first firing.
        t->start();
    }
    scheduler().tick();
    EXPECT_EQ(n, 0);
}

TEST(Log, MasksSecretsAndKeepsRing) {
    log::setEcho(false);
    log::clear();
    log::addSecret("ABCD-1234-SECRET");
    log::trace("[AdMob] id ABCD-1234-SECRET sent");
    EXPECT_TRUE(log::contains("[AdMob] id *** sent"));
    EXPECT_FALSE(log::contains("ABCD-1234"));
    // With room for two lines the oldest is dropped, so "one" is gone after the third trace.
    log::setCapacity(2);
    log::trace("one");
    log::trace("two");
    log::trace("three");
    EXPECT_EQ(log::recent(), (std::vector<std::string>{"two", "three"}));
    log::setCapacity(4096);
    log::clearSecrets();
    log::setEcho(true);
}

TEST(Random, InjectedSourceAndRange) {
    // Just below 1, the highest draw a proper source gives: 0.999999 times 10 is 9.99999, which is
    // cut to 9, so the bound itself is never returned.
    setRandomSource([] { return 0.999999; });
    EXPECT_EQ(randomInt(10), 9);
    setRandomSource([] { return 1.5; });  // out of range from a broken source
    EXPECT_EQ(rt::random(), 0);
    // A null source puts the built-in generator back, and its draws must lie from 0 up to but not
    // including 1.
    setRandomSource(nullptr);
    for (int i = 0; i < 100; ++i) {
        double r = rt::random();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

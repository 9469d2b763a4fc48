#pragma once
// The virtual clock and the frame loop. Each tick, in order:
//   1. due timers fire (due-time order, ties in creation order); a timer made during this phase
//      waits for the next phase, so a 0 ms delay fires at the next tick;
//   2. events posted to the loop queue are delivered, one at a time;
//   3. the frame hooks run (the stage advances its playing clips);
//   4. "tick" goes to every listener of ticker();
//   5. "tickEnd" goes to every listener of ticker().
// Nothing in the runtime reads the wall clock: the window advances this clock, the harness by hand.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/core/EventDispatcher.h"

namespace rt {

using TimerId = uint64_t;

class Scheduler {
public:
    Scheduler();

    double now() const { return now_; }
    double frameRate() const { return fps_; }
    double frameMs() const { return 1000.0 / fps_; }
    void setFrameRate(double fps);
    uint64_t frameCount() const { return frames_; }

    // One-shot delay; `owner`, when given, cancels the call once the owner is gone.
    TimerId setTimeout(std::function<void()> fn, double ms, std::weak_ptr<const void> owner = {});
    // Repeating interval (a 0 ms interval fires once per tick).
    TimerId setInterval(std::function<void()> fn, double ms, std::weak_ptr<const void> owner = {});
    void clear(TimerId id);
    bool pending(TimerId id) const;

    // Thread-safe: queues a call for phase 2 of the next tick.
    void post(std::function<void()> fn);

    // Hooks run in phase 3, in the order added.
    Connection onFrame(std::function<void()> fn);

    // Dispatches "tick" and "tickEnd" (phases 4 and 5).
    EventDispatcher& ticker() { return *ticker_; }

    // One frame: moves the clock on by one frame and runs all five phases.
    void tick();
    // Moves the clock on by `ms` without running a frame, firing due timers and queued events only.
    void advanceClock(double ms);

    // Drops every timer, queued call and hook and sets the clock back to 0 (between test runs).
    void reset();

private:
    struct Entry {
        TimerId id;
        double due;
        double interval;  // < 0 for one-shot
        uint64_t seq;     // creation order for ties
        uint64_t armedInPhase;
        bool guarded;
        std::weak_ptr<const void> owner;
        std::function<void()> fn;
    };
    TimerId add(std::function<void()> fn, double ms, double interval, std::weak_ptr<const void> owner);
    void runTimers();
    void runPosted();

    double now_ = 0;
    double fps_ = 30;
    uint64_t frames_ = 0;
    TimerId nextId_ = 1;
    uint64_t nextSeq_ = 1;
    uint64_t phase_ = 1;  // number of the timer phase now running or next to run
    std::map<TimerId, Entry> timers_;
    std::mutex postMutex_;
    std::deque<std::function<void()>> posted_;
    std::shared_ptr<EventDispatcher> frameHooks_;
    std::shared_ptr<EventDispatcher> ticker_;
};

// The one scheduler of the process (the loop thread's).
Scheduler& scheduler();

// Convenience wrappers over scheduler().
inline TimerId setTimeout(std::function<void()> fn, double ms, std::weak_ptr<const void> owner = {}) {
    return scheduler().setTimeout(std::move(fn), ms, std::move(owner));
}
inline TimerId setInterval(std::function<void()> fn, double ms, std::weak_ptr<const void> owner = {}) {
    return scheduler().setInterval(std::move(fn), ms, std::move(owner));
}
inline void clearTimer(TimerId id) { scheduler().clear(id); }
inline double now() { return scheduler().now(); }

// A repeating timer object: "timer" after each delay, "timerComplete" after the last of
// repeatCount (0 = endless). Create it with std::make_shared so its callbacks can hold it weakly.
class Timer : public EventDispatcher {
public:
    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";

    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool running() const { return id_ != 0; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }
    // May change while running; a count at or under currentCount stops the timer.
    void setRepeatCount(int n);

private:
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    TimerId id_ = 0;
};

}  // namespace rt

/*
 * Drives a virtual clock in milliseconds: a tick adds one frame, fires the due timers, runs the
 * posted calls and then dispatches the frame events. Timers sit in a map by id, and the next one
 * to fire is looked up afresh after each callback, so callbacks may add or clear timers freely.
 * Only the posted queue is locked; the timers and the clock belong to the loop thread. Timer
 * builds on this as a repeating interval that counts its own firings.
 */
#include "runtime/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"

namespace rt {

Scheduler& scheduler() {
    static Scheduler s;
    return s;
}

Scheduler::Scheduler()
    : frameHooks_(std::make_shared<EventDispatcher>()), ticker_(std::make_shared<EventDispatcher>()) {}

void Scheduler::setFrameRate(double fps) {
    // Written as a negation so that NaN is refused too. A rate of 0 would make frameMs infinite.
    if (!(fps > 0) || !std::isfinite(fps)) {
        log::rt("core", "frame rate must be positive; keeping " + Value::formatNumber(fps_));
        return;
    }
    fps_ = fps;
}

TimerId Scheduler::add(std::function<void()> fn, double ms, double interval, std::weak_ptr<const void> owner) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    Entry e;
    e.id = nextId_++;
    e.due = now_ + ms;
    e.interval = interval;
    e.seq = nextSeq_++;
    e.armedInPhase = phase_;
    e.guarded = !owner.expired();
    e.owner = std::move(owner);
    e.fn = std::move(fn);
    TimerId id = e.id;
    timers_.emplace(id, std::move(e));
    return id;
}

TimerId Scheduler::setTimeout(std::function<void()> fn, double ms, std::weak_ptr<const void> owner) {
    return add(std::move(fn), ms, -1, std::move(owner));
}

TimerId Scheduler::setInterval(std::function<void()> fn, double ms, std::weak_ptr<const void> owner) {
    // Raised to 0 here because add takes a negative interval as the mark of a one-shot timer.
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    return add(std::move(fn), ms, ms, std::move(owner));
}

void Scheduler::clear(TimerId id) { timers_.erase(id); }

bool Scheduler::pending(TimerId id) const { return timers_.count(id) != 0; }

void Scheduler::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

Connection Scheduler::onFrame(std::function<void()> fn) {
    return frameHooks_->on("frame", [fn = std::move(fn)](Event&) { fn(); });
}

void Scheduler::runTimers() {
    // Raised before any callback runs: if this phase is 5, a timer added by a callback is armed in
    // 6 and is passed over until the next phase.
    uint64_t phase = phase_++;
    for (;;) {
        // The earliest due entry armed before this phase.
        const Entry* best = nullptr;
        // A full scan each time, since the callback just run may have changed the map. Equal due
        // times go by the lower seq.
        for (auto& [id, e] : timers_) {
            if (e.armedInPhase > phase || e.due > now_) continue;
            if (!best || e.due < best->due || (e.due == best->due && e.seq < best->seq)) best = &e;
        }
        if (!best) break;
        TimerId id = best->id;
        auto& e = timers_.at(id);
        if (e.guarded && e.owner.expired()) {
            timers_.erase(id);
            continue;
        }
        auto fn = e.fn;  // the entry may be cleared by its own callback
        if (e.interval < 0) {
            timers_.erase(id);
        } else {
            // Counts from the old due time, not from now, so the interval does not drift. At 30
            // frames per second a 10 ms interval fires three times in the first tick, for 10, 20
            // and 30, and 40 waits for the next.
            e.due += e.interval;
            e.seq = nextSeq_++;
            // A zero interval, or one that fell far behind, waits for the next phase.
            if (e.interval <= 0 || e.due <= now_ - 1000 * frameMs()) e.armedInPhase = phase_, e.due = std::max(e.due, now_);
        }
        fn();
    }
}

void Scheduler::runPosted() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Taken out in one swap so the calls run without the mutex. A call that posts another does
        // not deadlock, and the new one waits for the next batch.
        batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::tick() {
    now_ += frameMs();
    ++frames_;
    runTimers();
    runPosted();
    Event frame("frame");
    frameHooks_->dispatchEvent(frame);
    Event t("tick");
    ticker_->dispatchEvent(t);
    Event te("tickEnd");
    ticker_->dispatchEvent(te);
}

void Scheduler::advanceClock(double ms) {
    if (!(ms > 0)) return;
    now_ += ms;
    runTimers();
    runPosted();
}

// The id and seq counters keep counting, so an id held from before the reset cannot clear a newer
// timer. The frame rate is kept as well.
void Scheduler::reset() {
    timers_.clear();
    {
        std::lock_guard lock(postMutex_);
        posted_.clear();
    }
    frameHooks_->removeAllListeners();
    ticker_->removeAllListeners();
    now_ = 0;
    frames_ = 0;
    phase_ = 1;
}

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount < 0 ? 0 : repeatCount) {}

Timer::~Timer() {
    if (id_) scheduler().clear(id_);
}

void Timer::start() {
    if (id_) return;
    // A timer that has used up its count stays stopped until reset or a higher repeat count.
    if (repeat_ > 0 && count_ >= repeat_) return;
    id_ = scheduler().setInterval([this] { fire(); }, delay_, lifeToken());
}

void Timer::stop() {
    if (id_) scheduler().clear(id_);
    id_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = ms;
    // A running timer starts its wait anew with the full new delay; the count is kept.
    if (id_) {
        stop();
        start();
    }
}

void Timer::setRepeatCount(int n) {
    repeat_ = n < 0 ? 0 : n;
    if (repeat_ > 0 && count_ >= repeat_) stop();
}

void Timer::fire() {
    auto keep = weak_from_this().lock();  // a listener may drop the last reference
    ++count_;
    Event t(TIMER);
    dispatchEvent(t);
    if (!running()) return;  // stopped by a listener
    if (repeat_ > 0 && count_ >= repeat_) {
        // Stopped before the event goes out, so a listener sees running() as false and may reset
        // and start the timer again.
        stop();
        Event c(TIMER_COMPLETE);
        dispatchEvent(c);
    }
}

}  // namespace rt

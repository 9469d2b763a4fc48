/*
 * Runs queued steps one at a time. to, wait and call each pass a Step to add, which starts run
 * unless a step is under way or run is already active. run walks on until a tween or delay sets
 * waiting_; its completion returns through stepDone, which calls run again. Finished steps stay in
 * steps_ until kill, so step indexes remain stable.
 */
#include "runtime/anim/Sequence.h"

#include "runtime/display/Node.h"

namespace rt::anim {

SequencePtr Sequence::make(std::weak_ptr<const void> owner) {
    SequencePtr s(new Sequence());
    // A weak_ptr that was never given also reads as expired, so guarded_ records whether there is
    // an owner to watch.
    s->guarded_ = !owner.expired();
    s->owner_ = std::move(owner);
    return s;
}

Sequence& Sequence::to(const std::shared_ptr<Node>& target, double seconds, const Props& props, TweenOptions opts) {
    Step s;
    s.kind = Step::Kind::Tween;
    s.target = target;
    s.hadTarget = target != nullptr;
    s.seconds = seconds;
    s.props = props;
    s.opts = std::move(opts);
    return add(std::move(s));
}

Sequence& Sequence::wait(double seconds) {
    Step s;
    s.kind = Step::Kind::Wait;
    s.seconds = seconds;
    return add(std::move(s));
}

Sequence& Sequence::call(std::function<void()> fn) {
    Step s;
    s.kind = Step::Kind::Call;
    s.fn = std::move(fn);
    return add(std::move(s));
}

Sequence& Sequence::add(Step s) {
    steps_.push_back(std::move(s));
    if (!waiting_ && !running_) run();
    return *this;
}

void Sequence::kill() {
    killed_ = true;
    if (current_) current_->kill();
    current_.reset();
    steps_.clear();
    next_ = 0;
}

bool Sequence::isActive() const {
    if (killed_ || (guarded_ && owner_.expired())) return false;
    // While waiting, the chain is as alive as its current tween: if that was taken over, this is
    // false even with steps left.
    if (waiting_) return current_ && current_->isActive();
    return next_ < steps_.size();
}

void Sequence::run() {
    running_ = true;
    auto keep = shared_from_this();
    while (!killed_ && !waiting_ && next_ < steps_.size()) {
        if (guarded_ && owner_.expired()) {
            killed_ = true;
            break;
        }
        // Advancing before the step runs means stepDone can compare indexes and a re-entrant add
        // finds next_ already past this step.
        size_t index = next_++;
        Step& s = steps_[index];
        if (s.kind == Step::Kind::Call) {
            // The function is copied because it may add steps, which can reallocate steps_, or
            // kill the chain, which clears it; s must not be used after the call.
            auto fn = s.fn;
            if (fn) fn();
            continue;
        }
        // The step's tween holds the chain until it completes or the engine lets go of it.
        auto done = [keep, index] { keep->stepDone(index); };
        if (s.kind == Step::Kind::Wait) {
            waiting_ = true;
            current_ = delayedCall(s.seconds, done);
            continue;
        }
        auto target = s.target.lock();
        if (!target) {
            // The target is gone (or none was given): the step is skipped.
            continue;
        }
        TweenOptions opts = s.opts;
        auto user = std::move(opts.onComplete);
        opts.onComplete = [user, done] {
            if (user) user();
            done();
        };
        waiting_ = true;
        current_ = anim::to(target, s.seconds, s.props, std::move(opts));
        if (!current_->isActive()) {
            // The tween could not start (nothing to animate): go on at once.
            waiting_ = false;
            current_.reset();
        }
    }
    running_ = false;
}

void Sequence::stepDone(size_t index) {
    // The step under way is at next_ - 1, so with next_ at 3 only index 2 counts; a late
    // completion of another step is ignored.
    if (killed_ || index + 1 != next_) return;
    waiting_ = false;
    current_.reset();
    run();
}

}  // namespace rt::anim

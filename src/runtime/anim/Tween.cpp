/*
 * Runs property animations on the scheduler's clock through one Engine, which owns the list of
 * running tweens. The public functions turn a node's numeric properties, or a getter/setter pair,
 * into tracks and pass them to Engine::make(), which takes those properties away from older tweens
 * of the same object and lists the new one. Once per frame Engine::frame() calls update() on
 * active tweens; update() works out cycle and position, apply() writes the values, and callbacks
 * run around that. Killing only sets a flag, and the next frame removes the tween. Because
 * callbacks and setters may make or kill tweens, the code works on copies and tests isActive()
 * again after each such call.
 */
#include "runtime/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/core/Value.h"
#include "runtime/display/Node.h"

namespace rt::anim {

namespace {
// Clock steps are sums of 1000/fps; this absorbs their rounding so a tween of whole frames ends on
// the frame it should.
constexpr double kEpsMs = 1e-6;

std::string nodeLabel(const Node& n) { return n.name().empty() ? std::string("(unnamed)") : "'" + n.name() + "'"; }

// Turns a negative, infinite or NaN time into 0 with a log entry, so the timing arithmetic in
// update() works with finite values that are not negative.
double seconds(double s, std::string_view what) {
    if (std::isfinite(s) && s >= 0) return s;
    log::rt("anim", std::string(what) + " must be a finite number of seconds >= 0, not " + Value::formatNumber(s) +
                        "; using 0");
    return 0;
}
}  // namespace

// The one list of running tweens, advanced by a frame hook.
struct Engine {
    // Kept in order of creation, which is also the order of updates within a frame. Killed and
    // finished tweens stay in it until the next sweep in frame().
    std::vector<TweenPtr> tweens;
    Connection hook;

    static Engine& get() {
        static Engine e;
        return e;
    }
    ~Engine() {
        for (auto& t : tweens) t->release();
    }

    // Moves the list out before releasing anything, because destroying callbacks can run
    // destructors of captured objects, and those then find an empty list instead of one being
    // walked.
    void dropAll() {
        auto old = std::move(tweens);
        tweens.clear();
        for (auto& t : old) {
            t->killed_ = true;
            t->release();
        }
    }

    // Installs the frame hook; a hook gone missing means the scheduler was reset, which ends every
    // tween of the old clock.
    void ensureHook() {
        if (hook.connected()) return;
        dropAll();
        hook = scheduler().onFrame([] { Engine::get().frame(); });
    }

    void frame() {
        // Read once, so all tweens of a frame are placed at the same moment.
        double now = scheduler().now();
        auto snapshot = tweens;  // tweens made during this frame first move on the next
        for (auto& t : snapshot)
            if (t->isActive()) t->update(now);
        std::vector<TweenPtr> done;
        // Stable, so the tweens that stay keep their order. Tweens made during this frame are
        // active and stay too.
        auto keep = std::stable_partition(tweens.begin(), tweens.end(), [](const TweenPtr& t) { return t->isActive(); });
        done.assign(keep, tweens.end());
        // The ended tweens leave the list before release() destroys their callbacks, so whatever
        // those destructors do to the list cannot disturb this loop.
        tweens.erase(keep, tweens.end());
        for (auto& t : done) t->release();
    }

    // The new tween of `key` takes these properties over from every running tween of it.
    // An overwritten tween keeps animating its other properties but never completes.
    void overwrite(const void* key, const std::vector<std::string>& names) {
        for (auto& t : tweens) {
            // A delayed call has no tracks, so without this test the liveTracks() check below
            // would kill it.
            if (t->key_ != key || !t->isActive() || t->delayedCall_) continue;
            for (auto& tr : t->tracks_)
                if (!tr.off && std::find(names.begin(), names.end(), tr.name) != names.end()) {
                    tr.off = true;
                    t->overwritten_ = true;
                }
            if (!t->liveTracks()) t->killed_ = true;
        }
    }

    // Unlike overwrite(), this leaves overwritten_ alone, so a tween that still has other
    // properties runs its onComplete.
    void killProperties(const void* key, const std::vector<std::string>& names) {
        for (auto& t : tweens) {
            if (t->key_ != key || !t->isActive() || t->delayedCall_) continue;
            for (auto& tr : t->tracks_)
                if (std::find(names.begin(), names.end(), tr.name) != names.end()) tr.off = true;
            if (!t->liveTracks()) t->killed_ = true;
        }
    }

    // A handle for refused calls: already killed and not in the list, so callers can use it like
    // any other tween.
    static TweenPtr dead() {
        auto t = std::make_shared<Tween>();
        t->killed_ = true;
        return t;
    }

    // The order matters: the hook is checked first, since that may drop the whole list; older
    // tweens are then overwritten before the new one is listed, so it cannot switch off its own
    // tracks.
    static TweenPtr make(const void* key, std::weak_ptr<const void> life, std::vector<Tween::Track> tracks,
                         double secs, TweenOptions opts, bool delayedCall = false) {
        Engine& e = get();
        e.ensureHook();
        auto t = std::make_shared<Tween>();
        t->key_ = key;
        // Read before `life` is moved away. A null owner gives an expired pointer, and the tween
        // then runs unguarded instead of dying on its first update.
        t->guarded_ = !life.expired();
        t->life_ = std::move(life);
        t->delayedCall_ = delayedCall;
        t->durationMs_ = seconds(secs, "tween duration") * 1000;
        opts.delay = seconds(opts.delay, "tween delay");
        opts.repeatDelay = seconds(opts.repeatDelay, "tween repeatDelay");
        if (opts.repeat < 0) opts.repeat = -1;
        t->repeatDelayMs_ = opts.repeatDelay * 1000;
        // With a period of 0 an endless tween would have no cycle length to divide the elapsed
        // time by and would never reach an end.
        if (opts.repeat < 0 && t->durationMs_ + t->repeatDelayMs_ <= 0) {
            log::rt("anim", "an endless tween needs a duration or repeatDelay above 0; running it once");
            opts.repeat = 0;
        }
        // apply() calls the ease without testing it, so it must be filled in here.
        if (!opts.ease) opts.ease = defaultEase();
        t->opts_ = std::move(opts);
        t->startAt_ = scheduler().now() + t->opts_.delay * 1000;
        if (!delayedCall) {
            std::vector<std::string> names;
            for (auto& tr : tracks) names.push_back(tr.name);
            e.overwrite(key, names);
        }
        t->tracks_ = std::move(tracks);
        // from/fromTo show their start values at once.
        for (auto& tr : t->tracks_)
            if (tr.haveStart) tr.set(tr.start);
        e.tweens.push_back(t);
        return t;
    }
};

// ---- Tween ----

void Tween::kill() { killed_ = true; }

// A paused tween stays active and listed; update() returns at once for it, so even its delay
// stands still.
void Tween::pause() {
    if (!isActive() || paused_) return;
    paused_ = true;
    pausedAt_ = scheduler().now();
}

void Tween::resume() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start forward by the length of the pause. Started at 1000 ms, paused at 1400 and
    // resumed at 2000, it gets a start of 1600, so 400 ms have elapsed both before and after.
    startAt_ += scheduler().now() - pausedAt_;
}

double Tween::totalProgress() const {
    if (finished_) return 1;
    if (opts_.repeat < 0) return 0;
    // The repeat delay counts only between cycles: 1 s with one repeat and a repeatDelay of 0.5 s
    // gives 1000 * 2 + 500 * 1 = 2500 ms, so 1250 ms after the start the result is 0.5.
    double total = durationMs_ * (opts_.repeat + 1) + repeatDelayMs_ * opts_.repeat;
    double t = (paused_ ? pausedAt_ : scheduler().now()) - startAt_;
    // A tween without length has no fraction to compute: 0 during its delay, 1 from then on.
    if (total <= 0) return t >= 0 ? 1 : 0;
    return std::clamp(t / total, 0.0, 1.0);
}

std::vector<std::string> Tween::properties() const {
    std::vector<std::string> r;
    for (auto& tr : tracks_)
        if (!tr.off) r.push_back(tr.name);
    return r;
}

bool Tween::liveTracks() const {
    return std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return !t.off; });
}

// Also breaks reference cycles: a callback that captured the handle of its own tween would
// otherwise keep that tween alive for ever.
void Tween::release() {
    tracks_.clear();
    opts_ = TweenOptions{};
}

void Tween::apply(double p) {
    // The ends bypass the ease, so an ease that does not return exactly 0 and 1 there still lands
    // on the exact values. In between, an eased 0.75 takes a track from 10 to 20 to 17.5; an ease
    // that overshoots passes beyond `end`.
    double eased = p <= 0 ? 0 : p >= 1 ? 1 : opts_.ease(p);
    // Goes by index and reads the size anew each time, since a setter that calls killAll() empties
    // tracks_ during the loop.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        auto& tr = tracks_[i];
        if (tr.off) continue;
        // The ends are set exactly: start + (end - start) * 1 need not be end in floating point.
        double v = eased == 0 ? tr.start : eased == 1 ? tr.end : tr.start + (tr.end - tr.start) * eased;
        auto set = tr.set;  // a setter may change this tween's tracks
        set(v);
        if (killed_) return;
    }
}

void Tween::update(double now) {
    if (paused_) return;
    // Holds the target for the whole update, so a callback that drops the last other reference
    // cannot destroy it while accessors are still to be called.
    std::shared_ptr<const void> keep;
    if (guarded_) {
        keep = life_.lock();
        if (!keep) {  // target gone: die without a word
            killed_ = true;
            return;
        }
    }
    double t = now - startAt_;
    if (t < -kEpsMs) return;
    // Start values are read here and not in make(), so changes made to the object during the delay
    // count.
    if (!started_) {
        started_ = true;
        for (auto& tr : tracks_)
            if (!tr.off && !tr.haveStart) {
                tr.start = tr.get();
                tr.haveStart = true;
            }
        // Each callback is copied before the call, because it may call killAll(), which clears
        // opts_ and would destroy the function while it runs.
        if (auto cb = opts_.onStart) {
            cb();
            if (!isActive()) return;
        }
    }
    const int reps = opts_.repeat;
    const double period = durationMs_ + repeatDelayMs_;
    bool last = false;
    int k = 0;
    double p = 1;
    // The final frame is set by the total time and not by the cycle arithmetic, so a late frame
    // that jumps past the end still gets p = 1 in the last cycle.
    if (reps >= 0 && t >= durationMs_ * (reps + 1) + repeatDelayMs_ * reps - kEpsMs) {
        last = true;
        k = reps;
    } else {
        k = period > 0 ? static_cast<int>(std::floor((t + kEpsMs) / period)) : 0;
        if (reps >= 0) k = std::min(k, reps);
        double local = t - k * period;
        // The clamp holds the end of the cycle during the repeat delay. With 1000 ms and a repeat
        // delay of 500 ms, t = 1200 gives k = 0 and p = 1, and t = 1500 gives k = 1 and p = 0.
        p = durationMs_ > 0 ? std::clamp(local / durationMs_, 0.0, 1.0) : 1;
    }
    progress_ = p;
    // cycle_ starts at 0, so the first cycle does not count as a repeat. A frame that crosses
    // several cycles calls onRepeat once, before the new values are set.
    if (k != cycle_) {
        cycle_ = k;
        if (auto cb = opts_.onRepeat) {
            cb();
            if (!isActive()) return;
        }
    }
    // Cycles count from 0, so the odd ones run backwards. With one yoyo repeat the last frame has
    // k = 1 and p = 1 and applies 0, the start value.
    bool reverse = opts_.yoyo && (k % 2 == 1);
    apply(reverse ? 1 - p : p);
    if (!isActive()) return;
    if (auto cb = opts_.onUpdate) {
        cb();
        if (!isActive()) return;
    }
    if (last) {
        // Set before onComplete, so that inside the callback this tween is no longer active and a
        // new tween of the same property does not overwrite it.
        finished_ = true;
        if (overwritten_) return;
        if (auto cb = opts_.onComplete) cb();
    }
}

// ---- node tweens ----

namespace {
enum class Mode { To, From, FromTo };

// Accessors for one numeric property of a node; the node is alive whenever they are called.
Tween::Track nodeTrack(Node* n, const std::string& name) {
    Tween::Track tr;
    tr.name = name;
    // The accessors hold a raw pointer, so a tween does not extend the life of its node. update()
    // locks life_ before they are used.
    tr.get = [n, name] { return n->getNumber(name); };
    tr.set = [n, name](double v) { n->setProperty(name, Value(v)); };
    return tr;
}

bool numericProperty(const Node& n, const std::string& name, double& current) {
    Value v;
    if (!n.getProperty(name, v) || !v.isNumeric()) {
        log::rt("anim", "node " + nodeLabel(n) + " has no numeric property '" + name + "'; not tweened");
        return false;
    }
    current = v.toNumber();
    return true;
}

bool finiteValue(const Node& n, const std::string& name, double v) {
    if (std::isfinite(v)) return true;
    log::rt("anim", "value " + Value::formatNumber(v) + " for '" + name + "' of node " + nodeLabel(n) +
                        " is not a finite number; not tweened");
    return false;
}

// The result points into `props` and is valid only as long as that is; null means the name is not
// given.
const double* lookup(const Props& props, const std::string& name) {
    const double* r = nullptr;
    for (auto& [k, v] : props)
        if (k == name) r = &v;  // the last one given wins
    return r;
}
}  // namespace

// Builds one track per distinct property name. A property that fails a check is left out and the
// rest are still tweened; if none is left, the tween still runs its time and calls its callbacks.
struct NodeTweens {
    static TweenPtr make(const std::shared_ptr<Node>& target, double secs, const Props& fromProps,
                         const Props& toProps, TweenOptions opts, Mode mode) {
        if (!target) {
            log::rt("anim", "tween of a null node ignored");
            return Engine::dead();
        }
        std::vector<std::string> names;
        auto collect = [&](const Props& ps) {
            for (auto& [k, v] : ps)
                if (std::find(names.begin(), names.end(), k) == names.end()) names.push_back(k);
        };
        if (mode != Mode::To) collect(fromProps);
        if (mode != Mode::From) collect(toProps);
        std::vector<Tween::Track> tracks;
        for (auto& name : names) {
            double current = 0;
            if (!numericProperty(*target, name, current)) continue;
            const double* f = mode == Mode::To ? nullptr : lookup(fromProps, name);
            const double* t = mode == Mode::From ? nullptr : lookup(toProps, name);
            if ((f && !finiteValue(*target, name, *f)) || (t && !finiteValue(*target, name, *t))) continue;
            auto tr = nodeTrack(target.get(), name);
            if (f) {
                tr.start = *f;
                tr.haveStart = true;
            }
            // `current` was read before Engine::make() writes any start value. A `from` of alpha 0
            // on a node at 0.8 therefore runs from 0 to 0.8.
            tr.end = t ? *t : current;
            tracks.push_back(std::move(tr));
        }
        return Engine::make(target.get(), std::weak_ptr<const void>(target), std::move(tracks), secs, std::move(opts));
    }
};

TweenPtr to(const std::shared_ptr<Node>& target, double secs, const Props& props, TweenOptions opts) {
    return NodeTweens::make(target, secs, {}, props, std::move(opts), Mode::To);
}

TweenPtr from(const std::shared_ptr<Node>& target, double secs, const Props& props, TweenOptions opts) {
    return NodeTweens::make(target, secs, props, {}, std::move(opts), Mode::From);
}

TweenPtr fromTo(const std::shared_ptr<Node>& target, double secs, const Props& fromProps, const Props& toProps,
                TweenOptions opts) {
    return NodeTweens::make(target, secs, fromProps, toProps, std::move(opts), Mode::FromTo);
}

// ---- getter/setter tweens ----

namespace {
TweenPtr valueTween(const std::shared_ptr<const void>& owner, std::string_view property, Accessor access,
                    double secs, const double* start, double end, TweenOptions opts) {
    std::string name(property);
    if (!owner || !access.set || (!start && !access.get)) {
        log::rt("anim", "tween of '" + name + "' needs a live owner, a setter and (without a start value) a getter; ignored");
        return Engine::dead();
    }
    if (!std::isfinite(end) || (start && !std::isfinite(*start))) {
        log::rt("anim", "tween of '" + name + "' has a value that is not a finite number; ignored");
        return Engine::dead();
    }
    Tween::Track tr;
    tr.name = name;
    tr.end = end;
    if (start) {
        tr.start = *start;
        tr.haveStart = true;
    }
    tr.get = std::move(access.get);
    tr.set = std::move(access.set);
    std::vector<Tween::Track> tracks;
    tracks.push_back(std::move(tr));
    return Engine::make(owner.get(), owner, std::move(tracks), secs, std::move(opts));
}
}  // namespace

TweenPtr toValue(const std::shared_ptr<const void>& owner, std::string_view property, Accessor access,
                 double secs, double end, TweenOptions opts) {
    return valueTween(owner, property, std::move(access), secs, nullptr, end, std::move(opts));
}

TweenPtr fromToValue(const std::shared_ptr<const void>& owner, std::string_view property, Accessor access,
                     double secs, double start, double end, TweenOptions opts) {
    return valueTween(owner, property, std::move(access), secs, &start, end, std::move(opts));
}

// A tween with no tracks and a duration of 0: its first update after the delay is also its last,
// which runs onComplete.
TweenPtr delayedCall(double secs, std::function<void()> fn, const std::shared_ptr<const void>& owner) {
    TweenOptions opts;
    opts.delay = secs;
    opts.onComplete = std::move(fn);
    return Engine::make(owner.get(), owner, {}, 0, std::move(opts), true);
}

// ---- queries and killing ----

void killTweensOf(const std::shared_ptr<const void>& target) {
    // Delayed calls without an owner have a null key, so a null target would otherwise match all
    // of them.
    if (!target) return;
    for (auto& t : Engine::get().tweens)
        if (t->target() == target.get()) t->kill();
}

void killTweensOf(const std::shared_ptr<const void>& target, const std::vector<std::string>& properties) {
    if (target) Engine::get().killProperties(target.get(), properties);
}

std::vector<TweenPtr> tweensOf(const std::shared_ptr<const void>& target) {
    std::vector<TweenPtr> r;
    if (!target) return r;
    for (auto& t : Engine::get().tweens)
        if (t->target() == target.get() && t->isActive()) r.push_back(t);
    return r;
}

bool isTweening(const std::shared_ptr<const void>& target) { return !tweensOf(target).empty(); }

void killAll() { Engine::get().dropAll(); }

// Counts instead of taking the list's size, since ended tweens stay listed until the next sweep.
size_t activeCount() {
    auto& tw = Engine::get().tweens;
    return static_cast<size_t>(std::count_if(tw.begin(), tw.end(), [](const TweenPtr& t) { return t->isActive(); }));
}

}  // namespace rt::anim

#pragma once
// Property animation on the virtual clock.
//
//   auto t = rt::anim::to(node, 0.5, {{"x", 100}, {"alpha", 0}}, {.ease = rt::anim::ease::backOut});
//
// Properties are read and written through Node::getProperty/setProperty, so any numeric property a
// subclass adds can be tweened by name. For other objects there is a form over a getter/setter pair
// guarded by an owner weak pointer.
//
// Timing: a tween starts `delay` seconds after it is made, then runs `repeat + 1` cycles (repeat -1:
// endless) of `seconds` each, with `repeatDelay` seconds between cycles; with yoyo every second cycle
// runs backwards. All tweens advance once per frame in the scheduler's frame phase, from
// rt::scheduler().now(); a tween made during a frame first moves on the next frame. `to` reads its
// start values when it starts (after the delay); `from` and `fromTo` set their start values at once.
// On the last frame every property lands exactly on its final value (the end value, or the start
// value after an odd number of yoyo repeats); onUpdate runs, then onComplete, once.
//
// Overwrite: a new tween of an object takes over the properties it names from every other tween of
// that object at once. An overwritten tween keeps animating the properties it has left, but its
// onComplete never runs; one left with no property is killed. killTweensOf(target, names) only
// stops those properties (the tween still completes if it has others).
//
// Lifetime: tweens hold their target weakly. A tween whose target is gone dies silently, without
// calling anything. Handles may be dropped: a running tween lives on in the engine until it ends.
// rt::scheduler().reset() ends every tween: the first tween made afterwards drops them all.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/anim/Ease.h"

namespace rt {
class Node;
}

namespace rt::anim {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;
struct Engine;

struct TweenOptions {
    Ease ease = {};            // empty: quadratic ease-out
    double delay = 0;          // seconds before the first cycle
    int repeat = 0;            // extra cycles; -1 repeats for ever
    bool yoyo = false;         // every second cycle runs from end back to start
    double repeatDelay = 0;    // seconds between cycles
    std::function<void()> onStart = {};     // first frame after the delay, before the first update
    std::function<void()> onUpdate = {};    // after every frame's values are set
    std::function<void()> onRepeat = {};    // each time a new cycle begins
    std::function<void()> onComplete = {};  // once, after the last update
};

// Property name and value, as in {{"x", 100}, {"alpha", 0}}.
using Props = std::vector<std::pair<std::string, double>>;

class Tween {
public:
    // Stops the tween where it is; no further callback runs.
    void kill();
    // True from creation until it completes or is killed (paused and delayed tweens are active).
    bool isActive() const { return !killed_ && !finished_; }
    bool isFinished() const { return finished_; }
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // Progress of the current cycle (0..1, before easing) and of all cycles together (0 for an
    // endless tween). Both stay at 0 during the delay.
    double progress() const { return progress_; }
    double totalProgress() const;
    int cycle() const { return cycle_; }
    double duration() const { return durationMs_ / 1000.0; }

    // Names of the properties it still animates.
    std::vector<std::string> properties() const;
    // The object whose properties it animates (for identity only; never dereferenced).
    const void* target() const { return key_; }

    // One animated value (internal to the engine; public so its helpers can build tracks).
    struct Track {
        std::string name;
        double start = 0, end = 0;
        bool haveStart = false;            // false: read through get() when the tween starts
        bool off = false;                  // taken over by another tween or killed by name
        std::function<double()> get;       // called only while the target is alive
        std::function<void(double)> set;
    };

private:
    friend struct Engine;
    void update(double now);
    void apply(double p);  // p: forward position 0..1 before easing
    bool liveTracks() const;
    void release();        // drops callbacks and accessors once the engine lets go of it

    const void* key_ = nullptr;
    std::weak_ptr<const void> life_;
    bool guarded_ = false;
    bool delayedCall_ = false;
    std::vector<Track> tracks_;
    TweenOptions opts_;
    double durationMs_ = 0;
    double repeatDelayMs_ = 0;
    double startAt_ = 0;      // clock time when the first cycle begins
    double pausedAt_ = 0;
    bool paused_ = false, killed_ = false, finished_ = false, started_ = false, overwritten_ = false;
    int cycle_ = 0;
    double progress_ = 0;
};

// Tweens of a display node. A null node, a property the node does not have or that is not a number,
// and an end value that is not finite are logged ("[rt.anim] ...") and skipped; such a call still
// returns a (possibly inactive) tween, never null.
TweenPtr to(const std::shared_ptr<Node>& target, double seconds, const Props& to, TweenOptions opts = {});
TweenPtr from(const std::shared_ptr<Node>& target, double seconds, const Props& from, TweenOptions opts = {});
TweenPtr fromTo(const std::shared_ptr<Node>& target, double seconds, const Props& from, const Props& to,
                TweenOptions opts = {});

// A value of any object through a getter/setter pair. `owner` guards every call: once it expires the
// tween dies without calling get or set. `property` names the value for overwriting and killing.
struct Accessor {
    std::function<double()> get;
    std::function<void(double)> set;
};
TweenPtr toValue(const std::shared_ptr<const void>& owner, std::string_view property, Accessor access,
                 double seconds, double end, TweenOptions opts = {});
TweenPtr fromToValue(const std::shared_ptr<const void>& owner, std::string_view property, Accessor access,
                     double seconds, double start, double end, TweenOptions opts = {});

// Calls `fn` after `seconds` on the virtual clock (frame phase), unless `owner` (when given) is gone
// by then. killTweensOf(owner) cancels it.
TweenPtr delayedCall(double seconds, std::function<void()> fn, const std::shared_ptr<const void>& owner = {});

// Kills every tween and delayed call of the object, or only the named properties of its tweens.
void killTweensOf(const std::shared_ptr<const void>& target);
void killTweensOf(const std::shared_ptr<const void>& target, const std::vector<std::string>& properties);
bool isTweening(const std::shared_ptr<const void>& target);
// Active tweens of the object.
std::vector<TweenPtr> tweensOf(const std::shared_ptr<const void>& target);
// Kills every tween and delayed call.
void killAll();
// Number of active tweens and delayed calls (for tests and tools).
size_t activeCount();

}  // namespace rt::anim

#pragma once
// A chain of animation steps that run one after another:
//
//   node.sequence()->to(icon, 1.0, {{"scaleX", 1}}).call([] { ... }).wait(0.5).to(cap, 2.0, {{"alpha", 1}});
//
// The chain starts at once with its first step; a `call` step runs its function and goes straight on,
// a `to` step waits for its tween to complete, `wait` waits on the same clock as tweens. Steps added
// after the chain has run out start at once. A step's tween that another tween takes over (the
// overwrite rule) never completes, so the chain ends there. `kill` stops it where it is. Make chains
// through Node::sequence, which ties them to the node's own time.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/anim/Tween.h"

namespace rt::anim {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public std::enable_shared_from_this<Sequence> {
public:
    // `owner`, when given, guards every step: once it expires nothing more runs.
    static SequencePtr make(std::weak_ptr<const void> owner = {});

    Sequence& to(const std::shared_ptr<Node>& target, double seconds, const Props& props, TweenOptions opts = {});
    Sequence& wait(double seconds);
    Sequence& call(std::function<void()> fn);

    void kill();
    // True while a step runs or waits to run.
    bool isActive() const;

private:
    struct Step {
        enum class Kind { Tween, Wait, Call } kind = Kind::Call;
        std::weak_ptr<Node> target;
        bool hadTarget = false;
        double seconds = 0;
        Props props;
        TweenOptions opts;
        std::function<void()> fn;
    };
    Sequence() = default;
    Sequence& add(Step s);
    void run();
    void stepDone(size_t index);

    std::vector<Step> steps_;
    size_t next_ = 0;          // index of the next step to start
    bool waiting_ = false;     // a tween or wait step is under way
    bool killed_ = false;
    bool running_ = false;     // inside run(), so re-entrant adds only append
    bool guarded_ = false;
    std::weak_ptr<const void> owner_;
    TweenPtr current_;
};

}  // namespace rt::anim

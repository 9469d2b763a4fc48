#pragma once
// The in-play level map (placed on the play frame as `screen_mc`). Frame 1 holds the six entry
// icons levl1, levl3, levl6, levl7, levl8, levl9 (frame 1 locked, frame 2 unlocked look) and their
// captions tx1..tx6; frame 2 holds none and sends the clip back to frame 1, so every pass through
// frame 2 rebuilds the icons in their drawn state and frame 1 prepares them anew.
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/Link.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Clip.h"

namespace shell {

class asertexh_238 : public rt::Clip {
public:
    asertexh_238();
    ~asertexh_238() override;

    // Horizontal scales of levl1, levl3, levl6, levl7, levl8, levl9 as drawn (read by frame 1).
    double k1 = 1, k2 = 1, k3 = 1, k4 = 1, k5 = 1, k6 = 1;

    // The reveal: captions fade in while their icons widen back, one after another; then the
    // parent's stopPanel is hidden and the unlocked icons pulse.
    void twfun();

    // Every instance name the class uses in its art, and its two frame scripts.
    static rt::art::Contract<asertexh_238> contract();

private:
    void frame1();
    void frame2();
    rt::anim::SequencePtr reveal_;
    rt::TimerId revealDelay_ = 0;
};

}  // namespace shell

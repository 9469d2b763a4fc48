#pragma once
// The washing machine's help animation, which is the scene's help panel `anipanel` itself: a hand
// loads a small machine, pours the detergent and presses start; at frame 73 it stops and calls the
// scene's `helpaniadd`, each time it gets there.
#include "levels/common/TutorialClip.h"

namespace levels::level3 {

class tgfdcyhgtyijk_536 : public common::TutorialClip {
public:
    tgfdcyhgtyijk_536() : TutorialClip("helpaniadd") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"but", "click1", "click2", "green", "hand_mc", "liquid", "obj1", "obj2", "obj3", "pi", "pi2",
                      "red", "sh", "sh1"};
        return c;
    }
};

}  // namespace levels::level3

#pragma once
// The ironing scene's help animation, the child `ani` of the shell's help panel: a small copy of
// the scene in which a hand takes a garment to the board, irons it and folds it. It stops on frame
// 1 and, on its frame 67, calls `addevent` of the scene the shell runs (nothing when none runs).
#include "levels/common/TutorialClip.h"

namespace levels::level6 {

class dfdcopy9_210 : public common::TutorialClip {
public:
    dfdcopy9_210() : TutorialClip("addevent") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"di1", "hand_mc", "ironbox", "pa3", "place"};
        return c;
    }
};

}  // namespace levels::level6

#pragma once
// The catching scene's help animation: a hand drags a basket under a falling garment; on its
// frame 30 it stops and calls the scene's `addevent`.
#include "levels/common/TutorialClip.h"

namespace levels::level2 {

class gfgbf_389 : public common::TutorialClip {
public:
    gfgbf_389() : TutorialClip("addevent") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"hand_mc"};
        return c;
    }
};

}  // namespace levels::level2

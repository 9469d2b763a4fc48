#pragma once
// The gathering scene's help animation: a hand carries a garment into the laundry box; on its
// frame 30 it stops and calls the scene's `addevent`.
#include "levels/common/TutorialClip.h"

namespace levels::level1 {

class zgtfcgujhhk_289 : public common::TutorialClip {
public:
    zgtfcgujhhk_289() : TutorialClip("addevent") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"hand_mc"};
        return c;
    }
};

}  // namespace levels::level1

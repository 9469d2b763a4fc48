#pragma once
// The sorting scene's help animation: a hand carries a piece into the basket of its colour; on its
// frame 42 it stops and calls the scene's `addevent`.
#include "levels/common/TutorialClip.h"

namespace levels::level5 {

class srfgsxg_911 : public common::TutorialClip {
public:
    srfgsxg_911() : TutorialClip("addevent") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"hand_mc"};
        return c;
    }
};

}  // namespace levels::level5

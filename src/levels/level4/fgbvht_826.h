#pragma once
// The drying line's help animation: a hand takes a wet garment and hangs it on a small line; on its
// frame 36 it stops and calls the scene's `addevent`.
#include "levels/common/TutorialClip.h"

namespace levels::level4 {

class fgbvht_826 : public common::TutorialClip {
public:
    fgbvht_826() : TutorialClip("addevent") {}
    static rt::art::Contract<TutorialClip> contract() {
        auto c = TutorialClip::contract();
        c.children = {"item1", "item2", "item3", "item4", "item5", "toyhit", "di1", "dis1", "hand_mc"};
        return c;
    }
};

}  // namespace levels::level4

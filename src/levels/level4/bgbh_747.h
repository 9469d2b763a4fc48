#pragma once
// The drying line's sun: rests on frame 1; the scene plays it when all the laundry is out; on its
// frame 24 it stops and calls the scene's `AnimationFun`, which starts the wind.
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level4 {

class bgbh_747 : public common::SceneClip {
public:
    static rt::art::Contract<bgbh_747> contract() {
        return {.children = {"disc"},
                .scripts = {{1, [](bgbh_747& s) { s.stop(); }},
                            {24, [](bgbh_747& s) {
                                 s.stop();
                                 s.callScene("AnimationFun");
                             }}}};
    }
};

}  // namespace levels::level4

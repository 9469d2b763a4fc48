#pragma once
// Tool 3's start-up animation (`item3.ob`): rests on frame 1; played from frame 2 it stops on
// frame 15 and hands the working form `obj` to the pointer (`autohandfun`).
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level8 {

class cxgg_1314 : public common::SceneClip {
public:
    static rt::art::Contract<cxgg_1314> contract() {
        return {.scripts = {{1, [](cxgg_1314& c) { c.stop(); }},
                            {15, [](cxgg_1314& c) {
                                 c.stop();
                                 c.callScene("autohandfun");
                             }}}};
    }
};

}  // namespace levels::level8

#pragma once
// The cream pot of the care scene: waits on frame 1 (marker hidden); played from frame 2 when the
// tool is dipped, it stops on frame 10 and hands the loaded tool back (`autovisiblefun1`).
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level7 {

class cxhhgg_1254 : public common::SceneClip {
public:
    static rt::art::Contract<cxhhgg_1254> contract() {
        return {.children = {"target1"},
                .scripts = {{1,
                             [](cxhhgg_1254& p) {
                                 p.stop();
                                 p.hideChild("target1");
                             }},
                            {10, [](cxhhgg_1254& p) {
                                 p.stop();
                                 p.callScene("autovisiblefun1");
                             }}}};
    }
};

}  // namespace levels::level7

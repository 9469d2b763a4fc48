#pragma once
// The ten-frame effect on tool 3's working form (`obj.ob`): rests on frame 1; played from frame 2 it
// sounds "dsound" on frame 3 and comes back to frame 1 on frame 10.
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level8 {

class Symbol32_1328 : public common::SceneClip {
public:
    static rt::art::Contract<Symbol32_1328> contract() {
        return {.scripts = {{1, [](Symbol32_1328& c) { c.stop(); }},
                            {3, [](Symbol32_1328& c) { c.playSound("dsound"); }},
                            {10, [](Symbol32_1328& c) { c.goTo(1); }}}};
    }
};

}  // namespace levels::level8

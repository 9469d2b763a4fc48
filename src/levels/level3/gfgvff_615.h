#pragma once
// The washing machine (`washing` of the scene): frame 1 at rest, frames 4 to 6 the drum turning in a
// wash. Children: the door and drum `openDoor`, the detergent drawer `liquid`, the start button `but`
// (frame 2 after the second start) and the lights `green` (frame 2 once a wash has started) and `red`.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level3 {

class gfgvff_615 : public rt::Clip {
public:
    static rt::art::Contract<gfgvff_615> contract() {
        return {.children = {"but", "green", "liquid", "openDoor", "red"},
                .scripts = {{1, [](gfgvff_615& c) { c.stop(); }}}};
    }
};

}  // namespace levels::level3

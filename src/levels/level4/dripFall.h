#pragma once
// The fall of one drip (the child `dd` of a `drops` clip): rests on frame 1; the scene plays it from
// frame 2. On its last frame it stops and takes its drip out of the container it was added to, so
// drips do not pile up in the shell's level container while the laundry hangs.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level4 {

class dripFall : public rt::Clip {
public:
    static rt::art::Contract<dripFall> contract() {
        return {.scripts = {{1, [](dripFall& d) { d.stop(); }},
                            {rt::art::FrameAt::last(), [](dripFall& d) {
                                 d.stop();
                                 if (auto* drip = d.parent()) drip->removeFromParent();
                             }}}};
    }
};

}  // namespace levels::level4

#pragma once
// The machine's front as the zoom panel shows it (`washing` of `panel`): the zoomed detergent drawer
// `liquid`, the zoomed start button `but` and the light `red`. Rests on frame 1.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level3 {

class ed6y5r_617 : public rt::Clip {
public:
    static rt::art::Contract<ed6y5r_617> contract() {
        return {.children = {"but", "liquid", "red"}, .scripts = {{1, [](ed6y5r_617& c) { c.stop(); }}}};
    }
};

}  // namespace levels::level3

#pragma once
// A small machine front with a tap area and a light of its own, drawn in the help animation; no code
// reaches its children. Rests on frame 1.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level3 {

class qrs3e6y_419 : public rt::Clip {
public:
    static rt::art::Contract<qrs3e6y_419> contract() {
        return {.children = {"but", "click1", "green", "liquid", "red"},
                .scripts = {{1, [](qrs3e6y_419& c) { c.stop(); }}}};
    }
};

}  // namespace levels::level3

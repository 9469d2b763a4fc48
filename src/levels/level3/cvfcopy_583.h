#pragma once
// Detergent drawer `cvfcopy_583`: a silent drawer drawn with a hand of its own (art only).
#include "levels/level3/DetergentDrawer.h"

namespace levels::level3 {

class cvfcopy_583 : public DetergentDrawer {
public:
    cvfcopy_583() : DetergentDrawer({.sounding = false, .tapSound = false}) {}
    static rt::art::Contract<DetergentDrawer> contract() {
        auto c = DetergentDrawer::contract();
        c.children = {"click4", "click8", "click13", "l1", "l2", "l3", "hand_mc"};
        return c;
    }
};

}  // namespace levels::level3

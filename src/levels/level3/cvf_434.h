#pragma once
// Detergent drawer `cvf_434`: a silent drawer (steps through the pours and calls repeatLiquid only).
#include "levels/level3/DetergentDrawer.h"

namespace levels::level3 {

class cvf_434 : public DetergentDrawer {
public:
    cvf_434() : DetergentDrawer({.sounding = false, .tapSound = false}) {}
};

}  // namespace levels::level3

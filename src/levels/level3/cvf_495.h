#pragma once
// Detergent drawer `cvf_495`: a sounding drawer (the pour sound, the hint hand and butFun).
#include "levels/level3/DetergentDrawer.h"

namespace levels::level3 {

class cvf_495 : public DetergentDrawer {
public:
    cvf_495() : DetergentDrawer({.sounding = true, .tapSound = false}) {}
};

}  // namespace levels::level3

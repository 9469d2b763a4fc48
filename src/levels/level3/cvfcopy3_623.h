#pragma once
// Detergent drawer `cvfcopy3_623`: a sounding drawer that also plays "buttonSnd" on its shutting taps.
#include "levels/level3/DetergentDrawer.h"

namespace levels::level3 {

class cvfcopy3_623 : public DetergentDrawer {
public:
    cvfcopy3_623() : DetergentDrawer({.sounding = true, .tapSound = true}) {}
};

}  // namespace levels::level3

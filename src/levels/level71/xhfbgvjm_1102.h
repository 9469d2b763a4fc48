#pragma once
// A pattern clip of the six-category finale's panel (its art differs from the other five).
#include "levels/level71/PatternClip.h"

namespace levels::level71 {

class xhfbgvjm_1102 : public PatternClip {};

}  // namespace levels::level71

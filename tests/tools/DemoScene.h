#pragma once
// A small scene drawn in code, for tests of the tools that need a stable stage.
#include <memory>

#include "runtime/display/Clip.h"

namespace washday {

// The scene: a sky, a washing line with three garments swinging, a sun button that counts taps
// (its caption "tapCount"), and the title text "title".
std::shared_ptr<rt::Clip> makeDemoScene();

}  // namespace washday

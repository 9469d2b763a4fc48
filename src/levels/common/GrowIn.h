#pragma once
// Pieces that grow in one after another (the baskets of the washing machine and of the dryer).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/display/Node.h"

namespace levels::common {

// Sets each piece to scale 0 and grows it back to the scale it had, one after another, each in
// `eachSecs`, starting after `delaySecs`; `then` runs once the last has grown. The chain is the
// owner's time. Returns the scales the pieces had (x, y, in order; 1 for a missing piece).
std::vector<std::pair<double, double>> growInTurn(rt::Node& owner, const std::vector<std::shared_ptr<rt::Node>>& pieces,
                                                  double delaySecs, double eachSecs, std::function<void()> then);

}  // namespace levels::common

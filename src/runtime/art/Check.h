#pragma once
// Checks used by the game's tests: that a symbol's art holds the children a class needs.
#include <string>
#include <vector>

namespace rt::art {

// The instance names in `required` that no frame of `symbol` places. A dotted name
// ("loadbar.bar") is followed through nested symbols: "bar" must be placed inside the symbol of
// some "loadbar" placement. Every name is missing when the symbol does not exist.
std::vector<std::string> checkRequiredChildren(const std::string& symbol, const std::vector<std::string>& required);

}  // namespace rt::art

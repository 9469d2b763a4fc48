#pragma once
// A guard for JSON text read from files: copying, printing or comparing a parsed document recurses
// once per level of nesting, so text nested far deeper than any real document could overflow the
// stack. Readers refuse such text before they parse it.
#include <string>
#include <string_view>

namespace rt {

inline constexpr int kMaxJsonDepth = 256;

// Empty when the arrays and objects of `text` nest at most kMaxJsonDepth deep; otherwise
// "nested deeper than 256 levels at byte N" (N counts from 1). Brackets inside strings do not count.
std::string jsonDepthError(std::string_view text);

}  // namespace rt

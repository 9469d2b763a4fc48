#include <gtest/gtest.h>

#include <string>

#include "runtime/core/JsonDepth.h"

namespace {
std::string nested(int levels, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < levels; ++i) s += i % 2 ? "[" : "{\"k\":";
    s += inner;
    for (int i = levels - 1; i >= 0; --i) s += i % 2 ? "]" : "}";
    return s;
}
}  // namespace

TEST(JsonDepth, DeepNestingIsRefusedWithItsPlaceAndStringsDoNotCount) {
    EXPECT_EQ(rt::jsonDepthError(""), "");
    EXPECT_EQ(rt::jsonDepthError(nested(rt::kMaxJsonDepth)), "");
    EXPECT_EQ(rt::jsonDepthError(nested(rt::kMaxJsonDepth + 1)), "nested deeper than 256 levels at byte 769");
    EXPECT_NE(rt::jsonDepthError(std::string(100000, '[')), "");
    // Brackets in strings, escaped quotes included, are text.
    const std::string brackets = "\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"";
    EXPECT_EQ(rt::jsonDepthError(nested(10, brackets)), "");
    // Closing brackets never take the count below zero, so they cannot hide later nesting.
    EXPECT_NE(rt::jsonDepthError(std::string(50, ']') + std::string(300, '[')), "");
}

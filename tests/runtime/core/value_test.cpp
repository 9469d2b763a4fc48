/*
 * Pins down how Value converts between numbers, texts and truth values, and when two values are
 * equal. Most cases sit at the edges: NaN, infinity, negative zero, empty text and numbers beyond
 * 32 bits. The conversions lean on each other, as toInt32 on a text accepts the hexadecimal form
 * that parseNumber reads, and toText must give back a text that parseNumber turns into the same
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Value.h"

using rt::Value;

TEST(Value, Truthiness) {
    struct Case { Value v; bool t; };
    const Case cases[] = {
        {Value(), false}, {Value(false), false}, {Value(true), true}, {Value(0), false},
        {Value(3), true}, {Value(0.0), false}, {Value(std::nan("")), false}, {Value(-0.5), true},
        {Value(""), false}, {Value("0"), true}, {Value("false"), true},
    };
    // Any text that is not empty counts as true, even "0" and "false". Among numbers, only zero
    // and NaN are false.
    for (auto& c : cases) EXPECT_EQ(c.v.truthy(), c.t) << c.v.toText();
}

TEST(Value, ToInt32TruncatesAndWraps) {
    struct Case { double in; int32_t out; };
    const double inf = std::numeric_limits<double>::infinity();
    // Out of range values wrap modulo 2^32: 4294967301 leaves 5, and 2147483648 becomes the lowest
    // int, written as a subtraction because its digits alone do not fit an int. NaN and the
    // infinities give 0.
    const Case cases[] = {
        {1.9, 1}, {-1.9, -1}, {2147483647.0, 2147483647}, {2147483648.0, -2147483647 - 1},
        {4294967296.0 + 5, 5}, {-4294967296.0 - 5, -5}, {std::nan(""), 0}, {inf, 0}, {-inf, 0},
    };
    for (auto& c : cases) EXPECT_EQ(Value(c.in).toInt32(), c.out) << c.in;
    EXPECT_EQ(Value("0x10").toInt32(), 16);
    EXPECT_EQ(Value("abc").toInt32(), 0);
}

TEST(Value, TextToNumber) {
    EXPECT_EQ(Value::parseNumber("42"), 42);
    EXPECT_EQ(Value::parseNumber("  -3.5 "), -3.5);
    EXPECT_EQ(Value::parseNumber("0xFF"), 255);
    EXPECT_EQ(Value::parseNumber("0x1a"), 26);
    EXPECT_EQ(Value::parseNumber("1e3"), 1000);
    EXPECT_EQ(Value::parseNumber(""), 0);
    EXPECT_EQ(Value::parseNumber(".5"), 0.5);
    for (const char* bad : {"abc", "12px", "0x", "0xG1", "1e", "--1", ".", "1.2.3"})
        EXPECT_TRUE(std::isnan(Value::parseNumber(bad))) << bad;
}

TEST(Value, NumberToShortestText) {
    EXPECT_EQ(Value(0.1).toText(), "0.1");
    EXPECT_EQ(Value(1.0 / 3).toText(), "0.3333333333333333");
    EXPECT_EQ(Value(5.0).toText(), "5");
    EXPECT_EQ(Value(-0.0).toText(), "0");
    EXPECT_EQ(Value(std::nan("")).toText(), "NaN");
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).toText(), "Infinity");
    EXPECT_EQ(Value(7).toText(), "7");
    EXPECT_EQ(Value().toText(), "null");
    EXPECT_EQ(Value(true).toText(), "true");
    // The sum is not exactly 0.3, so a text shortened too far would read back as a different
    // number.
    EXPECT_EQ(Value::parseNumber(Value(0.1 + 0.2).toText()), 0.1 + 0.2);
}

TEST(Value, Equality) {
    EXPECT_EQ(Value(1), Value(1.0));
    // Integer and floating values compare by amount, but a text is never converted for the
    // comparison.
    EXPECT_FALSE(Value(1) == Value("1"));
    EXPECT_EQ(Value("a"), Value("a"));
    EXPECT_EQ(Value(), Value());
}

/*
 * Runs tables of texts through the two strict number parsers and compares each result with an
 * optional that is empty where the text must be refused. A text passes only if all of it is a
 * plain number within the given range; the last checks cover the phrases that describe such a
 * range to a user.
 */
#include <gtest/gtest.h>

#include <optional>

#include "runtime/core/StrictNumber.h"

TEST(StrictNumber, WholeNumbersAreTheWholeTextAndInRange) {
    struct Case { const char* text; std::optional<long long> out; };
    const Case cases[] = {
        {"0", 0}, {"42", 42}, {"+3", 3}, {"-7", -7}, {"007", 7}, {"100", 100},
        {"101", std::nullopt},          // above the range
        {"-8", std::nullopt},           // below it
        {"4294967696", std::nullopt},   // would wrap to a small count in 32 bits
        {"99999999999999999999", std::nullopt},  // past 64 bits
        {"5abc", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt}, {"1.0", std::nullopt},
        {" 7", std::nullopt}, {"7 ", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
        {"+-1", std::nullopt}, {"--1", std::nullopt},
    };
    // Both ends of the range count as inside: "-7" and "100" pass, while "-8" and "101" do not.
    for (auto& c : cases) EXPECT_EQ(rt::parseWhole(c.text, -7, 100), c.out) << '"' << c.text << '"';
}

TEST(StrictNumber, DecimalsHaveNoExponentAndStayInRange) {
    struct Case { const char* text; std::optional<double> out; };
    const Case cases[] = {
        {"12", 12}, {"-0.5", -0.5}, {"2.25", 2.25}, {"+1.5", 1.5}, {".5", 0.5}, {"5.", 5}, {"-0", 0},
        {"1e308", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"0x1p3", std::nullopt}, {"1.2.3", std::nullopt}, {".", std::nullopt}, {"1000.5", std::nullopt},
        {"-1000.5", std::nullopt}, {"3,5", std::nullopt}, {"", std::nullopt},
    };
    // "1e3" would be exactly 1000 and so in range. It is refused for its exponent, not for its
    // size.
    for (auto& c : cases) EXPECT_EQ(rt::parseDecimal(c.text, -1000, 1000), c.out) << '"' << c.text << '"';
    EXPECT_EQ(rt::wholeRange(1, 10000), "a whole number from 1 to 10000");
    EXPECT_EQ(rt::decimalRange(-100000, 3600000), "a number from -100000 to 3600000");
}

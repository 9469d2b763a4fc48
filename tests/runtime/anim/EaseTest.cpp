/*
 * Checks the easing curves as plain functions, with no clock or tween involved. Every family and
 * kind is looked up by name and held to its end points, single curves are compared with worked
 * values, and the lookup is tried with aliases and with names it must refuse. For a bad name
 * easeByName gives an empty Ease and an error text, while easeOrDefault logs the name and returns
 * the default curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/anim/Ease.h"
#include "runtime/core/Log.h"

using namespace rt::anim;

TEST(Ease, EveryNamedCurveStartsAtZeroAndEndsAtOne) {
    const char* families[] = {"Quad", "Regular", "Cubic", "Quart", "Quint", "Strong", "Sine",
                              "Expo", "Circ", "Back", "Elastic", "Bounce", "Linear", "None"};
    const char* kinds[] = {"easeIn", "easeOut", "easeInOut"};
    for (auto* f : families)
        for (auto* k : kinds) {
            std::string name = std::string(f) + "." + k;
            Ease e = easeByName(name);
            ASSERT_TRUE(e) << name;
            // The ends are compared exactly because a tween has to land on its target. The plain
            // exponential formula would miss, starting at 2^-10 instead of 0.
            EXPECT_EQ(e(0), 0.0) << name;
            EXPECT_EQ(e(1), 1.0) << name;
            // Outside 0..1 the input is clamped, NaN reads as 0.
            EXPECT_EQ(e(-0.5), 0.0) << name;
            EXPECT_EQ(e(1.5), 1.0) << name;
            EXPECT_EQ(e(std::nan("")), 0.0) << name;
            for (double t = 0.05; t < 1; t += 0.05) EXPECT_TRUE(std::isfinite(e(t))) << name << " at " << t;
        }
}

TEST(Ease, KnownMidValues) {
    struct Case {
        const char* what;
        double (*f)(double);
        double t, expected;
    } cases[] = {
        {"linear", ease::linear, 0.3, 0.3},
        {"quadIn", ease::quadIn, 0.5, 0.25},
        {"quadOut", ease::quadOut, 0.5, 0.75},
        {"quadInOut", ease::quadInOut, 0.25, 0.125},
        {"cubicIn", ease::cubicIn, 0.5, 0.125},
        {"quartOut", ease::quartOut, 0.5, 0.9375},
        {"quintOut", ease::quintOut, 0.5, 0.96875},
        {"sineIn", ease::sineIn, 0.5, 1 - std::cos(M_PI / 4)},
        {"sineInOut", ease::sineInOut, 0.5, 0.5},
        {"expoOut", ease::expoOut, 0.5, 0.96875},
        {"circIn", ease::circIn, 0.5, 1 - std::sqrt(0.75)},
        {"backIn undershoots", ease::backIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"bounceOut first landing", ease::bounceOut, 1 / 2.75, 1.0},
        {"bounceIn mirrors bounceOut", ease::bounceIn, 0.3, 1 - ease::bounceOut(0.7)},
        {"elasticOut overshoots", ease::elasticOut, 0.1, 1 + std::pow(2.0, -1.0) * std::sin((0.1 - 0.075) * 2 * M_PI / 0.3)},
    };
    // Two rows traced: quintOut at 0.5 is 1 - 0.5^5 = 0.96875, and bounceOut at 1 / 2.75 is 7.5625
    // / 2.75^2 = 1, the first touch of the target.
    for (auto& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 1e-9) << c.what;
    EXPECT_GT(ease::backOut(0.6), 1.0);
    EXPECT_GT(ease::elasticOut(0.1), 1.0);
}

TEST(Ease, NamesAliasesAndDefault) {
    EXPECT_EQ(easeByName("Strong.easeOut")(0.3), ease::quintOut(0.3));
    EXPECT_EQ(easeByName("Regular.easeIn")(0.3), ease::quadIn(0.3));
    EXPECT_EQ(easeByName("None.easeNone")(0.3), 0.3);
    EXPECT_EQ(easeByName("Linear.easeNone")(0.3), 0.3);
    EXPECT_EQ(easeByName("back.EASEINOUT")(0.3), ease::backInOut(0.3));
    EXPECT_EQ(defaultEase()(0.3), ease::quadOut(0.3));

    // easeNone exists for Linear and None but not for Quad. The error quotes the name, so even the
    // empty one shows up, as a pair of quotes.
    for (const char* bad : {"Quad.easeNone", "Wobble.easeIn", "Quad", "", "Quad.easeSideways"}) {
        std::string err;
        EXPECT_FALSE(easeByName(bad, &err)) << bad;
        EXPECT_NE(err.find("'" + std::string(bad) + "'"), std::string::npos) << err;
    }
    rt::log::clear();
    Ease fallback = easeOrDefault("Wobble.easeIn");
    EXPECT_EQ(fallback(0.3), ease::quadOut(0.3));
    EXPECT_TRUE(rt::log::contains("Wobble.easeIn"));
}

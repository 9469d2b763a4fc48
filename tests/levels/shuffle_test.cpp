/*
 * Checks randomNumber::generateRandom, which returns the whole numbers of a range in shuffled
 * order, by replacing the random source it draws from. Constant sources pin exact orders, and an
 * even sweep measures how often each number comes first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "levels/nature/randomNumber.h"
#include "runtime/core/Random.h"

using levels::nature::randomNumber;

namespace {
struct Case {
    int from, to;
    double u;
    std::vector<int32_t> expected;
};

class ShuffleTest : public ::testing::Test {
protected:
    // The source is global and the tests' lambdas may refer to their locals, so it must be reset
    // before another test draws.
    void TearDown() override { rt::setRandomSource({}); }
};
}  // namespace

TEST_F(ShuffleTest, FixedSourcesGiveTheDocumentedOrders) {
    // The 0.5 row fits rounding u * (count - 1) to an index: 1.5 gives 2, picking 3 from 1 2 3 4;
    // then 1 picks 2 from 1 2 4, and 0.5 rounds to 1, picking 4. Reversed ranges give an empty
    // list.
    const Case cases[] = {
        {5, 5, 0.3, {5}},
        {1, 0, 0.3, {}},
        {3, -2, 0.3, {}},
        {1, 4, 0.0, {1, 2, 3, 4}},
        {1, 4, 0.9999999, {4, 3, 2, 1}},
        {1, 4, 0.5, {3, 2, 4, 1}},
        {-2, 1, 0.0, {-2, -1, 0, 1}},
    };
    for (const auto& c : cases) {
        double u = c.u;
        rt::setRandomSource([u] { return u; });
        EXPECT_EQ(randomNumber::generateRandom(c.from, c.to), c.expected) << c.from << ".." << c.to << " u=" << c.u;
    }
}

TEST_F(ShuffleTest, FirstPickFavoursTheMiddleAndEveryResultIsAPermutation) {
    // Sweep u over [0, 1) evenly: the first pick's shares follow 1/(2(n-1)) at the ends, 1/(n-1) inside.
    const int steps = 14000;
    for (int n : {2, 3, 6, 8, 16}) {
        std::map<int, int> first;
        for (int i = 0; i < steps; ++i) {
            double u = (i + 0.5) / steps;
            bool firstCall = true;
            rt::setRandomSource([&] {
                double v = firstCall ? u : std::fmod(u * 7.31, 1.0);
                firstCall = false;
                return v;
            });
            auto r = randomNumber::generateRandom(1, n);
            // Counted before the sort, which destroys the order.
            ++first[r.front()];
            std::sort(r.begin(), r.end());
            for (int k = 0; k < n; ++k) ASSERT_EQ(r[static_cast<size_t>(k)], k + 1);
        }
        // For n = 6 the ends get 0.1 each and the four inner numbers 0.2, adding up to 1. With n =
        // 2 there are no inner numbers.
        double end = 1.0 / (2 * (n - 1)), inner = 1.0 / (n - 1);
        EXPECT_NEAR(first[1] / double(steps), end, 0.002) << n;
        EXPECT_NEAR(first[n] / double(steps), end, 0.002) << n;
        for (int k = 2; k < n; ++k) EXPECT_NEAR(first[k] / double(steps), inner, 0.002) << n << " " << k;
    }
}

/*
 * Fills a pool with the range in ascending order, then moves elements to the result until none is
 * left.
 */
#include "levels/nature/randomNumber.h"

#include <cmath>

#include "runtime/core/Random.h"

namespace levels::nature {

std::vector<int32_t> randomNumber::generateRandom(int32_t startIndex, int32_t endIndex) {
    std::vector<int32_t> pool;
    std::vector<int32_t> result;
    if (endIndex < startIndex) return result;
    // 64-bit count so that the widest range does not overflow.
    int64_t count = static_cast<int64_t>(endIndex) - startIndex + 1;
    pool.reserve(static_cast<size_t>(count));
    result.reserve(static_cast<size_t>(count));
    for (int64_t v = startIndex; v <= endIndex; ++v) pool.push_back(static_cast<int32_t>(v));
    while (!pool.empty()) {
        auto n = static_cast<double>(pool.size());
        double u = rt::random();
        // With four left, u below 1/6 gives index 0, below 1/2 gives 1, below 5/6 gives 2, else 3,
        // so each end is half as likely as a middle one.
        auto k = static_cast<size_t>(std::floor(u * (n - 1) + 0.5));
        if (k >= pool.size()) k = pool.size() - 1;
        result.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return result;
}

}  // namespace levels::nature

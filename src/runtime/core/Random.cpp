#include "runtime/core/Random.h"

#include <cmath>
#include <random>

namespace rt {

namespace {
struct Source {
    std::mt19937_64 gen{std::random_device{}()};
    std::function<double()> custom;
};
Source& source() {
    static Source s;
    return s;
}
}  // namespace

double random() {
    auto& s = source();
    if (s.custom) {
        double d = s.custom();
        if (!(d >= 0) || d >= 1) d = 0;  // a broken source never yields out-of-range values
        return d;
    }
    // The top 53 bits as a fraction: the same numbers for a seed on every standard library.
    return static_cast<double>(s.gen() >> 11) * 0x1.0p-53;
}

int randomInt(int n) {
    if (n <= 0) return 0;
    int r = static_cast<int>(std::floor(random() * n));
    return r >= n ? n - 1 : r;
}

void setRandomSource(std::function<double()> src) { source().custom = std::move(src); }

void seedRandom(uint64_t seed) { source().gen.seed(seed); }

}  // namespace rt

#pragma once
// Uniform random numbers in [0, 1). Tests inject their own source.
#include <cstdint>
#include <functional>

namespace rt {

double random();
// An integer in [0, n) from random(); n <= 0 gives 0.
int randomInt(int n);
// Replaces the source; an empty function restores the default generator.
void setRandomSource(std::function<double()> source);
// The default generator reseeded, for repeatable runs.
void seedRandom(uint64_t seed);

}  // namespace rt

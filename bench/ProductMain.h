#pragma once
// The main of a benchmark program that runs the game's code: Washday is installed as the product
// (its name and assets folder) before the benchmarks run.
#include <benchmark/benchmark.h>

#include "app/Product.h"

int main(int argc, char** argv) {
    washday::installProduct();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
// What every fuzz target shares: a quiet runtime, the input as text, and a check that stops the
// run (libFuzzer keeps the input) when a property of the parser's answer does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/Log.h"

namespace fuzz {

// Trace lines stay in a short ring buffer: millions of inputs must not each print a line.
inline void quiet() {
    rt::log::setEcho(false);
    rt::log::setCapacity(16);
}

inline std::string text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) ::fuzz::fail(#cond); \
    } while (0)

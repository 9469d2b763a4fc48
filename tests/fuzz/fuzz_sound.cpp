// Sound definitions, rendered too when the sound is short enough to render quickly.
#include <cmath>

#include "FuzzSupport.h"
#include "runtime/sound/Definition.h"

namespace {
// Samples of note rendering one input may cost (about a second and a half of sound).
constexpr double kRenderBudgetMs = 1500;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::sound::Definition def;
    std::string error = rt::sound::parseDefinition(fuzz::text(data, size), "fuzz.json", def);
    if (!error.empty()) return 0;
    FUZZ_CHECK(!def.notes.empty());
    double cost = def.lengthMs;
    for (auto& n : def.notes) cost += n.durationMs + n.releaseMs;
    if (cost > kRenderBudgetMs) return 0;
    for (float v : rt::sound::render(def)) FUZZ_CHECK(std::isfinite(v) && v >= -1.0f && v <= 1.0f);
    return 0;
}

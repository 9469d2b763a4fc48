// Loading an art library of 100 symbols (the JSON is generated here).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"

namespace {

// Each symbol after sym0 places the one before it, so with 100 symbols sym99 holds sym98 and so on
// down to sym0, a chain 100 deep. References point back to symbols already written, which rules
// out a cycle. sym0 has no predecessor and gets two layers, the others three.
std::string makeLibrary(int symbols) {
    std::string s = R"({"symbols": [)";
    for (int i = 0; i < symbols; ++i) {
        // The comma goes in front of each symbol but the first, since JSON allows none after the
        // last.
        if (i) s += ",";
        std::string n = std::to_string(i);
        s += R"({"name": "sym)" + n + R"(", "frames": 20, "labels": {"a": 1, "b": 10}, "layers": [)";
        s += R"({"name": "art", "keyframes": [{"start": 1, "duration": 10, "shapes": [
               {"type": "rect", "x": 0, "y": 0, "width": 100, "height": 60, "radius": 16, "fill": "sea", "stroke": {"color": "ink", "width": 4}},
               {"type": "path", "d": "M 0 0 C 10 20 30 20 40 0 Q 50 -10 60 0 Z", "fill": "sun"}]},
             {"start": 11, "duration": 10, "shapes": [{"type": "circle", "cx": 10, "cy": 10, "r": 8, "fill": "coral"}]}]})";
        s += R"(,{"name": "text", "keyframes": [{"start": 1, "duration": 20, "texts": [
               {"name": "t", "width": 100, "height": 30, "size": 18, "bold": true, "color": "white", "text": "HI"}]}]})";
        if (i > 0) {
            std::string child = "sym" + std::to_string(i - 1);
            s += R"(,{"name": "kids", "keyframes": [{"start": 1, "duration": 10, "placements": [{"symbol": ")" + child +
                 R"(", "name": "c", "x": 0, "tween": "quadOut"}]}, {"start": 11, "duration": 10, "placements": [{"symbol": ")" + child +
                 R"(", "name": "c", "x": 50, "alpha": 0.5}]}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_Load100Symbols(benchmark::State& state) {
    rt::log::setEcho(false);
    // Built once before the loop, so generating the JSON is not timed.
    const std::string doc = makeLibrary(100);
    for (auto _ : state) {
        // Clearing is part of the timed pass: without it, later passes would load into a library
        // that already holds these symbols.
        rt::art::Library::instance().clear();
        auto r = rt::art::Library::instance().loadText(doc, "bench/art.json");
        if (!r.ok()) {
            state.SkipWithError(r.text().c_str());
            // SkipWithError does not end the loop by itself, so the break is needed.
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    rt::art::Library::instance().clear();
}
BENCHMARK(BM_Load100Symbols);

}  // namespace

BENCHMARK_MAIN();

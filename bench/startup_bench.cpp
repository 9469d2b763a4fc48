// Start-up figures of the game: time from a cold start of the runtime (settings, storage, art and
// sound libraries, the game's boot) to the first drawn frame of the preloader, and the peak memory
// of the process once the menu shows with both string tables loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "localization/LocalizationGAMETITLE.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/render/Frame.h"
#include "runtime/testing/Harness.h"

namespace {
// Peak resident memory of this process in MiB (VmHWM).
double peakMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

std::string tempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "washday-bench-XXXXXX").string();
    if (!mkdtemp(t.data())) return {};
    return t;
}

void BM_StartToFirstPreloaderFrame(benchmark::State& state) {
    rt::log::setEcho(false);
    std::string dir = tempDir();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rt::Runtime runtime;
        rt::Settings s;
        s.dataDir = dir;
        std::string err;
        if (!runtime.start(s, [](rt::Stage& st) { washday::boot(st); }, true, err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        runtime.frame();
        rt::render::Frame frame(1280, 768);
        frame.render(runtime.stage());
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        runtime.stop();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstPreloaderFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeakMemoryAtMenu(benchmark::State& state) {
    rt::log::setEcho(false);
    for (auto _ : state) {
        rt::testing::HarnessOptions o;
        o.boot = [](rt::Stage& st) { washday::boot(st); };
        rt::testing::Harness h(o);
        bool menu = h.runUntil([&] {
            auto f = h.property("main.frame");
            return f && f->toNumber() == 2;
        }, 15000);
        localization::LocalizationGAMETITLE::instance();
        com::lumosnest::localization::LocLUMOSNEST::INS();
        rt::render::Frame frame(1280, 768);
        frame.render(h.stage());
        if (!menu) state.SkipWithError("the menu did not show within 15 s");
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_PeakMemoryAtMenu)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

#include "ProductMain.h"

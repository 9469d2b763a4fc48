// In-game frame cost: plays each docs/screens/*.drive script headless, draws the stage after every
// tick the way the window does (one renderer kept across the run, one output surface), and reports
// per script and output size the median, 95th percentile and maximum draw time and the frame
// number of the maximum. Snapshot lines of the scripts are skipped (no files are written); options
// named in a script's "Run from ... washday-drive" comment (--settings, --lang, --device) apply.
//
// Run from the repository root, on one core:
//   taskset -c 3 build/release/bench/bench_frame_bench [--seed N] [--size WxH]... [SCRIPT...]
#include <cairo.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Product.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "washday-drive/Driver.h"

namespace {

struct Size {
    int w, h;
};

struct Result {
    std::string script;
    Size size{};
    int status = 0;
    size_t frames = 0;
    double median = 0, p95 = 0, max = 0;
    uint64_t maxFrame = 0;
    int worstDiff = 0;      // --check: largest channel difference from the plain renderer
    size_t framesDiffering = 0;
};

struct Run {
    uint64_t seed = 1;
    bool check = false;     // also draw with the shape cache off and compare every frame
    bool checkCulling = false;  // ... or with everything painted (what is hidden too)
    bool checkKept = false;     // ... or with all of every frame drawn (the cache on)
    bool noCache = false;   // time the renderer with its shape cache off (every shape drawn every frame)
    std::string dumpDir;    // write every `every`-th frame's raw pixels here
    int every = 50;
    std::FILE* trace = nullptr;  // one line per drawn frame
    std::vector<uint64_t> profileFrames;  // under callgrind: collect only these frames' draws, one dump each
    bool cpuTime = false;        // time draws by the process's CPU time (all threads), not the wall clock
    bool redrawAll = false;      // draw all of every frame, not only what changed over the bottom layer
};

// Milliseconds of the wall clock, or of CPU time spent by all the process's threads (which a busy
// machine's other work does not add to).
double now(bool cpu) {
    if (!cpu) return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int maxDiff(cairo_surface_t* a, cairo_surface_t* b, int w, int h) {
    const uint8_t* pa = cairo_image_surface_get_data(a);
    const uint8_t* pb = cairo_image_surface_get_data(b);
    int stride = cairo_image_surface_get_stride(a), worst = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* ra = pa + static_cast<size_t>(y) * stride;
        const uint8_t* rb = pb + static_cast<size_t>(y) * stride;
        if (std::memcmp(ra, rb, static_cast<size_t>(w) * 4) == 0) continue;
        for (int x = 0; x < w * 4; ++x) worst = std::max(worst, std::abs(ra[x] - rb[x]));
    }
    return worst;
}

// FNV-1a of the pixels, so that traces of two builds show where their frames differ.
uint64_t digest(cairo_surface_t* s, int w, int h) {
    const uint8_t* p = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint64_t d = 1469598103934665603ull;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) d = (d ^ p[static_cast<size_t>(y) * stride + x]) * 1099511628211ull;
    return d;
}

void dump(cairo_surface_t* s, const std::string& file, int w, int h) {
    std::ofstream out(file, std::ios::binary);
    const char* p = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) out.write(p + static_cast<size_t>(y) * stride, static_cast<std::streamsize>(w) * 4);
}

// The script without its snapshot lines, and the options its header comment names.
std::string prepare(const std::string& text, drive::Options& opt, std::string& problem) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "shot") {
            out << "# " << line << "\n";
            continue;
        }
        if (first == "#" && line.find("washday-drive") != std::string::npos) {
            std::vector<std::string> w;
            for (std::string s; words >> s;) w.push_back(s);
            for (size_t i = 0; i + 1 < w.size(); ++i) {
                if (w[i] == "--lang") opt.settings.language = w[i + 1];
                else if (w[i] == "--device") opt.settings.device = w[i + 1];
                else if (w[i] == "--settings") {
                    std::string err;
                    auto s = rt::Settings::load(w[i + 1], err);
                    if (!s) problem = err;
                    else opt.settings = *s;
                }
            }
        }
        out << line << "\n";
    }
    return out.str();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

Result runOne(const std::string& path, Size size, const Run& run) {
    Result r;
    r.script = std::filesystem::path(path).filename().string();
    r.size = size;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "bench_frame_bench: " << path << ": cannot be read\n";
        r.status = 2;
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    drive::Options opt;
    opt.settings.language = "en";
    std::string problem;
    std::string script = prepare(text.str(), opt, problem);
    if (!problem.empty()) {
        std::cerr << "bench_frame_bench: " << path << ": " << problem << "\n";
        r.status = 2;
        return r;
    }

    rt::render::Renderer renderer, plain;
    if (run.checkCulling) plain.setCulling(false);
    else if (!run.checkKept) plain.setShapeCache(false);
    renderer.setShapeCache(!run.noCache);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    {
        // The output exists before the game draws (as a window's does): its memory is touched here.
        cairo_t* cr = cairo_create(surface);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_t* plainSurface = run.check ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h) : nullptr;
    std::string dumpStem = run.dumpDir.empty() ? std::string()
        : run.dumpDir + "/" + std::filesystem::path(path).stem().string() + "-" + std::to_string(size.w) + "x" +
              std::to_string(size.h) + "-";
    std::vector<double> times;
    std::vector<uint64_t> frameOf;
    rt::Connection drawing;
    opt.boot = [&](rt::Stage& stage) {
        rt::seedRandom(run.seed);
        washday::boot(stage);
        // Every tick ends with a draw, as in the window; a restart boots again and listens anew.
        drawing = rt::scheduler().ticker().on("tickEnd", [&, surface, plainSurface, size](rt::Event&) {
            const uint64_t drawn = rt::scheduler().frameCount();
            const bool profiled =
                std::find(run.profileFrames.begin(), run.profileFrames.end(), drawn) != run.profileFrames.end();
            if (profiled) CALLGRIND_START_INSTRUMENTATION;
            const double t0 = now(run.cpuTime);
            cairo_t* cr = cairo_create(surface);
            renderer.setTargetKept(!run.redrawAll);  // the output holds the last frame, as a window's does
            renderer.drawStage(cr, stage, size.w, size.h);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            const double t1 = now(run.cpuTime);
            if (profiled) {
                CALLGRIND_STOP_INSTRUMENTATION;
                const std::string what = r.script + " " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                         " frame " + std::to_string(drawn);
                CALLGRIND_DUMP_STATS_AT(what.c_str());
            }
            times.push_back(t1 - t0);
            uint64_t frame = rt::scheduler().frameCount();
            frameOf.push_back(frame);
            if (run.trace) {
                const auto& st = renderer.stats();
                std::fprintf(run.trace, "%s %dx%d %llu %.3f nodes=%d hits=%d layer=%d offscreens=%d hidden=%d pixels=%016llx\n",
                             r.script.c_str(), size.w, size.h, static_cast<unsigned long long>(frame), times.back(),
                             st.nodesDrawn, st.cacheHits, st.layerNodes, st.offscreens, st.hidden,
                             static_cast<unsigned long long>(digest(surface, size.w, size.h)));
            }
            if (plainSurface) {
                cairo_t* pc = cairo_create(plainSurface);
                plain.drawStage(pc, stage, size.w, size.h);
                cairo_destroy(pc);
                cairo_surface_flush(plainSurface);
                int d = maxDiff(surface, plainSurface, size.w, size.h);
                r.worstDiff = std::max(r.worstDiff, d);
                if (d) ++r.framesDiffering;
            }
            if (!dumpStem.empty() && times.size() % static_cast<size_t>(run.every) == 0)
                dump(surface, dumpStem + std::to_string(times.size()) + ".raw", size.w, size.h);
        });
    };
    std::ostringstream out, err;
    r.status = drive::run(script, path, opt, out, err);
    cairo_surface_destroy(surface);
    if (plainSurface) cairo_surface_destroy(plainSurface);
    if (r.status != 0) std::cerr << "bench_frame_bench: " << path << " stopped (" << r.status << "): " << out.str() << err.str();
    r.frames = times.size();
    if (!times.empty()) {
        r.median = percentile(times, 0.5);
        r.p95 = percentile(times, 0.95);
        auto it = std::max_element(times.begin(), times.end());
        r.max = *it;
        r.maxFrame = frameOf[static_cast<size_t>(it - times.begin())];
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    washday::installProduct();
    Run run;
    std::vector<Size> sizes;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            run.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--no-cache") {
            run.noCache = true;
        } else if (a == "--check") {
            run.check = true;
        } else if (a == "--check-kept") {
            run.check = run.checkKept = true;
        } else if (a == "--check-culling") {
            run.check = run.checkCulling = true;
        } else if (a == "--dump" && i + 1 < argc) {
            run.dumpDir = argv[++i];
        } else if (a == "--trace" && i + 1 < argc) {
            run.trace = std::fopen(argv[++i], "w");
            if (!run.trace) {
                std::cerr << "bench_frame_bench: cannot write " << argv[i] << "\n";
                return 2;
            }
        } else if (a == "--redraw-all") {
            run.redrawAll = true;
        } else if (a == "--cpu-time") {
            run.cpuTime = true;
        } else if (a == "--callgrind" && i + 1 < argc) {
            std::istringstream list(argv[++i]);
            for (std::string f; std::getline(list, f, ',');) run.profileFrames.push_back(std::strtoull(f.c_str(), nullptr, 10));
        } else if (a == "--every" && i + 1 < argc) {
            run.every = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--size" && i + 1 < argc) {
            Size s{};
            if (std::sscanf(argv[++i], "%dx%d", &s.w, &s.h) != 2 || s.w < 1 || s.h < 1 || s.w > 16384 || s.h > 16384) {
                std::cerr << "bench_frame_bench: --size wants WxH\n";
                return 2;
            }
            sizes.push_back(s);
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: bench_frame_bench [--seed N] [--size WxH]... [--no-cache] [--check | --check-culling | --check-kept]\n"
                         "                         [--dump DIR [--every N]] [--trace FILE] [--cpu-time] [--redraw-all] [--callgrind F,...]\n"
                         "                         [SCRIPT.drive...]\n"
                         "  default: every docs/screens/*.drive at 1280x768 and 2560x1536\n"
                         "  --no-cache: time drawing with the shape cache off\n"
                         "  --check: also draw with the shape cache off and report the largest pixel difference\n"
                         "  --check-culling: the same against drawing with the cache on but nothing left out\n"
                         "  --check-kept: the same against drawing all of every frame with the cache on\n"
                         "  --trace FILE: one line per frame (time, renderer counters, a digest of the pixels)\n"
                         "  --cpu-time: time by the CPU time of all the process's threads (steadier on a busy machine)\n"
                         "  --redraw-all: draw all of every frame (by default, as in the window, the output keeps the\n"
                         "    last frame and only what changed over the bottom layer is drawn again)\n"
                         "  --dump: write every N-th frame's pixels (raw ARGB, rows packed) into DIR\n"
                         "  --callgrind F,...: under valgrind --tool=callgrind --instr-atstart=no, count only\n"
                         "                     the draws of these frames (a dump each)\n";
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "bench_frame_bench: unknown option '" << a << "'\n";
            return 2;
        } else {
            scripts.push_back(a);
        }
    }
    if (sizes.empty()) sizes = {{1280, 768}, {2560, 1536}};
    if (scripts.empty()) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("docs/screens", ec))
            if (e.path().extension() == ".drive") scripts.push_back(e.path().string());
        std::sort(scripts.begin(), scripts.end());
        if (scripts.empty()) {
            std::cerr << "bench_frame_bench: no docs/screens/*.drive here (run from the repository root)\n";
            return 2;
        }
    }
    rt::log::setEcho(false);
    std::vector<Result> results;
    for (const auto& s : scripts)
        for (Size z : sizes) results.push_back(runOne(s, z, run));

    std::printf("%-22s %-10s %7s %9s %9s %9s %10s%s\n", "script", "size", "frames", "median", "p95", "max",
                "max frame", run.check ? "  diff (frames)" : "");
    int status = 0;
    for (const auto& r : results) {
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", r.size.w, r.size.h);
        std::printf("%-22s %-10s %7zu %7.2fms %7.2fms %7.2fms %10llu", r.script.c_str(), size, r.frames, r.median,
                    r.p95, r.max, static_cast<unsigned long long>(r.maxFrame));
        if (run.check) std::printf("  %4d (%zu)", r.worstDiff, r.framesDiffering);
        std::printf("%s\n", r.status ? "  (script failed)" : "");
        if (r.status) status = 1;
    }
    if (run.trace) std::fclose(run.trace);
    return status;
}

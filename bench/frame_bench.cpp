// In-game frame cost: plays each docs/screens/*.drive script headless, draws the stage after every
// tick the way the window does (one renderer kept across the run, one output surface), and reports
// per script and output size the median, 95th percentile and maximum draw time and the frame
// number of the maximum. Snapshot lines of the scripts are skipped (no files are written); options
// named in a script's "Run from ... washday-drive" comment (--settings, --lang, --device) apply.
//
// Run from the repository root, on one core:
//   taskset -c 3 build/release/bench/bench_frame_bench [--seed N] [--size WxH]... [SCRIPT...]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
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
};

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

Result runOne(const std::string& path, Size size, uint64_t seed) {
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

    rt::render::Renderer renderer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    std::vector<double> times;
    std::vector<uint64_t> frameOf;
    rt::Connection drawing;
    opt.boot = [&](rt::Stage& stage) {
        rt::seedRandom(seed);
        washday::boot(stage);
        // Every tick ends with a draw, as in the window; a restart boots again and listens anew.
        drawing = rt::scheduler().ticker().on("tickEnd", [&renderer, surface, size, &stage, &times, &frameOf](rt::Event&) {
            auto t0 = std::chrono::steady_clock::now();
            cairo_t* cr = cairo_create(surface);
            renderer.drawStage(cr, stage, size.w, size.h);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            auto t1 = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            frameOf.push_back(rt::scheduler().frameCount());
        });
    };
    std::ostringstream out, err;
    r.status = drive::run(script, path, opt, out, err);
    cairo_surface_destroy(surface);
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
    uint64_t seed = 1;
    std::vector<Size> sizes;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--size" && i + 1 < argc) {
            Size s{};
            if (std::sscanf(argv[++i], "%dx%d", &s.w, &s.h) != 2 || s.w < 1 || s.h < 1 || s.w > 16384 || s.h > 16384) {
                std::cerr << "bench_frame_bench: --size wants WxH\n";
                return 2;
            }
            sizes.push_back(s);
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: bench_frame_bench [--seed N] [--size WxH]... [SCRIPT.drive...]\n"
                         "  default: every docs/screens/*.drive at 1280x768 and 2560x1536\n";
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
        for (Size z : sizes) results.push_back(runOne(s, z, seed));

    std::printf("%-22s %-10s %7s %9s %9s %9s %10s\n", "script", "size", "frames", "median", "p95", "max",
                "max frame");
    int status = 0;
    for (const auto& r : results) {
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", r.size.w, r.size.h);
        std::printf("%-22s %-10s %7zu %7.2fms %7.2fms %7.2fms %10llu%s\n", r.script.c_str(), size, r.frames, r.median,
                    r.p95, r.max, static_cast<unsigned long long>(r.maxFrame), r.status ? "  (script failed)" : "");
        if (r.status) status = 1;
    }
    return status;
}

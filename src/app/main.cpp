// washday: the game in an SDL2 window.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "app/Product.h"
#include "Window.h"
#include "runtime/core/Log.h"
#include "runtime/core/StrictNumber.h"
#include "runtime/device/LaunchOptions.h"
#include "runtime/device/LinkOpener.h"
#include "runtime/device/Runtime.h"
#include "runtime/device/Settings.h"
#include "runtime/sound/Sound.h"

namespace {
constexpr int kMinSide = 64, kMaxSide = 16384;
constexpr long long kMaxFrames = 100000000;  // about five weeks at 30 frames a second

void usage(std::ostream& o) {
    o << "usage: washday [options]\n";
    rt::LaunchOptions::usage(o);
    o << "  --fullscreen        fill the screen\n"
         "  --size WxH          window size, each side from 64 to 16384 (default 1280x768)\n"
         "  --frames N          stop after N frames (N from 1 to 100000000; for checks)\n"
         "  --readback FILE     with --frames: save the last frame read back from the window as PNG\n"
         "  --version, --help\n";
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = rt::parseWhole(std::string_view(s).substr(0, x), kMinSide, kMaxSide);
    auto b = rt::parseWhole(std::string_view(s).substr(x + 1), kMinSide, kMaxSide);
    if (!a || !b) return false;
    w = static_cast<int>(*a);
    h = static_cast<int>(*b);
    return true;
}

// The readback file can be made (a folder or an unwritable place is refused before the window opens).
bool writable(const std::string& file, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        why = "is a folder";
        return false;
    }
    bool existed = std::filesystem::exists(file, ec);
    {
        std::ofstream probe(file, std::ios::app | std::ios::binary);
        if (!probe) {
            why = "cannot be written";
            return false;
        }
    }
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    washday::installProduct();
    rt::LaunchOptions launch;
    app::WindowOptions wo;
    for (int i = 1; i < argc; ++i) {
        switch (launch.take(argc, argv, i)) {
            case rt::LaunchOptions::Take::Taken: continue;
            case rt::LaunchOptions::Take::Error: std::cerr << "washday: " << launch.error() << "\n"; return 2;
            case rt::LaunchOptions::Take::NotMine: break;
        }
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--fullscreen") {
            wo.fullscreen = true;
        } else if (a == "--size") {
            const char* v = value();
            if (!v || !parseSize(v, wo.width, wo.height)) {
                std::cerr << "washday: --size '" << (v ? v : "") << "': wants WxH, each side " << rt::wholeRange(kMinSide, kMaxSide)
                          << " (e.g. 1280x768)\n";
                return 2;
            }
        } else if (a == "--frames") {
            const char* v = value();
            auto n = v ? rt::parseWhole(v, 1, kMaxFrames) : std::nullopt;
            if (!n) {
                std::cerr << "washday: --frames '" << (v ? v : "") << "': wants " << rt::wholeRange(1, kMaxFrames) << "\n";
                return 2;
            }
            wo.maxFrames = static_cast<int>(*n);
        } else if (a == "--readback") {
            const char* v = value();
            if (!v || !*v) { std::cerr << "washday: --readback needs a file name\n"; return 2; }
            wo.readbackPng = v;
        } else if (a == "--version") {
            std::cout << "washday " << rt::Settings().version << "\n";
            return 0;
        } else if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else {
            std::cerr << "washday: unknown option '" << a << "'\n";
            usage(std::cerr);
            return 2;
        }
    }
    auto settings = launch.settings();
    if (!settings) {
        std::cerr << "washday: " << launch.error() << "\n";
        return 2;
    }
    if (!wo.readbackPng.empty()) {
        std::string why;
        if (wo.maxFrames == 0) { std::cerr << "washday: --readback needs --frames\n"; return 2; }
        if (!writable(wo.readbackPng, why)) { std::cerr << "washday: --readback '" << wo.readbackPng << "' " << why << "\n"; return 2; }
        std::error_code ec;
        std::filesystem::remove(wo.readbackPng, ec);  // what is there afterwards is this run's frame
    }
    launch.seedRandom();
    if (settings->year == 0) {
        // The front-end is the one place that reads the wall clock: the device's calendar year.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) settings->year = local.tm_year + 1900;
    }

    rt::sound::init(true);  // falls back to the silent sink when no audio device opens
    // Sounds are made on a worker also when there is no device to hear them (a dummy driver asked
    // for): the first frame does not wait for them.
    rt::sound::library().renderInBackground(true);
    app::DisplayOpening display;  // meanwhile the art loads
    // Store and web links open in the system browser (headless runs only record them).
    rt::setLinkOpener(std::make_shared<rt::SystemLinkOpener>());
    rt::Runtime runtime;
    std::string err;
    if (!runtime.start(*settings, [](rt::Stage& s) { washday::boot(s); }, true, err)) {
        std::cerr << "washday: " << err << "\n";
        rt::sound::shutdown();
        return 1;
    }
    int status = app::runWindow(runtime, wo, err, &display);
    if (!err.empty()) std::cerr << "washday: " << err << "\n";
    runtime.stop();
    rt::sound::shutdown();
    if (status == 0 && !wo.readbackPng.empty() && !std::filesystem::exists(wo.readbackPng)) {
        std::cerr << "washday: --readback '" << wo.readbackPng << "': no frame was written (see the log above)\n";
        return 1;
    }
    return status;
}

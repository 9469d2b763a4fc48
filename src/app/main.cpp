// washday: the game in an SDL2 window.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "Window.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/device/Settings.h"
#include "runtime/sound/Sound.h"

namespace {
void usage(std::ostream& o) {
    o << "usage: washday [options]\n"
         "  --settings FILE     settings file (JSON); built-in defaults otherwise\n"
         "  --data-dir DIR      where stores and files are kept\n"
         "  --device NAME       device profile: linux, android or ios\n"
         "  --lang CODE         the OS language to report (en, fr, pt-br, ...)\n"
         "  --fullscreen        fill the screen\n"
         "  --size WxH          window size (default 1280x768)\n"
         "  --frames N          stop after N frames (for checks)\n"
         "  --readback FILE     with --frames: save the last frame read back from the window as PNG\n"
         "  --version, --help\n";
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    rt::Settings settings;
    app::WindowOptions wo;
    std::string settingsFile, dataDir, device, lang;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "washday: " << a << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--settings") { if (!next(settingsFile)) return 2; }
        else if (a == "--data-dir") { if (!next(dataDir)) return 2; }
        else if (a == "--device") { if (!next(device)) return 2; }
        else if (a == "--lang") { if (!next(lang)) return 2; }
        else if (a == "--fullscreen") wo.fullscreen = true;
        else if (a == "--size") {
            if (!next(v)) return 2;
            if (!parseSize(v, wo.width, wo.height)) { std::cerr << "washday: --size wants WxH, e.g. 1280x768\n"; return 2; }
        } else if (a == "--frames") {
            if (!next(v)) return 2;
            wo.maxFrames = std::atoi(v.c_str());
            if (wo.maxFrames <= 0) { std::cerr << "washday: --frames wants a positive count\n"; return 2; }
        } else if (a == "--readback") { if (!next(wo.readbackPng)) return 2; }
        else if (a == "--version") { std::cout << "washday " << settings.version << "\n"; return 0; }
        else if (a == "--help" || a == "-h") { usage(std::cout); return 0; }
        else { std::cerr << "washday: unknown option '" << a << "'\n"; usage(std::cerr); return 2; }
    }
    if (!settingsFile.empty()) {
        std::string err;
        auto s = rt::Settings::load(settingsFile, err);
        if (!s) {
            std::cerr << "washday: " << err << "\n";
            return 2;
        }
        settings = *s;
    }
    if (!device.empty()) {
        if (device != "linux" && device != "android" && device != "ios") {
            std::cerr << "washday: --device must be linux, android or ios\n";
            return 2;
        }
        settings.device = device;
    }
    if (!lang.empty()) settings.language = lang;
    if (!dataDir.empty()) settings.dataDir = dataDir;
    if (settings.year == 0) {
        // The front-end is the one place that reads the wall clock: the device's calendar year.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) settings.year = local.tm_year + 1900;
    }

    rt::sound::init(true);  // falls back to the silent sink when no audio device opens
    rt::Runtime runtime;
    std::string err;
    if (!runtime.start(settings, [](rt::Stage& s) { washday::boot(s); }, true, err)) {
        std::cerr << "washday: " << err << "\n";
        return 1;
    }
    int status = app::runWindow(runtime, wo, err);
    if (!err.empty()) std::cerr << "washday: " << err << "\n";
    runtime.stop();
    rt::sound::shutdown();
    return status;
}

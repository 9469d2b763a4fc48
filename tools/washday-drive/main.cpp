// washday-drive: runs a script against the game headless (see Driver.h for the script lines).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "washday-drive/Driver.h"

namespace {
void usage(std::ostream& o) {
    o << "usage: washday-drive [--settings FILE] [--data-dir DIR] [--device linux|android|ios] [--lang CODE]\n"
         "                     [--log] SCRIPT|-\n";
}
}  // namespace

int main(int argc, char** argv) {
    drive::Options opt;
    std::string settingsFile, device, lang, scriptFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--settings") { if (!next(settingsFile)) { usage(std::cerr); return 2; } }
        else if (a == "--data-dir") { if (!next(opt.dataDir)) { usage(std::cerr); return 2; } }
        else if (a == "--device") { if (!next(device)) { usage(std::cerr); return 2; } }
        else if (a == "--lang") { if (!next(lang)) { usage(std::cerr); return 2; } }
        else if (a == "--log") opt.echoLog = true;
        else if (a == "--help" || a == "-h") { usage(std::cout); return 0; }
        else if (scriptFile.empty()) scriptFile = a;
        else { usage(std::cerr); return 2; }
    }
    if (scriptFile.empty()) {
        usage(std::cerr);
        return 2;
    }
    if (!settingsFile.empty()) {
        std::string err;
        auto s = rt::Settings::load(settingsFile, err);
        if (!s) {
            std::cerr << "washday-drive: " << err << "\n";
            return 2;
        }
        opt.settings = *s;
    }
    if (!device.empty()) {
        if (device != "linux" && device != "android" && device != "ios") {
            std::cerr << "washday-drive: --device must be linux, android or ios\n";
            return 2;
        }
        opt.settings.device = device;
    }
    if (!lang.empty()) opt.settings.language = lang;
    std::stringstream script;
    if (scriptFile == "-") {
        script << std::cin.rdbuf();
    } else {
        std::ifstream in(scriptFile);
        if (!in) {
            std::cerr << "washday-drive: " << scriptFile << ": cannot be read\n";
            return 2;
        }
        script << in.rdbuf();
    }
    opt.boot = [](rt::Stage& stage) { washday::boot(stage); };
    return drive::run(script.str(), scriptFile, opt, std::cout, std::cerr);
}

// washday-drive: runs a script against the game headless (docs/drive-scripts.md lists the lines).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/Product.h"
#include "runtime/device/LaunchOptions.h"
#include "washday-drive/Driver.h"

namespace {
void usage(std::ostream& o) {
    o << "usage: washday-drive [options] SCRIPT|-\n"
         "  runs the drive script SCRIPT (or standard input for -) against the game, headless\n";
    rt::LaunchOptions::usage(o);
    o << "  --log               echo the game's log lines to standard error\n"
         "  --version, --help\n";
}
}  // namespace

int main(int argc, char** argv) {
    washday::installProduct();
    rt::LaunchOptions launch;
    drive::Options opt;
    std::string scriptFile;
    for (int i = 1; i < argc; ++i) {
        // continue goes on with the for loop, while break only leaves the switch, so an argument
        // the launch options do not know falls through to the driver's own options.
        switch (launch.take(argc, argv, i)) {
            case rt::LaunchOptions::Take::Taken: continue;
            case rt::LaunchOptions::Take::Error: std::cerr << "washday-drive: " << launch.error() << "\n"; return 2;
            case rt::LaunchOptions::Take::NotMine: break;
        }
        std::string a = argv[i];
        if (a == "--log") {
            opt.echoLog = true;
        } else if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else if (a == "--version") {
            std::cout << "washday-drive " << rt::Settings().version << "\n";
            // The size test lets a lone - pass as the script name for standard input.
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "washday-drive: unknown option '" << a << "'\n";
            usage(std::cerr);
            return 2;
        } else if (scriptFile.empty()) {
            scriptFile = a;
        } else {
            std::cerr << "washday-drive: one script only ('" << scriptFile << "' and '" << a << "')\n";
            return 2;
        }
    }
    // Checked after the loop, so options may stand before or after the script.
    if (scriptFile.empty()) {
        std::cerr << "washday-drive: no script given\n";
        usage(std::cerr);
        return 2;
    }
    auto settings = launch.settings();
    if (!settings) {
        std::cerr << "washday-drive: " << launch.error() << "\n";
        return 2;
    }
    opt.settings = *settings;
    // The driver makes its own temporary data folder unless one is named.
    opt.dataDir = settings->dataDir;
    opt.seed = launch.seed();
    std::stringstream script;
    if (scriptFile == "-") {
        script << std::cin.rdbuf();
    } else {
        std::error_code ec;
        // Opening a folder as a stream can succeed on some systems and then read nothing, which
        // would pass as an empty script. A path that does not exist gives false here and is
        // reported by the failed open below.
        if (std::filesystem::is_directory(scriptFile, ec)) {
            std::cerr << "washday-drive: " << scriptFile << ": is a folder, not a script\n";
            return 2;
        }
        std::ifstream in(scriptFile);
        if (!in) {
            std::cerr << "washday-drive: " << scriptFile << ": cannot be read\n";
            return 2;
        }
        script << in.rdbuf();
    }
    // The driver knows no particular game; this callback is how it gets the one to start.
    opt.boot = [](rt::Stage& stage) { washday::boot(stage); };
    // The script's name is passed only for messages, so a faulty third line from standard input is
    // reported as -:3. An empty script still starts the game and, if that works, ends with 0.
    return drive::run(script.str(), scriptFile, opt, std::cout, std::cerr);
}

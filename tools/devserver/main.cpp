// washday-devserver: the maker's server on 127.0.0.1 for playing the game by hand (the popup script,
// the consent report, the privacy page and the EU bar's answer) and the cross-promotion server's
// routes (tools/devserver/CrossPromo.h), with switches that make a path fail in the ways a real
// server can, and files of a folder for every other path.
//   washday-devserver [--port N] [--root DIR] [--log] [SWITCH PATH[=VALUE]]... [--fault KIND]
//                     [--fault-routes LIST] [--slow-ms N] [--auth-fails] [--games N]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include "devserver/DevServer.h"

namespace {

const char* const kUsage =
    "usage: washday-devserver [--port N] [--root DIR] [--log] [SWITCH PATH[=VALUE]]...\n"
    "                         [--fault KIND] [--fault-routes LIST] [--slow-ms N] [--auth-fails] [--games N]\n"
    "  --port N           listen on 127.0.0.1:N (1 to 65535; default a free port)\n"
    "  --root DIR         serve the files under DIR for paths without a route (default .)\n"
    "  --log              print every request as it arrives\n"
    "  switches, each for one PATH (such as /consent.php):\n"
    "  --status PATH=CODE answer with status CODE (100 to 599)\n"
    "  --delay PATH=MS    wait MS milliseconds before answering (0 to 600000)\n"
    "  --hold PATH        never answer (until the server stops)\n"
    "  --refuse PATH      close the connection without an answer\n"
    "  --garbage PATH     answer with bytes that are no script, page or JSON\n"
    "  --empty PATH       answer with an empty body\n"
    "  the cross-promotion server's content:\n"
    "  --fault KIND        its answers go wrong: slow (--slow-ms, default 6500), 404, 500, refuse,\n"
    "                      notjson (not JSON, icons not pictures), missing (members left out, icons\n"
    "                      empty)\n"
    "  --fault-routes LIST only for these routes: auth,list,campaign,reports,icons (default all)\n"
    "  --auth-fails        the auth request is refused ({\"success\": false})\n"
    "  --games N           list N games (0 to 100000): the first N made-up ones, repeated when more\n";

// Prints the problem and then the whole usage text to standard error. It returns 2 so that main
// can end with return usage(...); status 1 is left for a server that throws.
int usage(const std::string& problem) {
    std::cerr << "washday-devserver: " << problem << "\n" << kUsage;
    return 2;
}

// Takes decimal digits only, so a sign, a space or an empty text is refused. The six-character
// limit comes before std::stoi, which therefore cannot overflow an int; the largest limit used
// here, 600000, just fits. out is written even when the number is outside lo to hi, so use it only
// after a true result.
bool parseNumber(const std::string& text, int lo, int hi, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string root = ".";
    bool logRequests = false;
    // Keyed by path, so options for one path add up: --status /a=500 with --delay /a=200 gives one
    // entry with both set. The same option repeated for a path keeps its last value.
    std::map<std::string, devserver::Switches> switches;
    devserver::CrossPromo::Switches promo;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const bool takesValue = arg == "--port" || arg == "--root" || arg == "--status" || arg == "--delay" ||
                                arg == "--hold" || arg == "--refuse" || arg == "--garbage" || arg == "--empty" ||
                                arg == "--fault" || arg == "--fault-routes" || arg == "--slow-ms" || arg == "--games";
        // This one test guards every argv[++i] below. An option that takes a value but is not
        // listed in takesValue would read the null after the last argument when it ends the
        // command line.
        if (takesValue && i + 1 >= argc) return usage(arg + " needs a value");
        if (arg == "--port") {
            std::string value = argv[++i];
            // The lower limit is 1, so 0 cannot be given by hand; it remains the starting value,
            // which asks for a free port.
            if (!parseNumber(value, 1, 65535, port)) return usage("--port: not a port number: \"" + value + "\"");
        } else if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--log") {
            logRequests = true;
        } else if (arg == "--status" || arg == "--delay") {
            std::string value = argv[++i];
            size_t eq = value.find('=');
            int n = 0;
            bool status = arg == "--status";
            // The path ends at the first '=': in /consent.php=404 that is index 12, leaving
            // /consent.php and 404. The npos test has to come first, because eq + 1 would
            // otherwise wrap to 0 and the whole text would be read as the number.
            if (eq == std::string::npos || eq == 0 || value[0] != '/' ||
                !parseNumber(value.substr(eq + 1), status ? 100 : 0, status ? 599 : 600000, n))
                return usage(arg + ": expected PATH=" + (status ? "CODE (100 to 599)" : "MS (0 to 600000)") +
                             ", got \"" + value + "\"");
            auto& sw = switches[value.substr(0, eq)];
            if (status) sw.status = n;
            else sw.delayMs = n;
        } else if (arg == "--hold" || arg == "--refuse" || arg == "--garbage" || arg == "--empty") {
            std::string path = argv[++i];
            if (path.empty() || path[0] != '/') return usage(arg + ": expected a PATH starting with /, got \"" + path + "\"");
            auto& sw = switches[path];
            if (arg == "--hold") sw.hold = true;
            else if (arg == "--refuse") sw.refuse = true;
            else if (arg == "--garbage") sw.garbage = true;
            else sw.empty = true;
        } else if (arg == "--fault") {
            std::string value = argv[++i];
            if (!devserver::CrossPromo::parseFault(value, promo.fault))
                return usage("--fault: unknown kind \"" + value + "\"");
        } else if (arg == "--fault-routes") {
            std::string list = argv[++i];
            size_t start = 0;
            for (;;) {
                // For auth,icons the first cut is 4, giving auth; the search from 5 finds no
                // comma, giving icons and ending the loop. start is at most the list's length, so
                // substr cannot throw, and a trailing comma yields an empty group that is looked
                // up like the others.
                size_t cut = list.find(',', start);
                std::string group = list.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
                if (!devserver::CrossPromo::groups().count(group))
                    return usage("--fault-routes: unknown route group \"" + group + "\"");
                promo.routes.insert(group);
                if (cut == std::string::npos) break;
                start = cut + 1;
            }
        } else if (arg == "--slow-ms") {
            std::string value = argv[++i];
            if (!parseNumber(value, 0, 600000, promo.slowMs))
                return usage("--slow-ms: wants a whole number from 0 to 600000, not \"" + value + "\"");
        } else if (arg == "--games") {
            std::string value = argv[++i];
            if (!parseNumber(value, 0, 100000, promo.games))
                return usage("--games: wants a whole number from 0 to 100000, not \"" + value + "\"");
        } else if (arg == "--auth-fails") {
            promo.authFails = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            return usage("unknown argument \"" + arg + "\"");
        }
    }
    std::error_code ec;
    // The error_code form gives false for a missing folder instead of throwing, which matters
    // because this stands outside the try block.
    if (!std::filesystem::is_directory(root, ec)) return usage("--root: not a folder: \"" + root + "\"");

    // Wait for Ctrl-C or a stop signal on this thread; block them before the server threads start.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started later inherit this mask. Without it a signal could arrive at a server
    // thread, or here before sigwait, and its default action would end the process without
    // server.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::DevServer server(port);
        server.serveDirectory(root);
        for (const auto& [path, sw] : switches) server.setSwitches(path, sw);
        server.crossPromo().setSwitches(promo);
        // Being static, it can be used in the lambda without a capture. The lock keeps log lines
        // whole if requests are reported from several threads at once.
        static std::mutex printing;
        if (logRequests)
            server.onRequest([](const devserver::Request& req) {
                std::lock_guard<std::mutex> lock(printing);
                std::cout << devserver::DevServer::describe(req) << std::endl;
            });
        // Printed after the files, switches and log callback are set, so whoever waits for this
        // line finds them in place. Without --port it also tells which port was chosen, and
        // std::endl pushes it out at once even into a pipe.
        std::cout << "washday-devserver: the maker's server at " << server.baseUrl() << " (files from "
                  << std::filesystem::canonical(root).string() << ")" << std::endl;
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

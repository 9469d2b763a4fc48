// washday-devserver: serves a folder on 127.0.0.1 for playing the game by hand, with the sample
// popup script and the cross-promotion server's routes (tools/devserver/CrossPromo.h).
//   washday-devserver [--port N] [--root DIR] [--log] [--fault KIND] [--fault-routes LIST]
//                     [--slow-ms N] [--auth-fails] [--games N]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

#include "devserver/DevServer.h"

namespace {

const char* const kUsage =
    "usage: washday-devserver [--port N] [--root DIR] [--log] [--fault KIND] [--fault-routes LIST]\n"
    "                         [--slow-ms N] [--auth-fails] [--games N]\n"
    "  --log               print each request (method, path and query, form) as it arrives\n"
    "  --fault KIND        the cross-promotion answers go wrong: slow (--slow-ms, default 6500),\n"
    "                      404, 500, refuse, notjson (not JSON, icons not pictures), missing (members\n"
    "                      left out, icons empty)\n"
    "  --fault-routes LIST only for these routes: auth,list,campaign,reports,icons (default all)\n"
    "  --auth-fails        the auth request is refused ({\"success\": false})\n"
    "  --games N           list N games (0 to 100000): the first N made-up ones, repeated when more\n";

int usage(const std::string& problem) {
    std::cerr << "washday-devserver: " << problem << "\n" << kUsage;
    return 2;
}

bool parseWhole(const std::string& text, int max, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return out <= max;
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string root = ".";
    bool logRequests = false;
    devserver::CrossPromo::Switches promo;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const bool takesValue = arg == "--port" || arg == "--root" || arg == "--fault" || arg == "--fault-routes" ||
                                arg == "--slow-ms" || arg == "--games";
        if (takesValue && i + 1 >= argc) return usage(arg + " needs a value");
        if (arg == "--port") {
            std::string value = argv[++i];
            if (!parsePort(value, port)) return usage("--port: not a port number: \"" + value + "\"");
        } else if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--log") {
            logRequests = true;
        } else if (arg == "--fault") {
            std::string value = argv[++i];
            if (!devserver::CrossPromo::parseFault(value, promo.fault))
                return usage("--fault: unknown kind \"" + value + "\"");
        } else if (arg == "--fault-routes") {
            std::string list = argv[++i];
            size_t start = 0;
            for (;;) {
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
            if (!parseWhole(value, 600000, promo.slowMs))
                return usage("--slow-ms: wants a whole number from 0 to 600000, not \"" + value + "\"");
        } else if (arg == "--games") {
            std::string value = argv[++i];
            if (!parseWhole(value, 100000, promo.games))
                return usage("--games: wants a whole number from 0 to 100000, not \"" + value + "\"");
        } else if (arg == "--auth-fails") {
            promo.authFails = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "washday-devserver: serves DIR on 127.0.0.1\n" << kUsage;
            return 0;
        } else {
            return usage("unknown argument \"" + arg + "\"");
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return usage("--root: not a folder: \"" + root + "\"");

    // Wait for Ctrl-C or a stop signal on this thread; block them before the server threads start.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::DevServer server(port);
        server.serveDirectory(root);
        server.crossPromo().setSwitches(promo);
        if (logRequests) {
            server.onRequest([](const devserver::Request& r) {
                std::string line = r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query);
                if (!r.body.empty() && !r.form.empty()) line += "  form: " + r.body;
                static std::mutex out;
                std::lock_guard<std::mutex> lock(out);
                std::cout << line << std::endl;
            });
        }
        std::cout << "washday-devserver: serving " << std::filesystem::canonical(root).string() << " at "
                  << server.baseUrl() << std::endl;
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

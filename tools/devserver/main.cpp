// washday-devserver: serves a folder on 127.0.0.1 for playing the game by hand.
//   washday-devserver [--port N] [--root DIR]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "devserver/DevServer.h"

namespace {

int usage(const std::string& problem) {
    std::cerr << "washday-devserver: " << problem << "\n"
              << "usage: washday-devserver [--port N] [--root DIR]\n";
    return 2;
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
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--port" || arg == "--root") && i + 1 >= argc) return usage(arg + " needs a value");
        if (arg == "--port") {
            std::string value = argv[++i];
            if (!parsePort(value, port)) return usage("--port: not a port number: \"" + value + "\"");
        } else if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage("serves DIR on 127.0.0.1");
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

// Whole-process start-up in the window: runs the washday program (one frame) on the display the
// environment names and times, from the moment the process is made, until its log says the first
// frame is shown. Prints each run and the median.
//
// Run from the repository root under an X server, e.g.:
//   xvfb-run -a build/release/bench/bench_window_start_bench [--runs N] [--washday PATH]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawning the program to its "first frame shown" line; negative when it never said so.
double oneRun(const std::string& washday, const std::string& dataDir) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::vector<std::string> args = {washday, "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, washday.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    double shown = -1;
    if (rc == 0) {
        std::string pending;
        char buf[4096];
        for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) {
            pending.append(buf, static_cast<size_t>(n));
            if (shown < 0 && pending.find("first frame shown") != std::string::npos)
                shown = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(pipeFd[0]);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::string washday = (std::filesystem::path(argv[0]).parent_path() / ".." / "src" / "app" / "washday").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--washday" && i + 1 < argc) washday = argv[++i];
        else {
            std::cerr << "usage: bench_window_start_bench [--runs N] [--washday PATH]\n";
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::cerr << "bench_window_start_bench: no DISPLAY (run it under xvfb-run)\n";
        return 2;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "washday-start-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::cerr << "bench_window_start_bench: cannot make a data folder\n";
        return 2;
    }
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        double t = oneRun(washday, tmpl);
        if (t < 0) {
            std::cerr << "bench_window_start_bench: " << washday << " showed no frame\n";
            std::filesystem::remove_all(tmpl);
            return 1;
        }
        times.push_back(t);
        std::printf("run %d: %.1f ms\n", r + 1, t);
    }
    std::filesystem::remove_all(tmpl);
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms to the first frame shown (%d runs)\n", times[times.size() / 2], runs);
    return 0;
}

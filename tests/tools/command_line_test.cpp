// The command lines of both front-ends: a bad flag or value is exit status 2 with a message naming it,
// before any window opens or any script line runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// A status of -1 means the program could not be started or did not exit normally, so it can't be
// mistaken for a real exit code.
struct Ran {
    int status;
    std::string output;
};

// Goes through the shell with args pasted in unquoted, so a case can carry quotes, redirections or
// a here-document of its own. Both output streams are merged, as messages are looked for in
// either.
Ran run(const std::string& program, const std::string& args) {
    // Leak checking is off so that a leak report can't alter the exit status or the output, and
    // the dummy audio driver lets the programs run without a sound device.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" + std::string(WASHDAY_BINARY_DIR) + "/" +
                      program + "' " + args + " 2>&1";
    Ran r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // Comes after the pipe is read to its end: closing earlier could cut the program off while it
    // still writes. The result is a wait status, which holds an exit code only when WIFEXITED says
    // so.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kGame = "src/app/washday";
const std::string kDrive = "tools/washday-drive/washday-drive";
}  // namespace

TEST(CommandLine, BadFlagsAndValuesAreNamed) {
    // The text in says is only a fragment to be found in the output, so the wording around it may
    // change freely.
    struct Case { const std::string* program; std::string args; const char* says; };
    const Case cases[] = {
        {&kGame, "--frames 99999999999", "--frames '99999999999': wants a whole number from 1 to 100000000"},
        {&kGame, "--frames 5abc", "--frames '5abc'"},
        {&kGame, "--frames", "--frames '': wants"},
        {&kGame, "--size 10x10", "each side a whole number from 64 to 16384"},
        {&kGame, "--size 640x", "--size '640x'"},
        {&kGame, "--device ''", "--device needs a value, not an empty text"},
        {&kGame, "--device phone", "--device 'phone': must be linux, android or ios"},
        {&kGame, "--seed 1.5", "--seed '1.5': wants a whole number"},
        {&kGame, "--bogus", "unknown option '--bogus'"},
        {&kGame, "--readback /tmp/x.png", "--readback needs --frames"},
        {&kGame, "--frames 1 --readback /", "--readback '/' is a folder"},
        {&kGame, "--settings /", "/: is a folder, not a settings file"},
        {&kDrive, "--bogus x.drive", "unknown option '--bogus'"},
        {&kDrive, "/tmp", "/tmp: is a folder, not a script"},
        {&kDrive, "--device '' x.drive", "--device needs a value"},
        {&kDrive, "--seed", "--seed needs a value"},
        {&kDrive, "</dev/null", "no script given"},
        {&kDrive, "a.drive b.drive", "one script only"},
    };
    // The shell has handled the arguments before the program sees them: '' arrives as an empty
    // argument, while </dev/null is no argument at all and leaves the driver without a script.
    for (auto& c : cases) {
        auto r = run(*c.program, c.args);
        EXPECT_EQ(r.status, 2) << *c.program << " " << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << *c.program << " " << c.args << "\n" << r.output;
    }
}

TEST(CommandLine, VersionAndHelpAnswerWithoutRunning) {
    for (const std::string* program : {&kGame, &kDrive}) {
        auto v = run(*program, "--version");
        EXPECT_EQ(v.status, 0) << v.output;
        EXPECT_NE(v.output.find(" 1.0.0"), std::string::npos) << v.output;
        auto h = run(*program, "--help");
        EXPECT_EQ(h.status, 0) << h.output;
        EXPECT_NE(h.output.find("--seed N"), std::string::npos) << h.output;
    }
}

TEST(CommandLine, TheDriverRunsAScriptFromStandardInputSeeded) {
    // The lone dash makes the driver read the here-document. Standard error is dropped because the
    // output is compared whole, and the quoted EOF keeps the shell from expanding the script's
    // text.
    auto r = run(kDrive, "--lang en --seed 7 - <<'EOF' 2>/dev/null\ntick 1\nprint main.frame\nEOF\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "main.frame = 1\n");
}

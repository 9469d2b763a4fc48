#pragma once
// Runs a small script against the game in the headless harness, for screenshots, demos and checks.
//
//   tick N | wait MS | tap X Y | tap PATH | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 STEPS | key back|menu|search|other | deactivate | activate
//   shot FILE.png | print PATH.PROPERTY | print-store STORE KEY | expect PATH.PROPERTY VALUE
//   until PATH.PROPERTY VALUE MS | set PATH.PROPERTY NUMBER | set-store STORE KEY NUMBER | restart
//   devserver (first command only: the cross-promotion server runs in-process) | # comment
//
// A failed expect or until prints what was found and stops with exit status 1; a malformed line
// (a bad word, a number out of its range) stops with status 2 and names the line; otherwise the
// status is 0. docs/drive-scripts.md describes every line and its limits.
#include <cstdint>
#include <functional>
#include <optional>
#include <iosfwd>
#include <string>

#include "runtime/device/Settings.h"
#include "runtime/display/Stage.h"

namespace drive {

struct Options {
    rt::Settings settings;
    std::string dataDir;   // empty: a fresh temporary directory
    std::function<void(rt::Stage&)> boot;
    bool echoLog = false;
    // Seeds the random source before the game starts (none: unpredictable).
    std::optional<uint64_t> seed;
};

// Runs the script; output lines go to `out`, errors to `err`. Returns the exit status.
int run(const std::string& script, const std::string& scriptName, const Options& options, std::ostream& out,
        std::ostream& err);

}  // namespace drive

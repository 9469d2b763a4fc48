#pragma once
// The SDL2 window front-end: shows the stage stretched to the window, feeds mouse, keys and focus
// to the runtime, and advances the virtual clock with the wall clock.
#include <string>

#include "runtime/device/Runtime.h"

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 768;
    bool fullscreen = false;
    // Stop after this many frames (0: run until closed); used by the smoke test.
    int maxFrames = 0;
    // Write the last frame drawn here (read back from the window surface), when set.
    std::string readbackPng;
};

// Runs the loop until the window closes or the game exits. Returns the exit status; `error`
// explains a failure to open the display.
int runWindow(rt::Runtime& runtime, const WindowOptions& options, std::string& error);

}  // namespace app

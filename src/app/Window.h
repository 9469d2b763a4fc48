#pragma once
// The SDL2 window front-end: shows the stage stretched to the window, feeds mouse, keys and focus
// to the runtime, and advances the virtual clock with the wall clock.
#include <string>
#include <thread>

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

// Opens the display (SDL's video: the X connection, its extensions and keyboard) on a worker
// thread from construction on, so that it happens while the game loads; runWindow takes it over.
// Made before the runtime starts; nothing else calls SDL's video in the meantime.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();  // closes it again when no window took it
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
    // Waits for the opening; true when SDL's video started, else `error` says why.
    bool take(std::string& error);

private:
    std::thread worker_;
    int status_ = 0;
    std::string error_;
    bool taken_ = false;
};

// Runs the loop until the window closes or the game exits. Returns the exit status; `error`
// explains a failure to open the display. `display` is the opening begun before the game loaded
// (none: it is opened here).
int runWindow(rt::Runtime& runtime, const WindowOptions& options, std::string& error,
              DisplayOpening* display = nullptr);

}  // namespace app

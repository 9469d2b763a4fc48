#pragma once
// One run of the game on a stage: applies the settings, prepares the storage roots and stores,
// loads the art and sound libraries, makes the stage and boots the game. Shared by the window
// front-end, the headless harness and the tools.
#include <functional>
#include <memory>
#include <string>

#include "runtime/device/Settings.h"
#include "runtime/display/Stage.h"

namespace rt {

// The assets folder: the product's environment variable when set, else its built-in folder.
std::string assetDirectory();

class Runtime {
public:
    Runtime() = default;
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // False with a message when the settings or the asset libraries cannot be used.
    bool start(const Settings& s, const std::function<void(Stage&)>& boot, bool loadAssets, std::string& error);
    // Flushes and closes the stores, stops sound and network work, takes the stage down and clears
    // the clock. Safe to call twice.
    void stop();
    bool running() const { return stage_ != nullptr; }
    Stage& stage() { return *stage_; }
    const StagePtr& stagePtr() const { return stage_; }

    // One frame: the scheduler tick, then the pointer re-test (over/out after tree changes).
    void frame();

private:
    StagePtr stage_;
};

}  // namespace rt

#pragma once
// The headless harness: boots a game on a stage in a fresh data directory and drives it the way a
// player would (taps, drags, keys, lifecycle), on the virtual clock. Used by tests and tools.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/device/Runtime.h"
#include "runtime/device/Settings.h"
#include "runtime/display/Stage.h"

namespace rt::testing {

struct HarnessOptions {
    // Builds the game on the stage (none: an empty stage).
    std::function<void(Stage&)> boot;
    Settings settings;
    // Empty: a fresh temporary directory, removed when the harness goes.
    std::string dataDir;
    // Load assets/art and assets/sounds before booting.
    bool loadAssets = true;
    // Echo log lines to stderr.
    bool echoLog = false;

    // How HTTP requests are answered.
    //  Offline: every request fails at once as refused, without traffic, so a run never depends on
    //           what listens on this machine (the answer arrives on the next frame).
    //  Live:    real HTTP. After each frame the harness waits, in real time and for at most 10 s,
    //           until `settled` holds (default: no request in flight) and the picture decoder is idle, so an answer arrives on the
    //           frame after its request however fast the machine is; a server that holds an answer
    //           tells `settled` so (an in-process dev server: in flight == its held count).
    enum class Network { Offline, Live };
    Network network = Network::Offline;
    std::function<bool()> settled;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // False when start-up failed; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    Stage& stage();
    const std::string& dataDir() const { return dataDir_; }

    // ---- time ----
    void tick(int frames = 1);
    // Ticks until at least `ms` of virtual time have passed.
    void advance(double ms);
    // Ticks until the predicate holds (true) or `limitMs` of virtual time have passed (false).
    bool runUntil(const std::function<bool()>& pred, double limitMs);

    // ---- pointer (stage coordinates, or the centre of an object found by path) ----
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    void tap(double x, double y);
    bool tap(const std::string& path);
    bool press(const std::string& path);
    // Press at the start, `steps` moves along the line (one tick apart), release at the end.
    void drag(double x1, double y1, double x2, double y2, int steps = 10);
    // The centre of an object's stage bounds.
    std::optional<Point> centreOf(const std::string& path);

    // ---- keys and lifecycle ----
    // Returns false when a listener prevented the key's default.
    bool key(int keyCode);
    bool back();
    bool menu();
    bool search();
    void deactivate();
    void activate();

    // ---- looking ----
    NodePtr find(const std::string& path);
    // "main.bar_content.loadbar.bar.scaleX" -> the property's value (none when path or property is absent).
    std::optional<Value> property(const std::string& pathDotProperty);
    bool snapshot(const std::string& pngFile, int width = 1280, int height = 768);

    // Stops (flushing stores) and starts again on the same data directory.
    bool restart();

private:
    bool start();
    // One frame, then (Live) the wait for the network to settle.
    void frame();
    HarnessOptions opts_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool ok_ = false;
    std::string error_;
    Runtime runtime_;
};

}  // namespace rt::testing

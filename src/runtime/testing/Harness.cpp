/*
 * Runs a game without a player by passing input to the runtime and advancing it one frame at a
 * time. Start-up installs the network hook, then starts the runtime on the data directory; tick,
 * advance, runUntil and drag all move time through frame(). Calls that take a path look the object
 * up with find() and report a missing one by their return value. The network hook belongs to the
 * whole process, so the harness started last decides how requests are answered.
 */
#include "runtime/testing/Harness.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/device/Product.h"
#include "runtime/input/Input.h"
#include "runtime/media/Media.h"
#include "runtime/net/Net.h"
#include "runtime/render/Snapshot.h"

namespace rt::testing {

namespace {
// The harness that started last: it owns the process-wide network hook, so an older harness going
// away after a newer one started (h = make_unique<Harness>(...)) leaves the newer one's hook alone.
const Harness* latest = nullptr;

// mkdtemp replaces the X characters in place, so the string returned is the real path. An empty
// result means failure, which the constructor turns into error().
std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "washday-harness-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}
}  // namespace

Harness::Harness(HarnessOptions options) : opts_(std::move(options)) {
    log::setEcho(opts_.echoLog);
    dataDir_ = opts_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTempDir();
        ownsDataDir_ = true;
    }
    if (dataDir_.empty()) {
        error_ = "cannot make a temporary data directory";
        return;
    }
    ok_ = start();
}

Harness::~Harness() {
    // Stopped before the directory is removed, because stopping still flushes the stores into it.
    runtime_.stop();
    if (latest == this) {
        net::setTransport({});
        latest = nullptr;
    }
    if (ownsDataDir_) {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    log::setEcho(true);
}

bool Harness::start() {
    // Set on restart too, so an older harness that restarts takes the hook back.
    latest = this;
    // The hook is in place before the runtime starts, so requests made while booting are answered
    // by it as well.
    if (opts_.network == HarnessOptions::Network::Offline) {
        net::setTransport([](const net::Request&, std::function<void(net::Response)> done) {
            net::Response r;
            r.error = "refused";
            done(std::move(r));
        });
    } else {
        net::setTransport({});
    }
    // Works on a copy, so opts_ stays as given and restart() can use it again.
    Settings s = opts_.settings;
    s.dataDir = dataDir_;
    if (!runtime_.start(s, opts_.boot, opts_.loadAssets, error_)) {
        log::trace("[rt.harness] start-up failed: " + error_);
        return false;
    }
    return true;
}

bool Harness::restart() {
    runtime_.stop();
    ok_ = start();
    return ok_;
}

Stage& Harness::stage() { return runtime_.stage(); }

void Harness::frame() {
    runtime_.frame();
    if (opts_.network != HarnessOptions::Network::Live) return;
    auto quiet = opts_.settled ? opts_.settled : [] { return net::inFlight() == 0; };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // Runs on every pass and before the test, so the decoder is flushed at least once even
        // when the network is already quiet.
        media::flush();  // pictures decoded in the background arrive on the next frame too
        if (quiet() || std::chrono::steady_clock::now() >= end) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Harness::tick(int frames) {
    for (int i = 0; i < frames && runtime_.running(); ++i) frame();
}

void Harness::advance(double ms) {
    // The 1e-9 in the loop absorbs rounding in summed frame times: at 49.9999999999 with an end of
    // 50 it stops instead of running one more frame.
    double end = scheduler().now() + ms;
    while (runtime_.running() && scheduler().now() + 1e-9 < end) frame();
}

bool Harness::runUntil(const std::function<bool()>& pred, double limitMs) {
    double end = scheduler().now() + limitMs;
    while (runtime_.running()) {
        // Tested before the clock, so a condition that already holds needs no frame, and it gets a
        // last look once the limit is reached.
        if (pred()) return true;
        if (scheduler().now() >= end) return false;
        frame();
    }
    return false;
}

void Harness::press(double x, double y) { input::pointerDown(stage(), {x, y}); }
void Harness::move(double x, double y) { input::pointerMove(stage(), {x, y}); }
void Harness::release(double x, double y) { input::pointerUp(stage(), {x, y}); }

// No frame runs between or after these events; a caller waiting for something that happens on a
// frame must tick.
void Harness::tap(double x, double y) {
    move(x, y);
    press(x, y);
    release(x, y);
}

std::optional<Point> Harness::centreOf(const std::string& path) {
    auto n = find(path);
    if (!n) return std::nullopt;
    Rect b = n->getBounds(nullptr);
    return Point{b.x + b.width / 2, b.y + b.height / 2};
}

bool Harness::tap(const std::string& path) {
    auto c = centreOf(path);
    if (!c) {
        log::trace("[rt.harness] tap: nothing at '" + path + "'");
        return false;
    }
    tap(c->x, c->y);
    return true;
}

bool Harness::press(const std::string& path) {
    auto c = centreOf(path);
    if (!c) {
        log::trace("[rt.harness] press: nothing at '" + path + "'");
        return false;
    }
    // Unlike tap, this leaves the pointer down until the caller releases it.
    move(c->x, c->y);
    press(c->x, c->y);
    return true;
}

void Harness::drag(double x1, double y1, double x2, double y2, int steps) {
    // At least one step, so the pointer reaches the end point before the release. From 0 to 100 in
    // 4 steps it moves to 25, 50, 75 and 100.
    if (steps < 1) steps = 1;
    move(x1, y1);
    press(x1, y1);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        tick();
    }
    release(x2, y2);
}

bool Harness::key(int keyCode) { return input::keyDown(keyCode); }
bool Harness::back() { return key(input::Key::BACK); }
bool Harness::menu() { return key(input::Key::MENU); }
bool Harness::search() { return key(input::Key::SEARCH); }
void Harness::deactivate() { Application::instance().deactivate(); }
void Harness::activate() { Application::instance().activate(); }

NodePtr Harness::find(const std::string& path) {
    if (!runtime_.running()) return nullptr;
    if (path.empty() || path == "stage") return runtime_.stagePtr();
    return stage().find(path);
}

std::optional<Value> Harness::property(const std::string& pathDotProperty) {
    // The last dot splits path from property, so the path may contain dots itself. With nothing
    // before the dot the path is empty and find() gives the stage.
    auto dot = pathDotProperty.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    auto node = find(pathDotProperty.substr(0, dot));
    if (!node) return std::nullopt;
    Value v;
    if (!node->getProperty(pathDotProperty.substr(dot + 1), v)) return std::nullopt;
    return v;
}

bool Harness::snapshot(const std::string& pngFile, int width, int height) {
    std::string err;
    if (!render::snapshotToPng(stage(), width, height, pngFile, &err)) {
        log::trace("[rt.harness] snapshot failed: " + err);
        return false;
    }
    return true;
}

}  // namespace rt::testing

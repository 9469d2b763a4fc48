#pragma once
// A tool dragged over a piece and counting strokes on the tool's own pointer moves (the ironing
// scene's iron).
//
// A press on the armed tool stops a glide of the tool that is still under way, raises the tool to
// the top of its parent and drags it with its centre on the pointer; the tool's pointer-move and the
// stage's pointer-up are bound. On every move of the tool:
//  - when it touches a return zone, `onZone` runs, the drag ends and the tool glides home quickly
//    (the bindings stay, as a release is still to come);
//  - independently, when it overlaps the target and `counts` allows, the stroke counts (`strokes`
//    rises by one and `onStroke` gets the new count).
// A release anywhere ends the drag, unbinds and glides the tool home; the count stays, so a later
// press goes on where it stopped. `onHome` runs when a glide home ends. All listeners and glides are
// owned by `clock`; finish() ends the work (unbinds, disarms, count back to 0).
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"

namespace levels::common {

class StrokeTool {
public:
    struct Config {
        std::function<std::shared_ptr<rt::Node>()> target;
        std::function<bool()> counts;  // extra condition for a stroke (none: overlap alone)
        std::function<std::vector<std::shared_ptr<rt::Node>>()> zones;
        rt::Point home;
        double releaseSecs = 0.5;
        double zoneSecs = 0.2;
        std::function<void()> onPress;      // after the pickup steps
        std::function<void()> beforeMove;   // first thing on every move
        std::function<void()> onZone;       // a return zone was touched (before the drag ends)
        std::function<void()> onRelease;    // at the release (before the glide)
        std::function<void(int)> onStroke;  // the new count
        std::function<void()> onHome;
    };

    StrokeTool(rt::Node& clock, Config cfg);
    ~StrokeTool();
    StrokeTool(const StrokeTool&) = delete;
    StrokeTool& operator=(const StrokeTool&) = delete;

    // The tool answers pointer down (it keeps answering until finish or cancel).
    void arm(const std::shared_ptr<rt::Clip>& tool);
    // Ends the work: the drag, both bindings and the press; the count goes back to 0.
    void finish();
    Config& config() { return cfg_; }
    // As finish, and a glide of the tool still under way stops where it is.
    void cancel();
    bool held() const { return held_; }
    int strokes = 0;

private:
    void press();
    void move();
    void release();
    void glideHome(double secs);

    rt::Node& clock_;
    Config cfg_;
    std::weak_ptr<rt::Clip> tool_;
    rt::Connection press_;
    rt::Connection move_;
    rt::Connection up_;
    bool held_ = false;
};

}  // namespace levels::common

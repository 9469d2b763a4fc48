/*
 * Turns a press on one armed clip into a drag, counts the moves that overlap the target and tweens
 * the tool home. arm() binds only the press; press() adds the move and pointer-up listeners, and
 * release() drops those two while the press stays bound for the next pickup. The tool is held
 * weakly and locked again in each step, so a tool that has gone ends the step quietly.
 */
#include "levels/common/StrokeTool.h"

#include "runtime/anim/Tween.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::common {

StrokeTool::StrokeTool(rt::Node& clock, Config cfg) : clock_(clock), cfg_(std::move(cfg)) {}

StrokeTool::~StrokeTool() { cancel(); }

void StrokeTool::arm(const std::shared_ptr<rt::Clip>& tool) {
    press_.disconnect();
    tool_ = tool;
    if (!tool) return;
    tool->setMouseEnabled(true);
    tool->setMouseChildren(false);
    press_ = clock_.listen(tool, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { press(); });
}

void StrokeTool::press() {
    auto tool = tool_.lock();
    rt::Stage* stage = clock_.stage();
    if (!tool || !stage || !tool->onStage()) return;
    // A glide still under way gives way to the hand that takes the tool again.
    rt::anim::killTweensOf(tool, {"x", "y"});
    held_ = true;
    tool->beginDrag(true);
    if (rt::Container* parent = tool->parent()) parent->setChildIndex(tool.get(), parent->numChildren() - 1);
    // Dropped before binding again, so a press with no release before it does not leave a move
    // counted twice.
    move_.disconnect();
    up_.disconnect();
    move_ = clock_.listen(tool, rt::PointerEvent::MOUSE_MOVE, [this](rt::Event&) { move(); });
    up_ = clock_.listen(*stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); });
    if (cfg_.onPress) cfg_.onPress();
}

void StrokeTool::move() {
    auto tool = tool_.lock();
    if (!tool) return;
    if (cfg_.beforeMove) cfg_.beforeMove();
    if (cfg_.zones) {
        for (auto& z : cfg_.zones()) {
            // The first zone touched ends the loop but not the move: one that touches a zone and
            // the target glides home and still counts a stroke.
            if (!z || !z->onStage() || !tool->overlaps(*z)) continue;
            if (cfg_.onZone) cfg_.onZone();
            tool->endDrag();
            held_ = false;
            glideHome(cfg_.zoneSecs);
            break;
        }
    }
    auto target = cfg_.target ? cfg_.target() : nullptr;
    if (!target || !target->onStage() || !tool->overlaps(*target)) return;
    if (cfg_.counts && !cfg_.counts()) return;
    // Five counted moves, a release and three more give 8, since only finish() resets the count.
    ++strokes;
    if (cfg_.onStroke) cfg_.onStroke(strokes);
}

void StrokeTool::release() {
    auto tool = tool_.lock();
    // Runs while held_ is still true and the drag is still on.
    if (cfg_.onRelease) cfg_.onRelease();
    if (tool) tool->endDrag();
    held_ = false;
    move_.disconnect();
    up_.disconnect();
    glideHome(cfg_.releaseSecs);
}

void StrokeTool::glideHome(double secs) {
    auto tool = tool_.lock();
    if (!tool) return;
    clock_.tween(tool, secs, {{"x", cfg_.home.x}, {"y", cfg_.home.y}}, [this] {
        if (cfg_.onHome) cfg_.onHome();
    });
}

void StrokeTool::finish() {
    if (auto tool = tool_.lock()) {
        tool->endDrag();
        tool->setMouseEnabled(false);
    }
    held_ = false;
    move_.disconnect();
    up_.disconnect();
    press_.disconnect();
    strokes = 0;
}

void StrokeTool::cancel() {
    finish();
    // finish() leaves a glide running, so it is stopped here; only the x and y tweens are named.
    if (auto tool = tool_.lock()) rt::anim::killTweensOf(tool, {"x", "y"});
}

}  // namespace levels::common

/*
 * Converts points between output pixels and the fixed design space, and on each scheduler frame
 * walks the display tree depth first, advancing each clip before its children. The walk goes over
 * copied child lists, so a clip's script may add or remove nodes meanwhile; a node that has left
 * its parent before its turn is skipped.
 */
#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/core/Scheduler.h"

namespace rt {

Stage::Stage() {
    setName("stage");
    frameHook_ = scheduler().onFrame([this] { advanceClips(); });
}

Stage::~Stage() { frameHook_.disconnect(); }

// Sizes below 1 become 1, since outputToStage() divides by them.
void Stage::setOutputSize(int w, int h) {
    outW_ = std::max(1, w);
    outH_ = std::max(1, h);
}

Point Stage::outputToStage(Point p) const {
    return {p.x * kDesignWidth / outW_, p.y * kDesignHeight / outH_};
}

Point Stage::stageToOutput(Point p) const {
    return {p.x * outW_ / kDesignWidth, p.y * outH_ / kDesignHeight};
}

void Stage::advanceClips() {
    auto keep = weak_from_this().lock();
    uint64_t frame = scheduler().frameCount();
    auto snapshot = children();
    for (auto& c : snapshot)
        if (c->parent() == this) advanceTree(*c, frame);
}

void Stage::advanceTree(Node& n, uint64_t frame) {
    auto keep = n.weak_from_this().lock();
    if (auto* clip = dynamic_cast<Clip*>(&n)) {
        // A clip made during this tick does not move on yet, but its first frame's script runs now.
        if (clip->bornFrame() != frame || clip->firstFramePending()) clip->advance();
    }
    auto* c = dynamic_cast<Container*>(&n);
    if (!c) return;
    auto snapshot = c->children();
    for (auto& ch : snapshot)
        if (ch->parent() == c) advanceTree(*ch, frame);
}

}  // namespace rt

/*
 * Moves a clip through its frames, building the timeline's children for a frame and then running
 * that frame's script. Jumps and steps from code pass through changeFrame, ticks through advance,
 * and both meet in enterFrame. Building and scripts can call back into the same clip, so the frame
 * number is stored before either runs and checked again after the build. A flag shared by
 * enterFrame and advance makes sure the first frame's script isn't skipped as a frame already on
 * show.
 */
#include "runtime/display/Clip.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"

namespace rt {

namespace {
const std::vector<FrameLabel> kNoLabels;
thread_local std::shared_ptr<const Timeline> tPendingTimeline;
}  // namespace

void Clip::setPendingTimeline(std::shared_ptr<const Timeline> timeline) { tPendingTimeline = std::move(timeline); }

std::shared_ptr<const Timeline> Clip::takePendingTimeline() {
    // Moved out and cleared before the caller builds anything, so one pending timeline serves one
    // clip.
    auto t = std::move(tPendingTimeline);
    tPendingTimeline.reset();
    return t;
}

Clip::Clip() : born_(scheduler().frameCount()) {
    // Taken before building, so that clips created while building frame 1 start empty-handed.
    if (auto pending = takePendingTimeline()) setTimeline(std::move(pending));
}

Clip::Clip(std::shared_ptr<const Timeline> timeline) : born_(scheduler().frameCount()) {
    setTimeline(std::move(timeline));
}

Clip::~Clip() = default;

void Clip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    // Children of a former timeline leave with it; children added by code stay.
    for (auto& [key, weak] : slots_)
        if (auto n = weak.lock(); n && n->parent() == this) removeChild(n.get());
    timeline_ = std::move(timeline);
    // The old placements go before the build, which then starts from previous frame 0 with no
    // slots filled. Scripts and the pending first frame are left as they were.
    slots_.clear();
    frame_ = 1;
    if (timeline_) {
        timeline_->build(*this, 1, 0);
        // The timeline's own stop is applied here because advance runs the first script without
        // asking stopsAt; that script can still call play.
        if (timeline_->stopsAt(1)) playing_ = false;
    }
}

int Clip::totalFrames() const { return timeline_ ? std::max(1, timeline_->totalFrames()) : 1; }

const std::vector<FrameLabel>& Clip::labels() const { return timeline_ ? timeline_->labels() : kNoLabels; }

std::string Clip::currentLabel() const {
    const FrameLabel* best = nullptr;
    for (auto& l : labels())
        if (l.frame <= frame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? best->name : std::string();
}

std::string Clip::currentFrameLabel() const {
    for (auto& l : labels())
        if (l.frame == frame_) return l.name;
    return {};
}

int Clip::frameOf(const std::string& label) const {
    for (auto& l : labels())
        if (l.name == label) return l.frame;
    return 0;
}

void Clip::playFrom(int frame) { changeFrame(frame, true); }
void Clip::goTo(int frame) { changeFrame(frame, false); }

namespace {
void logMissingLabel(const char* call, const std::string& label, const Clip& clip) {
    log::rt("display", std::string(call) + ": no label '" + label + "' in clip '" + clip.name() + "' (" +
                           (clip.timeline() ? "symbol '" + clip.timeline()->symbolName() + "'" : std::string("no symbol")) +
                           "); frame stays " + std::to_string(clip.currentFrame()));
}
}  // namespace

void Clip::playFrom(const std::string& label) {
    int f = frameOf(label);
    if (!f) return logMissingLabel("playFrom", label, *this);
    changeFrame(f, true);
}

void Clip::goTo(const std::string& label) {
    int f = frameOf(label);
    if (!f) return logMissingLabel("goTo", label, *this);
    changeFrame(f, false);
}

// On the last frame the target equals the current frame, so the call just stops the clip.
void Clip::step() { changeFrame(std::min(frame_ + 1, totalFrames()), false); }

void Clip::stepBack() { changeFrame(std::max(frame_ - 1, 1), false); }

void Clip::addFrameScript(int frame, std::function<void()> script) {
    if (frame < 1) {
        log::rt("display", "addFrameScript: frame " + std::to_string(frame) + " does not exist in '" + name() + "'");
        return;
    }
    if (script) scripts_[frame] = std::move(script);
    else scripts_.erase(frame);
}

void Clip::changeFrame(int target, bool playAfter) {
    target = std::clamp(target, 1, totalFrames());
    // Set before entering the frame, so that the timeline's stop or the frame's script has the
    // last word. It takes effect even when the target is already on show.
    playing_ = playAfter;
    enterFrame(target);
}

void Clip::enterFrame(int target) {
    // Holds the clip alive if a script or a child's constructor drops its last owner. It is null
    // while the clip is still being constructed.
    auto keep = weak_from_this().lock();
    int previous = frame_;
    bool first = firstPending_;
    // Cleared before any callback, so a nested jump doesn't take the clip for a new one. Entering
    // frame 1 of a new clip runs its script but skips the build, since its children exist already.
    firstPending_ = false;
    // A jump to the frame on show changes nothing (its script has run already).
    if (target == previous && !first) return;
    frame_ = target;
    if (timeline_ && target != previous) timeline_->build(*this, target, previous);
    // A change made while building (a child's constructor jumping this clip) wins.
    if (frame_ != target) return;
    if (timeline_ && timeline_->stopsAt(target)) playing_ = false;
    auto it = scripts_.find(target);
    if (it != scripts_.end()) {
        auto script = it->second;  // the script may replace itself
        script();
    }
}

void Clip::advance() {
    // This tick is spent on the first frame's script, even for a stopped clip; moving on waits for
    // the next tick.
    if (firstPending_) {
        firstPending_ = false;
        auto it = scripts_.find(frame_);
        if (it != scripts_.end()) {
            auto keep = weak_from_this().lock();
            auto script = it->second;
            script();
        }
        return;
    }
    if (!playing_) return;
    int total = totalFrames();
    if (total <= 1) return;
    // A playing clip of three frames shows 1, 2, 3, then 1 again.
    int next = frame_ >= total ? 1 : frame_ + 1;
    enterFrame(next);
}

bool Clip::getProperty(std::string_view p, Value& out) const {
    if (p == "frame" || p == "currentFrame") out = frame_;
    else if (p == "label" || p == "currentLabel") out = currentLabel();
    else if (p == "totalFrames") out = totalFrames();
    else if (p == "isPlaying") out = playing_;
    else return Container::getProperty(p, out);
    return true;
}

bool Clip::setProperty(std::string_view p, const Value& v) {
    if (p == "frame" || p == "currentFrame") goTo(static_cast<int>(v.toNumber()));
    else return Container::setProperty(p, v);
    return true;
}

}  // namespace rt

#pragma once
// A container with a timeline: numbered frames (from 1), labels and a script per frame.
//
// - A frame that the clip shows runs its script, whether reached by playing on, by a jump or by a step.
// - goTo/play/step from code change the frame at once: the frame's timeline children exist and its
//   script has run before the call returns (re-entrant calls included: a goto inside a frame script
//   wins, the rest of the outer change is dropped). A jump to the frame on show does nothing.
// - A frame past the last one lands on the last; a missing label is logged and changes nothing.
// - A new clip plays from frame 1 unless a script stops it; frame 1's script runs at the first tick
//   that finds the clip on stage, or at the first jump, whichever comes first.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Container.h"

namespace rt {

class Clip;

struct FrameLabel {
    std::string name;
    int frame = 1;
    bool operator==(const FrameLabel&) const = default;
};

// The drawn content of a timeline, shared by every clip of one symbol (implemented by rt::art).
class Timeline {
public:
    virtual ~Timeline() = default;
    virtual int totalFrames() const = 0;
    virtual const std::vector<FrameLabel>& labels() const = 0;
    // Brings the clip's timeline children to `frame`, coming from `previous` (0 for a new clip):
    // keeps children that stay, builds those that begin, removes those that end, and applies each
    // child's placement for the frame.
    virtual void build(Clip& clip, int frame, int previous) const = 0;
    virtual std::string symbolName() const = 0;
    // Whether a clip that shows `frame` stops there (the art's own stop, applied before the
    // frame's script, which may play on).
    virtual bool stopsAt(int frame) const {
        (void)frame;
        return false;
    }
};

class Clip : public Container {
public:
    // A code-only clip of one frame, or a clip of the pending timeline when one is set.
    Clip();
    // A clip drawn by a timeline; frame 1's children are built here.
    explicit Clip(std::shared_ptr<const Timeline> timeline);
    ~Clip() override;

    // Attaches a timeline after construction (classes linked to a symbol are built this way).
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // Label of the current frame or of the nearest labelled frame before it ("" when none).
    std::string currentLabel() const;
    // Label set exactly on the current frame ("" when none).
    std::string currentFrameLabel() const;
    const std::vector<FrameLabel>& labels() const;
    // Frame of a label, 0 when absent.
    int frameOf(const std::string& label) const;
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void playFrom(int frame);
    void playFrom(const std::string& label);
    void goTo(int frame);
    void goTo(const std::string& label);
    void step();  // one frame on and stop (stays on the last frame)
    void stepBack();  // one frame back and stop (stays on frame 1)

    // Registers the script run each time `frame` is shown; an empty function removes it.
    void addFrameScript(int frame, std::function<void()> script);
    template <class T>
    void addFrameScript(int frame, void (T::*member)()) {
        T* self = static_cast<T*>(this);
        addFrameScript(frame, [self, member] { (self->*member)(); });
    }

    // Phase 3 of the tick: a playing clip moves one frame on (from the last frame back to the first,
    // when it has more than one); a clip whose first frame has not run yet runs it instead.
    void advance();

    bool getProperty(std::string_view prop, Value& out) const override;
    bool setProperty(std::string_view prop, const Value& v) override;

    // The timeline that the next default-constructed Clip of this thread takes and builds (set by
    // rt::art::create right before it constructs a linked class, so that the class's constructor
    // finds its children). Taking it clears it, so clips created while building are not affected.
    static void setPendingTimeline(std::shared_ptr<const Timeline> timeline);
    static std::shared_ptr<const Timeline> takePendingTimeline();

    // Timeline bookkeeping used by rt::art: the child currently standing for each placement.
    std::map<uint64_t, std::weak_ptr<Node>>& timelineSlots() { return slots_; }
    // Frame number of the tick in which this clip was created (it does not advance in that tick).
    uint64_t bornFrame() const { return born_; }
    // The first frame's script has not run yet.
    bool firstFramePending() const { return firstPending_; }

private:
    void changeFrame(int target, bool playAfter);
    void enterFrame(int target);

    std::shared_ptr<const Timeline> timeline_;
    std::map<int, std::function<void()>> scripts_;
    std::map<uint64_t, std::weak_ptr<Node>> slots_;
    int frame_ = 1;
    bool playing_ = true;
    bool firstPending_ = true;
    uint64_t born_ = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt

#pragma once
// A symbol of the art library: a timeline of layers of keyframes, shared by every clip of it.
//
// Building a frame (Symbol::build) keeps one node per "run": a placement or text field that goes on
// across contiguous keyframes of one layer with the same symbol and instance name. A run's node is
// kept while the clip moves between frames of the run and is built afresh (in its drawn state)
// whenever the run is entered from a frame outside it. The static shapes of a keyframe are drawn by
// one rt::Shape child per keyframe span, at the bottom of that keyframe's content.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/TextField.h"

namespace rt::art {

// The placed values that a tween interpolates.
struct PlacementState {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    ColorTransform tint;  // identity when untinted
    bool operator==(const PlacementState&) const = default;
};

struct PlacementDef {
    std::string symbol;
    std::string name;  // instance name ("" for none)
    PlacementState state;
    std::vector<Filter> filters;
    bool visible = true;
    std::string tween;  // "" for no tween, else an easing name ("linear", "quadInOut", ...)
    uint64_t run = 0;   // identity of the object across contiguous keyframes (set by the loader)
    int tweenTo = -1;   // index of the matching placement in the next keyframe while tweening
};

struct TextDef {
    std::string name;
    double x = 0, y = 0, width = 100, height = 20;
    TextFormat format;  // size, bold, colour, alignment, font
    std::string text;
    bool multiline = false;
    bool wordWrap = false;
    uint64_t run = 0;
};

struct Keyframe {
    int start = 1;     // first frame (1-based)
    int duration = 1;  // frames shown
    std::vector<ShapeItem> shapes;
    std::vector<TextDef> texts;
    std::vector<PlacementDef> placements;
    uint64_t shapeRun = 0;  // slot of the keyframe's rt::Shape (0 when it has no shapes)
    int end() const { return start + duration - 1; }
    bool covers(int frame) const { return frame >= start && frame <= end(); }
};

struct Layer {
    std::string name;
    std::vector<Keyframe> keyframes;  // sorted by start, not overlapping
    // Index of the keyframe that covers `frame`, -1 when none.
    int keyframeAt(int frame) const;
};

class Symbol : public Timeline {
public:
    std::string name;
    std::string file;  // source the symbol was read from
    int frames = 1;
    std::vector<FrameLabel> frameLabels;
    std::vector<Layer> layers;
    std::vector<int> stopFrames;  // frames where a playing clip stops

    int totalFrames() const override { return frames; }
    const std::vector<FrameLabel>& labels() const override { return frameLabels; }
    void build(Clip& clip, int frame, int previous) const override;
    std::string symbolName() const override { return name; }
    bool stopsAt(int frame) const override;

    // Placement values of a placement at `frame` (interpolated while tweening).
    PlacementState stateAt(int layer, int keyframe, int placement, int frame) const;
    // Frame span [first, last] of the run that `run` names in `layer` (0,0 when unknown).
    std::pair<int, int> runSpan(int layer, uint64_t run) const;

    // Gives every placement, text field and shape group its run identity and tween target.
    // Returns problems found (a tween without a matching placement in the next keyframe).
    std::vector<std::string> link();

private:
    std::vector<std::vector<std::pair<uint64_t, std::pair<int, int>>>> spans_;  // per layer
};

// Easing curves by name for placement tweens: linear, quadIn/Out/InOut, cubicIn/Out/InOut,
// sineIn/Out/InOut, backOut, bounceOut.
bool easingExists(const std::string& name);
double applyEasing(const std::string& name, double t);

}  // namespace rt::art

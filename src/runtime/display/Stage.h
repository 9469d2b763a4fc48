#pragma once
// The root of the display tree: the 1280 x 768 design space, stretched to the output on each axis.
#include <memory>
#include <optional>

#include "runtime/display/Clip.h"

namespace rt {

class Stage : public Container {
public:
    static constexpr double kDesignWidth = 1280;
    static constexpr double kDesignHeight = 768;

    Stage();
    ~Stage() override;

    double stageWidth() const { return kDesignWidth; }
    double stageHeight() const { return kDesignHeight; }
    // Size of the output (window or snapshot) in pixels; the design space is stretched to it.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    void setOutputSize(int w, int h);
    // Output pixel to design point and back (exact fit).
    Point outputToStage(Point p) const;
    Point stageToOutput(Point p) const;

    // Settings the game sets; the runtime always draws with exact fit.
    std::string scaleMode = "exactFit";
    std::string align = "TL";
    std::string displayState = "normal";
    std::string quality = "high";
    // Drawn behind everything (0xRRGGBB); snapshots are opaque on it.
    uint32_t backgroundColor = 0xFFFFFF;
    // Touch-point mode: the stage also gets touchBegin/touchMove/touchEnd.
    bool touchPointMode = false;

    // Advances every playing clip on the stage by one frame, parents before children, in display
    // order (phase 3 of the tick). Hooked to the scheduler while the stage exists.
    void advanceClips();

    // The object that currently takes keyboard focus (none by default).
    std::weak_ptr<Node> focus;

    // The pointer and drag state kept by rt::input.
    struct DragState {
        std::weak_ptr<Container> target;
        bool lockCenter = false;
        Point offset;  // origin minus pointer, parent space
        std::optional<Rect> bounds;
    };
    DragState drag;
    Point pointer;  // last pointer position, stage space
    std::weak_ptr<Node> overTarget;
    std::weak_ptr<Node> downTarget;
    bool pointerDown = false;

private:
    void advanceTree(Node& n, uint64_t frame);
    int outW_ = 1280, outH_ = 768;
    Connection frameHook_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt

#pragma once
// Carrying one piece at a time to a drop zone, with the drop test on every pointer-over of the stage
// and once more at the release (the ironing scene's garments, folded garments and piles).
//
// Two forms:
//  - direct: the pressed piece itself follows the pointer with its centre on it; its position (as
//    whole pixels) goes to `xi`/`yi` and its depth to `si`, and it is raised to the top of its
//    parent. A miss glides it back to (xi, yi), puts it back at its depth and lets it answer again.
//  - stand-in (Config::standIn set): the pressed piece is hidden and a copy is dragged in its place,
//    put on top of a layer (the shell's level container) at a start point. A miss glides the copy
//    to a return point, hides it and shows the piece again, which still answers.
// A press during a carry or a return does nothing, so one piece is carried at a time. Accepting
// ends the drag, unbinds, and hands the piece to the scene; a stand-in copy is hidden first.
//
// All of the carry's listeners and glides are owned by `clock` (a node of the scene), so they stop
// with it; cancel() ends a carry or a return at once, without callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Object.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"

namespace levels::common {

class Carry {
public:
    using PieceFn = std::function<void(const std::shared_ptr<rt::Clip>&)>;
    struct StandIn {
        // The copy dragged for a pressed piece, and the layer it is put on top of.
        std::function<std::shared_ptr<rt::Clip>(const std::shared_ptr<rt::Clip>&)> copyOf;
        std::function<std::shared_ptr<rt::Container>()> layer;
        rt::Point start;
        rt::Point returnTo;
    };
    struct Config {
        std::function<std::shared_ptr<rt::Node>()> target;  // the drop zone
        double returnSecs = 0.5;
        std::optional<StandIn> standIn;
        std::function<void()> beforeTest;  // on every pointer-over, before the drop test
        PieceFn onPickup;    // after the pickup steps
        PieceFn onAccept;    // the piece (not the copy) that reached the zone
        PieceFn onReturned;  // when a missed piece (or its copy) is back
    };

    Carry(rt::Node& clock, Config cfg);
    ~Carry();
    Carry(const Carry&) = delete;
    Carry& operator=(const Carry&) = delete;

    // The piece answers pointer down (again); disarm stops it answering.
    void arm(const std::shared_ptr<rt::Clip>& piece);
    void disarm();
    Config& config() { return cfg_; }
    // Ends a carry or a return in progress without calling back; a stand-in copy is hidden.
    void cancel();
    // A piece is being carried or is on its way back.
    bool busy() const { return carrying_ || returning_; }
    bool carrying() const { return carrying_; }

    // What the scene reads: the piece and what moves (the piece or its copy), the pickup point
    // and depth of a direct carry.
    std::shared_ptr<rt::Clip> piece;
    std::shared_ptr<rt::Clip> mover;
    int32_t xi = 0;
    int32_t yi = 0;
    int si = 0;

private:
    void pickup(const std::shared_ptr<rt::Clip>& p);
    bool test();
    void accept();
    void release();
    void endDrag();
    void returned();

    rt::Node& clock_;
    Config cfg_;
    rt::Connection press_;
    rt::Connection over_;
    rt::Connection up_;
    rt::anim::TweenPtr glide_;
    bool carrying_ = false;
    bool returning_ = false;
    rt::Weak<rt::Container> takenFrom_;
};

}  // namespace levels::common

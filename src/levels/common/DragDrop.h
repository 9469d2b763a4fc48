#pragma once
// One drag at a time, with a drop test by bounds overlap, acceptance and return, as the gathering,
// drying and sorting scenes use it (the catching scene drags its baskets its own way).
//
// Pickup (pointer down on an armed item): the item becomes `dummy_mc`, its number (the digits after
// the prefix of its instance name) goes to `str`, its position as whole pixels to `xi`/`yi` and its
// depth to `si`; it is raised to the top of its parent, gets the white glow and follows the pointer
// with its origin on it. Every item of the set stops answering, so the pointer passes through the
// held one. The stage's pointer-over runs the drop test (target's hit zone overlapping the item,
// plus the scene's own condition) and its pointer-up the release.
// Acceptance sets `hj`, unbinds, stops the drag and hands the item to the scene (onAccept). A
// release without acceptance glides the item back to (xi, yi) and, when it arrives, puts it back at
// its depth (only if it still has the parent it was taken from: a room change may have removed it)
// and calls onReturned. Every callback runs on the scene's own time (nothing after take-down).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"

namespace levels::common {

class LevelBase;

class DragDrop {
public:
    using ItemFn = std::function<void(const std::shared_ptr<rt::Clip>&)>;
    struct Config {
        std::string prefix = "item";
        double returnSecs = 0.4;
        // The drop zone for the held item.
        std::function<std::shared_ptr<rt::Node>(const std::shared_ptr<rt::Clip>&)> hitOf;
        // Extra condition of acceptance (none: overlap alone).
        std::function<bool(const std::shared_ptr<rt::Clip>&)> accepts;
        ItemFn onPickup;    // after the common pickup steps (sound, hand, glows of the scene)
        ItemFn onAccept;    // the scene places and counts the item
        ItemFn onRelease;   // at a release without acceptance (before the glide)
        ItemFn onReturned;  // when the glide has ended
    };

    DragDrop(LevelBase& scene, Config cfg);
    ~DragDrop();
    DragDrop(const DragDrop&) = delete;
    DragDrop& operator=(const DragDrop&) = delete;

    // The items of the current set answer pointer down (again); disarm stops them.
    void arm(const std::vector<std::shared_ptr<rt::Clip>>& items);
    void disarm(const std::vector<std::shared_ptr<rt::Clip>>& items);
    Config& config() { return cfg_; }
    bool holding() const { return dummy_mc != nullptr && !hj && dragging_; }

    // Drag state under the names every dragging scene uses.
    std::shared_ptr<rt::Clip> dummy_mc;
    int32_t str = 0;
    int32_t xi = 0;
    int32_t yi = 0;
    int si = 0;
    bool hj = false;

    // The number after `prefix` in an instance name (0 when there is none).
    static int32_t numberOf(const std::string& name, const std::string& prefix);

private:
    void pickup(const std::shared_ptr<rt::Clip>& item);
    void dropTest();
    void release();
    void endDrag();

    LevelBase& scene_;
    Config cfg_;
    std::vector<std::weak_ptr<rt::Clip>> set_;
    std::vector<rt::Connection> presses_;
    rt::Connection over_;
    rt::Connection up_;
    bool dragging_ = false;
    rt::Weak<rt::Container> takenFrom_;
};

}  // namespace levels::common

/*
 * Moves one item at a time from pickup() to either acceptance in dropTest() or a glide home from
 * release(). `dragging_` marks the time the item follows the pointer and `hj` that it was
 * accepted; both tests leave early on either, so an item is settled once. Press listeners stay
 * connected across disarm(), which just switches the items' input off, and arm() switches it on
 * again. After a pickup the whole set is off until the scene calls arm().
 */
#include "levels/common/DragDrop.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "levels/common/LevelBase.h"
#include "runtime/input/Events.h"

namespace levels::common {

namespace {
// Out-of-range values stop at the limits and do not wrap: 3e9 gives 2147483647, -7.9 gives -7, and
// NaN or infinity gives 0.
int32_t toInt32(double v) {
    // A 32-bit integer conversion: the fraction is dropped (towards zero).
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (t < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}
}  // namespace

DragDrop::DragDrop(LevelBase& scene, Config cfg) : scene_(scene), cfg_(std::move(cfg)) {}

DragDrop::~DragDrop() {
    for (auto& c : presses_) c.disconnect();
    over_.disconnect();
    up_.disconnect();
}

// With prefix "item", "item12" gives 12 and "item3b" gives 3, as reading stops at the first
// non-digit; "item" and "box4" give 0.
int32_t DragDrop::numberOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int64_t v = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) break;
        v = v * 10 + (name[i] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the name is:
        // "item2147483648" gives 0.
        if (v > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(v);
}

void DragDrop::arm(const std::vector<std::shared_ptr<rt::Clip>>& items) {
    // Drop the bindings of items that are gone (a room's items are rebuilt each time it is shown).
    for (auto& c : presses_)
        if (!c.connected()) c = {};
    for (auto& item : items) {
        if (!item) continue;
        LevelBase::setArmed(item, true);
        bool known = false;
        for (auto& w : set_)
            if (w.lock() == item) known = true;
        // An item armed before still has its listener; a second one would run pickup() twice for
        // one press.
        if (known) continue;
        set_.push_back(item);
        std::weak_ptr<rt::Clip> weak = item;
        presses_.push_back(scene_.listen(item, rt::PointerEvent::MOUSE_DOWN, [this, weak](rt::Event&) {
            if (auto it = weak.lock()) pickup(it);
        }));
    }
    std::erase_if(set_, [](const std::weak_ptr<rt::Clip>& w) { return w.expired(); });
}

void DragDrop::disarm(const std::vector<std::shared_ptr<rt::Clip>>& items) {
    for (auto& item : items) LevelBase::setArmed(item, false);
}

void DragDrop::pickup(const std::shared_ptr<rt::Clip>& item) {
    // The listener outlives disarm(), so the item's input switch is checked here as well.
    if (scene_.takenDown() || dragging_ || !item->mouseEnabled()) return;
    dummy_mc = item;
    str = numberOf(item->name(), cfg_.prefix);
    hj = false;
    dragging_ = true;
    xi = toInt32(item->x());
    yi = toInt32(item->y());
    rt::Container* from = item->parent();
    takenFrom_ = from;
    // Taken before the item is raised to the top, as the raise changes its index.
    si = from ? from->getChildIndex(item.get()) : 0;
    if (from) from->setChildIndex(item.get(), from->numChildren() - 1);
    item->filters = {glow};
    item->beginDrag(true);
    scene_.bindStage(rt::PointerEvent::MOUSE_OVER, [this](rt::Event&) { dropTest(); }, over_);
    scene_.bindStage(rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); }, up_);
    // Includes the held item. Nothing in this class switches the set on again, so the scene has to
    // call arm() once the items may answer, for example from onAccept or onReturned.
    for (auto& w : set_)
        if (auto it = w.lock()) LevelBase::setArmed(it, false);
    if (cfg_.onPickup) cfg_.onPickup(item);
}

void DragDrop::endDrag() {
    over_.disconnect();
    up_.disconnect();
    if (dummy_mc) dummy_mc->endDrag();
    dragging_ = false;
}

void DragDrop::dropTest() {
    auto item = dummy_mc;
    if (!item || hj || !dragging_) return;
    auto hit = cfg_.hitOf ? cfg_.hitOf(item) : nullptr;
    if (!hit || !hit->onStage() || !item->onStage()) return;
    if (!item->overlaps(*hit)) return;
    // The scene's condition is asked after the overlap, and a refusal leaves the drag running, so
    // the item can still be tried elsewhere.
    if (cfg_.accepts && !cfg_.accepts(item)) return;
    hj = true;
    endDrag();
    if (cfg_.onAccept) cfg_.onAccept(item);
}

// Makes no drop test of its own: acceptance has to have come from a pointer-over before the button
// went up.
void DragDrop::release() {
    auto item = dummy_mc;
    if (!item || hj || !dragging_) return;
    endDrag();
    if (cfg_.onRelease) cfg_.onRelease(item);
    // Copied because `dragging_` is already false: a new pickup during the glide would overwrite
    // `takenFrom_` and `si`.
    rt::Weak<rt::Container> from = takenFrom_;
    int depth = si;
    // The held item is kept alive by dummy_mc until the glide ends, even if its room is rebuilt.
    scene_.tween(item, cfg_.returnSecs, {{"x", static_cast<double>(xi)}, {"y", static_cast<double>(yi)}},
                 [this, item, from, depth] {
                     rt::Container* parent = from.get();
                     if (parent && item->parent() == parent) {
                         int last = parent->numChildren() - 1;
                         // Keeps the depth within the children the parent has now: depth 7 with 5
                         // children becomes 4.
                         parent->setChildIndex(item.get(), depth < 0 ? 0 : (depth > last ? last : depth));
                     }
                     if (cfg_.onReturned) cfg_.onReturned(item);
                 });
}

}  // namespace levels::common

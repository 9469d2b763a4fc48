/*
 * Runs a carry as a small state machine held in `carrying_` and `returning_`. A press leads to
 * pickup(), which starts the drag and binds the stage; from there either accept() ends it at the
 * zone or release() starts a glide that finishes in returned(). The two flags are never set
 * together, and busy() joins them to turn away a new press. The scene's callbacks run after the
 * carry's own state has been settled.
 */
#include "levels/common/Carry.h"

#include "runtime/core/Value.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::common {

Carry::Carry(rt::Node& clock, Config cfg) : clock_(clock), cfg_(std::move(cfg)) {}

// The listeners and the glide capture `this`, and the clock node can outlive the carry, so they
// are cut here before the members go.
Carry::~Carry() {
    press_.disconnect();
    over_.disconnect();
    up_.disconnect();
    if (glide_) glide_->kill();
}

void Carry::arm(const std::shared_ptr<rt::Clip>& p) {
    // One press binding exists at a time: arming a second piece drops the first, and arming null
    // just disarms.
    press_.disconnect();
    if (!p) return;
    p->setMouseEnabled(true);
    p->setMouseChildren(false);
    // The listener holds the piece weakly, so being armed does not keep a removed piece alive.
    std::weak_ptr<rt::Clip> weak = p;
    press_ = clock_.listen(p, rt::PointerEvent::MOUSE_DOWN, [this, weak](rt::Event&) {
        if (auto it = weak.lock()) pickup(it);
    });
}

void Carry::disarm() {
    press_.disconnect();
}

void Carry::pickup(const std::shared_ptr<rt::Clip>& p) {
    if (busy() || !p->onStage()) return;
    rt::Stage* stage = clock_.stage();
    if (!stage) return;
    piece = p;
    carrying_ = true;
    if (cfg_.standIn) {
        auto copy = cfg_.standIn->copyOf ? cfg_.standIn->copyOf(p) : nullptr;
        auto layer = cfg_.standIn->layer ? cfg_.standIn->layer() : nullptr;
        // Without a copy or a layer the pickup is undone before anything on screen has changed.
        if (!copy || !layer) {
            carrying_ = false;
            piece.reset();
            return;
        }
        p->setVisible(false);
        layer->addChild(copy);
        copy->setPosition(cfg_.standIn->start.x, cfg_.standIn->start.y);
        copy->setVisible(true);
        copy->setMouseEnabled(false);
        copy->setMouseChildren(false);
        mover = copy;
    } else {
        p->setMouseEnabled(false);
        xi = rt::Value::toInt32(p->x());
        yi = rt::Value::toInt32(p->y());
        rt::Container* from = p->parent();
        takenFrom_ = from;
        // The depth is read before the piece is raised: at index 2 of 6 children, `si` stays 2
        // while the piece moves to 5.
        si = from ? from->getChildIndex(p.get()) : 0;
        if (from) from->setChildIndex(p.get(), from->numChildren() - 1);
        mover = p;
    }
    mover->beginDrag(true);
    over_.disconnect();
    up_.disconnect();
    over_ = clock_.listen(*stage, rt::PointerEvent::MOUSE_OVER, [this](rt::Event&) {
        if (!carrying_) return;
        // Runs before test() asks for the target, so a zone changed by this callback is already
        // the one tested.
        if (cfg_.beforeTest) cfg_.beforeTest();
        if (test()) accept();
    });
    up_ = clock_.listen(*stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); });
    if (cfg_.onPickup) cfg_.onPickup(p);
}

bool Carry::test() {
    auto zone = cfg_.target ? cfg_.target() : nullptr;
    if (!carrying_ || !mover || !zone || !zone->onStage() || !mover->onStage()) return false;
    return mover->overlaps(*zone);
}

void Carry::endDrag() {
    over_.disconnect();
    up_.disconnect();
    if (mover) mover->endDrag();
    carrying_ = false;
}

void Carry::accept() {
    // A local copy, because the callback may start or arm something that replaces `piece`.
    auto p = piece;
    endDrag();
    if (cfg_.standIn && mover) mover->setVisible(false);
    else if (p) p->setVisible(false);
    if (cfg_.onAccept) cfg_.onAccept(p);
}

void Carry::release() {
    if (!carrying_) return;
    if (test()) {
        accept();
        return;
    }
    endDrag();
    // Set after endDrag() has cleared `carrying_`, so busy() holds through the glide and a press
    // cannot start another carry.
    returning_ = true;
    rt::Point to = cfg_.standIn ? cfg_.standIn->returnTo
                                : rt::Point{static_cast<double>(xi), static_cast<double>(yi)};
    glide_ = clock_.tween(mover, cfg_.returnSecs, {{"x", to.x}, {"y", to.y}}, [this] { returned(); });
}

void Carry::returned() {
    returning_ = false;
    glide_.reset();
    auto p = piece;
    if (!p) return;
    if (cfg_.standIn) {
        if (mover) mover->setVisible(false);
        p->setVisible(true);
    } else {
        rt::Container* parent = takenFrom_.get();
        if (parent && p->parent() == parent) {
            int last = parent->numChildren() - 1;
            // The parent may have lost children meanwhile: with `si` 5 and 4 children left, the
            // piece goes to index 3.
            parent->setChildIndex(p.get(), si < 0 ? 0 : (si > last ? last : si));
        }
        p->setMouseEnabled(true);
    }
    if (cfg_.onReturned) cfg_.onReturned(p);
}

void Carry::cancel() {
    // Read first, since endDrag() clears `carrying_` and the copy of an interrupted carry would
    // then stay on show.
    bool wasBusy = busy();
    endDrag();
    if (glide_) glide_->kill();
    glide_.reset();
    returning_ = false;
    if (wasBusy && cfg_.standIn && mover) mover->setVisible(false);
}

}  // namespace levels::common

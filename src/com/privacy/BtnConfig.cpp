/*
 * Builds a small corner menu once it reaches the stage and takes it away when its screen moves on.
 * The constructor only finds the artwork and waits; setUp then picks the corner, places the menu,
 * fills the slots with the facade's two buttons and starts the frame check. The corner must be
 * known before the menu frame is chosen and before place() moves anything, since both depend on
 * it.
 */
#include "com/privacy/BtnConfig.h"

#include <algorithm>
#include <cmath>

#include "com/privacy/PrivacyPolicy.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace privacy {

BtnConfig::BtnConfig() {
    stop();
    // Children are taken by their order, not by name. A missing child or one that is no clip gives
    // null, which setUp checks.
    menu_ = std::dynamic_pointer_cast<rt::Clip>(numChildren() > 0 ? getChildAt(0) : nullptr);
    btnConfig_ = std::dynamic_pointer_cast<rt::Clip>(numChildren() > 1 ? getChildAt(1) : nullptr);
    if (btnConfig_) btnConfig_->setVisible(false);
    // The corner can only be worked out against a stage, so the set-up waits for this event.
    added_ = listen(*this, rt::events::ADDED_TO_STAGE, [this](rt::Event&) { setUp(); });
}

BtnConfig::~BtnConfig() = default;

rt::art::Contract<BtnConfig> BtnConfig::contract() { return {.children = {"menu", "btnConfig", "menu.btnPrv", "menu.btnCns"}}; }

int BtnConfig::findCorner() const {
    const rt::Stage* st = stage();
    if (!st) return TopLeft;
    rt::Point p = localToGlobal({x(), y()});
    // On an 800 by 600 stage the middle is 400, 300, so a point at 790, 20 is top right. The
    // comparisons are strict, so a coordinate equal to the middle matches no corner test.
    const int px = static_cast<int>(std::trunc(p.x)), py = static_cast<int>(std::trunc(p.y));
    const int mx = static_cast<int>(st->stageWidth() / 2), my = static_cast<int>(st->stageHeight() / 2);
    if (px < mx && py < my) return TopLeft;
    if (px > mx && py < my) return TopRight;
    if (px > mx && py > my) return BottomRight;
    if (px < mx && py > my) return BottomLeft;
    return TopLeft;  // on a middle line
}

void BtnConfig::setUp() {
    if (setUp_) return;
    if (!menu_ || !btnConfig_) {
        rt::log::trace("[BtnConfig] the corner menu's artwork lacks its menu or toggle; nothing to show");
        return;
    }
    // Set only after the artwork check, so a menu that lacked its parts stays subscribed and tries
    // again when next added.
    setUp_ = true;
    added_.disconnect();
    orientation_ = findCorner();
    btnConfig_->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { togglePressed(); }, 0, false, lifeToken());
    // Corner 3 gives frame 5; the step further down moves to frame 6 when the consent button
    // shows.
    menu_->goTo(1 + 2 * (orientation_ - 1));
    menu_->stop();
    place();
    auto* facade = PrivacyPolicy::current();
    fillSlot("btnPrv", facade ? facade->btnMainPrivacy() : nullptr);
    fillSlot("btnCns", facade ? facade->btnMainConsent() : nullptr);
    rt::Container* holder = parent();
    if (holder && holder->parent()) {
        // A holder whose parent is no clip leaves this null, and onFrame then watches only for the
        // loss of the stage.
        auto* screen = dynamic_cast<rt::Clip*>(holder->parent());
        stg_ = rt::Weak<rt::Clip>(screen);
        holder->parent()->addChild(holder->shared());
        stgFrm_ = screen ? screen->currentFrame() : 1;
    }
    frameTick_ = onTick([this] { onFrame(); });
    // The consent button is hidden by a horizontal scale of 0, so the scale tells whether its slot
    // is wanted.
    if (auto consent = facade ? facade->btnMainConsent() : nullptr; consent && consent->scaleX() > 0) {
        menu_->goTo(menu_->currentFrame() + 1);
        menu_->stop();
    }
}

void BtnConfig::place() {
    rt::Container* holder = parent();
    auto* facade = PrivacyPolicy::current();
    const bool magnet = facade ? facade->btnConfigMagnetCorner : false;
    const double size = facade ? facade->btnConfigSize : 1;
    const int border = facade ? facade->btnConfigBorder : 5;
    if (holder) {
        if (magnet) {
            // Far past the edges of an ordinary stage, so that the limits below cut the point back
            // to the chosen corner.
            static constexpr double kOut = 5000;
            const double ox = orientation_ == TopRight || orientation_ == BottomRight ? kOut : -kOut;
            const double oy = orientation_ == BottomRight || orientation_ == BottomLeft ? kOut : -kOut;
            holder->setPosition(ox, oy);
        }
        holder->setScale(size);
    }
    // A border of 10 keeps the toggle's half size as the limit. Border 5 with a toggle 40 wide
    // gives b = -5 and w = 20, so on a stage 800 wide x stays between 15 and 785.
    const int b = border - 10;
    const int w = static_cast<int>(btnConfig_->width() / 2), h = static_cast<int>(btnConfig_->height() / 2);
    const rt::Stage* st = stage();
    if (!st) return;
    rt::Point p = localToGlobal({x(), y()});
    if (p.x < w + b) p.x = w + b;
    if (p.x > st->stageWidth() - (w + b)) p.x = st->stageWidth() - (w + b);
    if (p.y < h + b) p.y = h + b;
    if (p.y > st->stageHeight() - (h + b)) p.y = st->stageHeight() - (h + b);
    rt::Point q = globalToLocal(p);
    setPosition(q.x, q.y);
}

void BtnConfig::fillSlot(const char* slot, const std::shared_ptr<rt::Clip>& button) {
    auto holder = menu_->child<rt::Clip>(slot);
    if (!holder || !button) return;
    if (holder->numChildren() > 0) holder->removeChildAt(0);
    // Taken from any earlier corner menu that held it.
    holder->addChildAt(button, 0);
}

void BtnConfig::onFrame() {
    auto* screen = stg_.get();
    if (!stage() || (screen && screen->currentFrame() != stgFrm_)) removeMenu();
}

// The tick goes first, so onFrame does not run again for a removed menu.
void BtnConfig::removeMenu() {
    frameTick_.disconnect();
    rt::Container* holder = parent();
    if (holder && holder->parent()) holder->removeFromParent();
}

void BtnConfig::togglePressed() {
    menu_->setVisible(!menu_->visible());
    btnConfig_->goTo(menu_->visible() ? 2 : 1);
    btnConfig_->stop();
}

}  // namespace privacy

/*
 * Ties a banner request to the placeholder's time on the stage. Joining it measures the clip,
 * picks the type from that size, requests the banner and registers the clip, in that order;
 * leaving it hides the banner. Each stage listener disconnects itself when it fires, so this cycle
 * runs once per object.
 */
#include "com/lumosnest/construct/Lumosnest.h"

#include <cmath>

#include "com/lumosnest/LumosNest.h"
#include "runtime/core/Log.h"

namespace com::lumosnest::construct {

std::map<std::string, std::weak_ptr<Lumosnest>>& Lumosnest::registry() {
    static std::map<std::string, std::weak_ptr<Lumosnest>> r;
    return r;
}

Lumosnest::Lumosnest() {
    // A placeholder is always made before it is placed, so it starts when it joins the stage.
    added_ = on(rt::events::ADDED_TO_STAGE, [this](rt::Event& e) { onAdded(e); });
}

Lumosnest::~Lumosnest() = default;

void Lumosnest::onAdded(rt::Event& e) {
    // An event that reaches this clip on behalf of another node must not start the banner.
    if (e.target() != this) return;
    added_.disconnect();
    removed_ = on(rt::events::REMOVED_FROM_STAGE, [this](rt::Event& ev) { onRemoved(ev); });
    start();
}

void Lumosnest::onRemoved(rt::Event& e) {
    if (e.target() != this) return;
    removed_.disconnect();
    hide();
}

void Lumosnest::measure() {
    auto btn = getChildByName("lumosnest_btn");
    // The displayed size of the placeholder (the button's parent).
    _w = width();
    _h = height();
    // The scale is part of the displayed size, so it is reset only after both sides are read.
    setScaleX(1);
    setScaleY(1);
    if (btn) {
        btn->setWidth(_w);
        btn->setHeight(_h);
        btn->setVisible(false);
    }
}

void Lumosnest::request() {
    const Box& box = _type == "horizontal" ? HORIZONTAL : VERTICAL;
    // A horizontal placeholder of 390 x 150 gives both ratios 0.5, so the icon area is 371 x 132
    // at 10, 10 and the thumb 121. The thumb follows the height ratio alone.
    const double rw = box.b_w > 0 ? _w / box.b_w : 0;
    const double rh = box.b_h > 0 ? _h / box.b_h : 0;
    auto self = std::static_pointer_cast<rt::Container>(shared());
    LumosNest::show(_type, 0, 0, _w, _h, self, std::floor(box.c_x * rw), std::floor(box.c_y * rh),
                    std::floor(box.c_w * rw), std::floor(box.c_h * rh), std::floor(box.t_s * rh));
}

void Lumosnest::start() {
    measure();
    // Equal sides count as vertical.
    _type = _w > _h ? "horizontal" : "vertical";
    request();
    // The entry is weak, so it does not keep the placeholder alive; a later one under the same
    // parent name replaces it.
    if (auto* p = parentNode()) registry()[p->name()] = std::static_pointer_cast<Lumosnest>(shared());
}

void Lumosnest::show() {
    // The reference box of the type decided before.
    measure();
    request();
}

void Lumosnest::hide() {
    try {
        LumosNest::hide();
    } catch (const std::exception&) {
    }
}

std::shared_ptr<Lumosnest> Lumosnest::getInstance(const rt::Node& mc) {
    auto it = registry().find(mc.name());
    return it == registry().end() ? nullptr : it->second.lock();
}

void Lumosnest::setVisible(bool v) {
    rt::log::trace(std::string("[lumosnest] set visible ") + (v ? "true" : "false"));
    rt::Clip::setVisible(v);
}

}  // namespace com::lumosnest::construct

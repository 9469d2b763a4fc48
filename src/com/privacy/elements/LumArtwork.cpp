/*
 * Forwards size and tint requests to an element whose artwork may not exist yet. Sizes are
 * remembered as well as applied, so a derived class can call applyRememberedSize() once it has new
 * artwork.
 */
#include "com/privacy/elements/LumArtwork.h"

#include "com/privacy/GM.h"

namespace privacy {

void LumArtwork::setColor(const std::string& text) { GM::setColorHex(*this, colorFromText(text)); }

double LumArtwork::picWidth() const { return artwork() ? artwork()->width() : 0; }
double LumArtwork::picHeight() const { return artwork() ? artwork()->height() : 0; }

void LumArtwork::setPicWidth(double w) {
    // Stored even without artwork: a width of 200 set early reads back as 0 until artwork exists,
    // then applyRememberedSize() gives it 200.
    width_ = w;
    if (auto* a = artwork()) a->setWidth(w);
}

void LumArtwork::setPicHeight(double h) {
    height_ = h;
    if (auto* a = artwork()) a->setHeight(h);
}

void LumArtwork::applyRememberedSize() {
    auto* a = artwork();
    if (!a) return;
    // An unset or zero size leaves that dimension of the new artwork as it is.
    if (width_ && *width_ != 0) a->setWidth(*width_);
    if (height_ && *height_ != 0) a->setHeight(*height_);
}

const PropertyTable& LumArtwork::properties() {
    static const PropertyTable t = [] {
        using A = LumArtwork;
        PropertyTable p(&LumEf::properties());
        p.add<A>("defPic", PropKind::Text, {}, [](A& e, const rt::Value& v) { e.setDefPic(v.text()); });
        p.add<A>("color", PropKind::Text, {}, [](A& e, const rt::Value& v) { e.setColor(v.text()); });
        // These act on the artwork's size, where the display table's entries of the same name act
        // on the whole node.
        p.add<A>("width", PropKind::Real, [](A& e) { return rt::Value(e.picWidth()); },
                 [](A& e, const rt::Value& v) { e.setPicWidth(v.toNumber()); });
        p.add<A>("height", PropKind::Real, [](A& e) { return rt::Value(e.picHeight()); },
                 [](A& e, const rt::Value& v) { e.setPicHeight(v.toNumber()); });
        p.add<A>("scale", PropKind::Real, {}, [](A& e, const rt::Value& v) { e.setScale(v.toNumber()); });
        return p;
    }();
    return t;
}

}  // namespace privacy

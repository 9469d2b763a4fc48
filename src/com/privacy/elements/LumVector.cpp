/*
 * Shows one vector clip at a time, swapping it whenever the picture name changes and fitting the
 * new one to the remembered size.
 */
#include "com/privacy/elements/LumVector.h"

#include "com/privacy/LumPicBase.h"

namespace privacy {

void LumVector::setDefPic(const std::string& name) {
    // The old clip must leave the display before mc is overwritten, or it would stay visible under
    // the new one.
    if (mc && mc->parent()) mc->removeFromParent();
    mc = LumPicBase::INS().getVec(name);
    if (!mc) return;
    mc->setName("mc");
    addChild(mc);
    applyRememberedSize();
}

void LumVector::dispose() {
    if (mc && mc->parent()) mc->removeFromParent();
    mc.reset();
    LumEf::dispose();
}

const PropertyTable& LumVector::scriptProperties() const {
    static const PropertyTable t = [] {
        PropertyTable p(&LumArtwork::properties());
        p.object<LumVector>("mc", [](LumVector& e) { return e.mc; });
        return p;
    }();
    return t;
}

}  // namespace privacy

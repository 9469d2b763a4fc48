#include "com/privacy/elements/LumPicture.h"

#include "com/privacy/LumPicBase.h"

namespace privacy {

LumPicture::LumPicture() : bmp(std::make_shared<rt::Bitmap>()) {
    bmp->setName("bmp");
    // The pictures hold more pixels than design units; the bitmap shows them at design size.
    bmp->setScale(1 / LumPicBase::kPixelsPerUnit);
    addChild(bmp);
}

void LumPicture::setDefPic(const std::string& name) {
    if (!bmp) return;
    bmp->bitmapData = LumPicBase::INS().getPic(name);
    applyRememberedSize();
}

void LumPicture::dispose() {
    bmp.reset();
    LumEf::dispose();
}

const PropertyTable& LumPicture::scriptProperties() const {
    static const PropertyTable t = [] {
        PropertyTable p(&LumArtwork::properties());
        p.object<LumPicture>("bmp", [](LumPicture& e) { return e.bmp; });
        return p;
    }();
    return t;
}

}  // namespace privacy

#pragma once
// Element "pic": one picture of the artwork table in a bitmap display; the picture data is shared
// by every element that shows the same name.
#include <memory>
#include <string>

#include "com/privacy/elements/LumArtwork.h"
#include "runtime/display/Bitmap.h"

namespace privacy {

class LumPicture : public LumArtwork {
public:
    LumPicture();

    std::shared_ptr<rt::Bitmap> bmp;

    // Shows the picture of that name (nothing for a name the table does not hold).
    void setDefPic(const std::string& name) override;
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

protected:
    rt::Node* artwork() const override { return bmp && bmp->bitmapData ? bmp.get() : nullptr; }
};

}  // namespace privacy

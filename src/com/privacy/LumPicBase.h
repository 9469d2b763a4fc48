#pragma once
// The popup artwork table: names a script gives to pictures and vector clips. The pictures
// ("BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown") are drawn from their art
// symbols once, at twice their design size, when the table is first used, and shared by every
// element that shows them; the vector clips ("VecBgHoney", "VecBgBlue") are new at every call.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"

namespace privacy {

class LumPicBase {
public:
    // Pixels a picture holds per design unit; a picture element shows it scaled by the inverse.
    static constexpr double kPixelsPerUnit = 2;
    static const std::vector<std::string>& pictureNames();
    static const std::vector<std::string>& vectorNames();

    // The table of this run, made at the first call.
    static LumPicBase& INS();

    // The shared picture of that name; none for any other name (the vector names included) or
    // when its art is missing.
    rt::BitmapDataPtr getPic(const std::string& name) const;
    // A new clip "VecBgHoney" or "VecBgBlue"; none for any other name.
    std::shared_ptr<rt::Clip> getVec(const std::string& name) const;

private:
    LumPicBase();
    std::map<std::string, rt::BitmapDataPtr> dicPic_;
};

}  // namespace privacy

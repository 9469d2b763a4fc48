/*
 * Draws the popup pictures from their art symbols into bitmaps and hands them out by name. The
 * table is made on first request and its constructor draws every listed picture at once, so later
 * lookups only read the map. Vector clips take another path: the name is checked against a fixed
 * list and a new clip is created for each request.
 */
#include "com/privacy/LumPicBase.h"

#include <algorithm>
#include <cmath>

#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/render/Snapshot.h"

namespace privacy {

namespace {

// The symbol drawn into a picture whose top-left is the drawing's top-left.
rt::BitmapDataPtr drawPicture(const std::string& name) {
    auto node = rt::art::create(name);
    if (!node) {
        rt::log::trace("[LumPicBase] no art for the picture '" + name + "'");
        return nullptr;
    }
    rt::Rect box = node->contentBounds();
    // Rounding up keeps a partly covered last pixel: a width of 50.3 units gives 100.6 and so 101
    // pixels.
    int w = static_cast<int>(std::ceil(box.width * LumPicBase::kPixelsPerUnit));
    int h = static_cast<int>(std::ceil(box.height * LumPicBase::kPixelsPerUnit));
    if (w <= 0 || h <= 0 || w > rt::render::kMaxOutputSide || h > rt::render::kMaxOutputSide) {
        rt::log::trace("[LumPicBase] the picture '" + name + "' has no usable size");
        return nullptr;
    }
    auto data = std::make_shared<rt::BitmapData>(w, h, true, 0);
    // Artwork may begin left of or above its own origin; without the shift by the box's corner
    // that part would be cut off.
    rt::Matrix m = rt::Matrix::scale(LumPicBase::kPixelsPerUnit, LumPicBase::kPixelsPerUnit) *
                   rt::Matrix::translate(-box.x, -box.y);
    std::string error;
    if (!rt::render::drawToBitmap(*node, *data, m, &error)) {
        rt::log::trace("[LumPicBase] the picture '" + name + "' cannot be drawn: " + error);
        return nullptr;
    }
    return data;
}

}  // namespace

const std::vector<std::string>& LumPicBase::pictureNames() {
    static const std::vector<std::string> names = {"BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown"};
    return names;
}

const std::vector<std::string>& LumPicBase::vectorNames() {
    static const std::vector<std::string> names = {"VecBgHoney", "VecBgBlue"};
    return names;
}

LumPicBase& LumPicBase::INS() {
    static std::unique_ptr<LumPicBase> table;
    // A reset drops the table, so a reference from an earlier call must not be kept across it.
    rt::run::onReset(&table, [] { table.reset(); });
    if (!table) table.reset(new LumPicBase());
    return *table;
}

LumPicBase::LumPicBase() {
    // A failed drawing is stored as null, so it is not tried again at each lookup.
    for (const auto& name : pictureNames()) dicPic_[name] = drawPicture(name);
}

rt::BitmapDataPtr LumPicBase::getPic(const std::string& name) const {
    auto it = dicPic_.find(name);
    return it == dicPic_.end() ? nullptr : it->second;
}

std::shared_ptr<rt::Clip> LumPicBase::getVec(const std::string& name) const {
    const auto& names = vectorNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return rt::art::create<rt::Clip>(name);
}

}  // namespace privacy

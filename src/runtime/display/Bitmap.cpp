/*
 * Converts straight 0xAARRGGBB colours to premultiplied pixels and back, and gives the display
 * node its bounds from the picture's size. A fill goes through the single-pixel write, so the
 * constructor's colour follows the same opacity rule. Reads outside the image give 0 and writes
 * there are dropped.
 */
#include "runtime/display/Bitmap.h"

#include <algorithm>

namespace rt {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb)
    : w_(std::max(0, width)), h_(std::max(0, height)), transparent_(transparent),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0) {
    fill(fillArgb);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    uint32_t p;
    std::copy_n(px_.data() + (static_cast<size_t>(y) * w_ + x) * 4, 4, reinterpret_cast<uint8_t*>(&p));
    uint32_t a = p >> 24;
    // Premultiplying by alpha 0 has erased the colour, and the division below needs a nonzero a.
    if (a == 0) return 0;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint32_t a = transparent_ ? argb >> 24 : 255;
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    // For 0x80FF0000, a is 128 and red becomes (255 * 128 + 127) / 255 = 128, stored as
    // 0x80800000; getPixel32 brings red back to 255.
    uint32_t p = (a << 24) | (pre((argb >> 16) & 0xFF) << 16) | (pre((argb >> 8) & 0xFF) << 8) | pre(argb & 0xFF);
    std::copy_n(reinterpret_cast<uint8_t*>(&p), 4, px_.data() + (static_cast<size_t>(y) * w_ + x) * 4);
}

void BitmapData::fill(uint32_t argb) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) setPixel32(x, y, argb);
}

Rect Bitmap::contentBounds() const {
    if (!bitmapData) return {};
    return {0, 0, static_cast<double>(bitmapData->width()), static_cast<double>(bitmapData->height())};
}

bool Bitmap::ownContentContains(Point local) const { return contentBounds().contains(local.x, local.y); }

}  // namespace rt

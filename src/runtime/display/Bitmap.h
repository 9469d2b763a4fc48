/*
 * Keeps a picture apart from the node that shows it. The node holds the pixels through a shared
 * pointer, so several nodes can show one image and a pixel write reaches them all. Rows are packed
 * without padding, four bytes per pixel.
 */
#pragma once
// Pixel images: BitmapData holds premultiplied ARGB32 pixels (cairo's layout); Bitmap shows one.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/Node.h"

namespace rt {

class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0);
    int width() const { return w_; }
    int height() const { return h_; }
    int stride() const { return w_ * 4; }
    bool transparent() const { return transparent_; }
    uint8_t* data() { return px_.data(); }
    const uint8_t* data() const { return px_.data(); }
    // Unpremultiplied 0xAARRGGBB.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    void fill(uint32_t argb);

private:
    // Must stay declared before px_: the constructor computes the buffer's size from these clamped
    // values, and members initialise in declaration order.
    int w_, h_;
    bool transparent_;
    std::vector<uint8_t> px_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

class Bitmap : public Node {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = true) : bitmapData(std::move(data)), smoothing(smoothing) {}
    BitmapDataPtr bitmapData;
    bool smoothing = true;
    Rect contentBounds() const override;
    bool ownContentContains(Point local) const override;
};

}  // namespace rt

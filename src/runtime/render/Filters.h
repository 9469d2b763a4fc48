#pragma once
// Pixel work on premultiplied ARGB32 buffers: colour transforms and glow / drop-shadow filters.
#include <cstdint>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt::render {

// A view of premultiplied ARGB32 pixels (native-endian 32-bit words, cairo's layout).
struct PixelView {
    uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride); }
};

// Applies a colour transform to every pixel (unpremultiply, c * mul + offset, clamp, premultiply).
void applyColorTransform(const PixelView& px, const ColorTransform& ct);

// A colour transform applied to one 0..1 colour and alpha (for solid paints and gradient stops).
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba transformColor(uint32_t rgb, double alpha, const ColorTransform& ct);

// Box blur of an 8-bit plane: `passes` horizontal and vertical passes of window 2r+1. Values
// beyond the edges count as `edge`.
void boxBlur(std::vector<uint8_t>& plane, int width, int height, int radiusX, int radiusY, int passes,
             uint8_t edge = 0);

// Extra pixels a filter needs around the object on each side (device pixels).
struct Padding {
    int x = 0, y = 0;
};
Padding filterPadding(const Filter& f, double scaleX, double scaleY);

// Applies one glow or drop-shadow filter in place. scaleX/scaleY turn the filter's stage-space
// sizes (blur, distance) into device pixels.
void applyFilter(const PixelView& px, const Filter& f, double scaleX, double scaleY);

}  // namespace rt::render

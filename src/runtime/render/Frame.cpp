/*
 * Owns a cairo image surface that the stage is drawn into, and gives out its memory for reading.
 */
#include "runtime/render/Frame.h"

#include <cairo.h>

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt::render {

Frame::~Frame() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Frame::resize(int width, int height) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    // Past this point the old surface is destroyed, so a pointer taken earlier from pixels() or
    // surface() is no longer valid.
    if (surface_ && width == w_ && height == h_) return;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo returns an error surface rather than null, so the status must be checked; size 0 makes
    // the next resize() try again.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        w_ = h_ = 0;
        return;
    }
    w_ = width;
    h_ = height;
}

void Frame::render(const Stage& stage) {
    if (!surface_) resize(static_cast<int>(Stage::kDesignWidth), static_cast<int>(Stage::kDesignHeight));
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    defaultRenderer().drawStage(cr, stage, w_, h_);
    cairo_destroy(cr);
    // cairo requires a flush before the pixel memory is read directly, as callers of pixels() do.
    cairo_surface_flush(surface_);
}

int Frame::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

const uint8_t* Frame::pixels() const { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }

}  // namespace rt::render

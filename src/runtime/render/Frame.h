#pragma once
// One output surface of the window's size, redrawn each frame, whose pixels the window front-end
// uploads to a texture (premultiplied ARGB32, native byte order: SDL_PIXELFORMAT_ARGB8888).
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {
class Stage;
}

namespace rt::render {

class Frame {
public:
    Frame() = default;
    Frame(int width, int height) { resize(width, height); }
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Makes the surface width x height (clamped to 1..16384); keeps it when the size is unchanged.
    void resize(int width, int height);
    // Draws the stage stretched to the surface (resizing to 1280 x 768 first when never sized).
    void render(const Stage& stage);

    int width() const { return w_; }
    int height() const { return h_; }
    int stride() const;
    const uint8_t* pixels() const;
    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
    int w_ = 0, h_ = 0;
};

}  // namespace rt::render

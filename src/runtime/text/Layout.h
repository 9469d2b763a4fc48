#pragma once
// Pango layout of a TextField's content, with measurement and per-character boxes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace rt {
class TextField;
}

namespace rt::text {

class Layout {
public:
    explicit Layout(const TextField& field);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    std::optional<Rect> charBoundaries(int utf16Index) const;
    int charIndexAtPoint(double x, double y) const;
    bool allGlyphsFound() const;
    // The pango layout, positioned for drawing at the field's origin (gutter applied by the renderer).
    PangoLayout* pango() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::text

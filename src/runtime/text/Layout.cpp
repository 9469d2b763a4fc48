#include "runtime/text/Layout.h"

#include "runtime/display/TextField.h"

namespace rt::text {

// Placeholder until the pango layout lands.
struct Layout::Impl {};

Layout::Layout(const TextField&) : impl_(std::make_unique<Impl>()) {}
Layout::~Layout() = default;
double Layout::textWidth() const { return 0; }
double Layout::textHeight() const { return 0; }
int Layout::numLines() const { return 1; }
std::optional<Rect> Layout::charBoundaries(int) const { return std::nullopt; }
int Layout::charIndexAtPoint(double, double) const { return -1; }
bool Layout::allGlyphsFound() const { return true; }
PangoLayout* Layout::pango() const { return nullptr; }

}  // namespace rt::text

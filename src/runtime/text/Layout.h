#pragma once
// Pango layout of a TextField's content, with measurement and per-character boxes.
//
// Every field is shaped with one fixed family list (see familyList) through a private font map made
// once: its own fontconfig configuration (the system's font folders, none of the machine's or user's
// matching rules, and of their fonts only the faces of the family list), 72 dpi so that 1 pt = 1
// design pixel, hinting off and unrounded glyph positions. So a text measures the same on every
// machine and at every output size; a character none of the listed faces has shows as a box.
//
// Drawing (for the renderer): the layout is already positioned inside the field's box.
//   cairo_save(cr);
//   // cr's matrix maps the field's local space to output pixels (stage transform x output scale)
//   cairo_translate(cr, rt::text::kGutter, rt::text::kGutter);   // (2, 2) in local space
//   pango_cairo_show_layout(cr, field.layout().pango());
//   cairo_restore(cr);
// Do NOT call pango_cairo_update_layout / pango_cairo_update_context on it: the layout keeps its own
// identity matrix and font options, so that measurement does not change with the output size; cairo
// still draws the outlines at the cairo context's resolution. Colours come from foreground attributes
// covering the whole text (the cairo source colour is not used); alpha and colour transforms of the
// node are for the renderer to apply (e.g. push_group / paint_with_alpha). The text starts at the top
// of the box; clip to the box (contentBounds) if overflow must not show.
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

// Space between the box and the text on each side, in local pixels.
inline constexpr double kGutter = 2;
// Size of text whose format sets none, in points.
inline constexpr double kDefaultFontSize = 12;
// Colour of text whose format sets none.
inline constexpr uint32_t kDefaultColor = 0x000000;

// The fixed family list, comma separated, for a language tag: Noto Sans (Latin, Cyrillic, Greek),
// then the Arabic, Thai, Devanagari and Hebrew faces, then Noto Sans CJK with the variant the tag
// asks for first ("zh"/"zh-CN" SC, "zh-TW"/"zh-HK" TC, "ja" JP, "ko" KR; otherwise SC, TC, JP, KR).
std::string familyList(const std::string& language);

// Starts reading the font configuration and caches on a worker thread (once per process), so that
// the first text laid out on the loop thread finds them ready or nearly so.
void warmUpFonts();

class Layout {
public:
    explicit Layout(const TextField& field);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Size of the laid-out text (logical extents, without the gutter), in local pixels; 0 when empty.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Box of the grapheme containing the UTF-16 index, in the field's local space (gutter included);
    // none for an index out of range or a line break.
    std::optional<Rect> charBoundaries(int utf16Index) const;
    // UTF-16 index of the grapheme under a local point (its first unit), -1 when none.
    int charIndexAtPoint(double x, double y) const;
    // Horizontal advance of each character of the text in logical order (UTF-8 sequences, as
    // sequenceLength steps through them), in local pixels: a cluster's whole advance goes to its first
    // character, 0 to the others and to line breaks. Summed over a run of characters on one line, it
    // is the run's width as shaped here, in the context of its neighbours.
    std::vector<double> advances() const;
    // No character fell back to an unknown-glyph box.
    bool allGlyphsFound() const;
    // True when the field's public settings (multiline, wordWrap, language) are still those the layout
    // was built from (the field drops its layout itself when text, formats or box change).
    bool matches(const TextField& field) const;
    // The pango layout, positioned for drawing at the field's local (kGutter, kGutter); see above.
    PangoLayout* pango() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::text

/*
 * Keeps a field's plain text, its HTML form and its formatting runs in step, and answers
 * measurements from a layout built on demand. The setters change these together and then drop the
 * layout, so the next measuring call builds a new one. Flags such as wordWrap are public members
 * that change without invalidate(), which is why layout() also asks the cached layout whether it
 * still matches the field.
 */
#include "runtime/display/TextField.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/text/Html.h"
#include "runtime/text/Layout.h"
#include "runtime/text/Utf.h"

namespace rt {

void TextFormat::merge(const TextFormat& o) {
    if (o.font) font = o.font;
    if (o.size) size = o.size;
    if (o.color) color = o.color;
    if (o.bold) bold = o.bold;
    if (o.italic) italic = o.italic;
    if (o.underline) underline = o.underline;
    if (o.align) align = o.align;
    if (o.url) url = o.url;
    if (o.leading) leading = o.leading;
    if (o.letterSpacing) letterSpacing = o.letterSpacing;
}

namespace {

// Keeps the fields that are equal in both.
void intersect(TextFormat& a, const TextFormat& b) {
    auto keep = [](auto& x, const auto& y) {
        if (x != y) x.reset();
    };
    keep(a.font, b.font);
    keep(a.size, b.size);
    keep(a.color, b.color);
    keep(a.bold, b.bold);
    keep(a.italic, b.italic);
    keep(a.underline, b.underline);
    keep(a.align, b.align);
    keep(a.url, b.url);
    keep(a.leading, b.leading);
    keep(a.letterSpacing, b.letterSpacing);
}

// Merges the runs that cover all of [a, e) in list order, so a later run overrides an earlier one
// field by field. A run covering just part of the range adds nothing, so callers pass the pieces
// between neighbouring cuts.
TextFormat formatOver(const std::vector<TextField::Run>& runs, int a, int e) {
    TextFormat f;
    for (auto& r : runs)
        if (r.begin <= a && r.end >= e) f.merge(r.format);
    return f;
}

// Flattens overlapping runs into disjoint ones (later formats win) and joins equal neighbours, so
// that repeated formatting does not pile up runs.
std::vector<TextField::Run> normalized(const std::vector<TextField::Run>& runs, int len) {
    std::vector<TextField::Run> out;
    // With bold on [0,6), a colour on [4,10) and cuts at 0, 4, 6 and 10, the result is bold, bold
    // with colour, then colour alone.
    auto cuts = text::runCuts(runs, len);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        TextFormat f = formatOver(runs, cuts[k], cuts[k + 1]);
        // Unformatted pieces leave a gap, so the join below must check that the previous run ends
        // at this cut as well as that the formats are equal.
        if (f == TextFormat{}) continue;
        if (!out.empty() && out.back().end == cuts[k] && out.back().format == f)
            out.back().end = cuts[k + 1];
        else
            out.push_back({cuts[k], cuts[k + 1], f});
    }
    return out;
}

}  // namespace

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::invalidate() { layout_.reset(); }

void TextField::setBox(double w, double h) {
    // Negative, infinite and NaN sizes all become 0.
    boxW_ = std::isfinite(w) ? std::max(0.0, w) : 0;
    boxH_ = std::isfinite(h) ? std::max(0.0, h) : 0;
    invalidate();
}

// Text from outside may be malformed UTF-8: it is repaired (U+FFFD) and reported, never passed on.
static std::string cleanText(const TextField& f, const std::string& t, const char* what) {
    size_t fault;
    std::string s = text::sanitizeUtf8(t, &fault);
    if (fault != std::string::npos)
        log::rt("text", std::string("invalid UTF-8 in ") + what + " of field \"" + f.name() + "\" at byte " +
                            std::to_string(fault) + "; replaced with U+FFFD");
    return s;
}

void TextField::setText(const std::string& t) {
    text_ = cleanText(*this, t, "text");
    html_ = text::escapeHtml(text_);
    runs_.clear();
    invalidate();
}

void TextField::setHtmlText(const std::string& h) {
    html_ = cleanText(*this, h, "htmlText");
    auto parsed = text::parseHtml(html_, defaultFormat_);
    text_ = std::move(parsed.text);
    runs_ = std::move(parsed.runs);
    invalidate();
}

void TextField::appendText(const std::string& t) {
    text_ += cleanText(*this, t, "text");
    // The runs are not extended over the added text. Once there are runs the markup is rebuilt
    // from them, so HTML given to setHtmlText() is not kept word for word.
    html_ = runs_.empty() ? text::escapeHtml(text_) : text::toHtml(text_, runs_);
    invalidate();
}

int TextField::length() const { return text::utf16Length(text_); }

void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_ = f;
    invalidate();
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    int len = length();
    // A negative begin selects the whole text whatever end is; a negative end alone selects one
    // unit.
    if (begin < 0) {
        begin = 0;
        end = len;
    } else if (end < 0) {
        end = begin + 1;
    }
    begin = std::clamp(begin, 0, len);
    end = std::clamp(end, 0, len);
    // A range ending on the first unit of a surrogate pair takes the whole character.
    size_t eb = text::utf16ToByte(text_, end);
    // Example: for a four-byte character at units 0 and 1, a range [0,1) has its end inside the
    // pair. The character's start, 0, is below end, so end moves to the unit after its four UTF-8
    // bytes, which is 2.
    if (eb < text_.size() && text::byteToUtf16(text_, eb) < end) end = text::byteToUtf16(text_, eb + 4);
    if (begin >= end) return;
    runs_.push_back({begin, end, f});
    // The new run was pushed last, so it wins over older ones here; flattening now keeps the list
    // short and disjoint for toHtml().
    runs_ = normalized(runs_, len);
    html_ = text::toHtml(text_, runs_);
    invalidate();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    int len = length();
    if (len == 0) return defaultFormat_;
    if (begin < 0) {
        begin = 0;
        end = len;
    } else if (end < 0) {
        end = begin + 1;
    }
    // Unlike setTextFormat(), which ignores an empty range, this clamps to at least one unit. With
    // length 5, begin 9 and end -1 become [4,5), the last character.
    begin = std::clamp(begin, 0, len - 1);
    end = std::clamp(end, begin + 1, len);
    auto cuts = text::runCuts(runs_, len);
    std::optional<TextFormat> result;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        if (cuts[k + 1] <= begin || cuts[k] >= end) continue;
        TextFormat f = defaultFormat_;
        f.merge(formatOver(runs_, cuts[k], cuts[k + 1]));
        // The first piece touching the range seeds the result and each later one clears the fields
        // that differ. If bold is set on half the range and unset in the default, it comes back
        // unset.
        if (!result) result = f;
        else intersect(*result, f);
    }
    return result.value_or(defaultFormat_);
}

const text::Layout& TextField::layout() const {
    if (!layout_ || !layout_->matches(*this)) layout_ = std::make_unique<text::Layout>(*this);
    return *layout_;
}

double TextField::textWidth() const { return layout().textWidth(); }
double TextField::textHeight() const { return layout().textHeight(); }
int TextField::numLines() const { return layout().numLines(); }
std::optional<Rect> TextField::getCharBoundaries(int index) const { return layout().charBoundaries(index); }
int TextField::getCharIndexAtPoint(double x, double y) const { return layout().charIndexAtPoint(x, y); }
bool TextField::allGlyphsFound() const { return layout().allGlyphsFound(); }

Rect TextField::contentBounds() const { return {0, 0, boxW_, boxH_}; }
// The box answers for pointer input; mouseEnabled is checked by the hit-testing code itself.
bool TextField::ownContentContains(Point local) const { return contentBounds().contains(local.x, local.y); }

// Asking for textWidth, textHeight or numLines may build the layout; names not listed here go on
// to Node.
bool TextField::getProperty(std::string_view p, Value& out) const {
    if (p == "text") out = text_;
    else if (p == "htmlText") out = html_;
    else if (p == "textWidth") out = textWidth();
    else if (p == "textHeight") out = textHeight();
    else if (p == "numLines") out = numLines();
    else if (p == "length") out = length();
    else if (p == "multiline") out = multiline;
    else if (p == "wordWrap") out = wordWrap;
    else if (p == "selectable") out = selectable;
    else if (p == "language") out = language;
    else return Node::getProperty(p, out);
    return true;
}

bool TextField::setProperty(std::string_view p, const Value& v) {
    if (p == "text") setText(v.toText());
    else if (p == "htmlText") setHtmlText(v.toText());
    else if (p == "multiline") multiline = v.truthy();
    else if (p == "wordWrap") wordWrap = v.truthy();
    else if (p == "selectable") selectable = v.truthy();
    else if (p == "language") language = v.toText();
    else return Node::setProperty(p, v);
    return true;
}

}  // namespace rt

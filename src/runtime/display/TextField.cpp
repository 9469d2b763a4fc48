#include "runtime/display/TextField.h"

#include "runtime/text/Layout.h"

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

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::invalidate() { layout_.reset(); }

void TextField::setBox(double w, double h) {
    boxW_ = w;
    boxH_ = h;
    invalidate();
}

void TextField::setText(const std::string& t) {
    text_ = t;
    html_ = t;
    runs_.clear();
    invalidate();
}

void TextField::setHtmlText(const std::string& h) {
    html_ = h;
    text_ = h;
    runs_.clear();
    invalidate();
}

void TextField::appendText(const std::string& t) { setText(text_ + t); }

int TextField::length() const {
    int n = 0;
    for (unsigned char c : text_) {
        if ((c & 0xC0) == 0x80) continue;
        n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_ = f;
    invalidate();
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    if (begin < 0) begin = 0;
    if (end < 0) end = length();
    runs_.push_back({begin, end, f});
    invalidate();
}

TextFormat TextField::getTextFormat(int, int) const { return defaultFormat_; }

const text::Layout& TextField::layout() const {
    if (!layout_) layout_ = std::make_unique<text::Layout>(*this);
    return *layout_;
}

double TextField::textWidth() const { return layout().textWidth(); }
double TextField::textHeight() const { return layout().textHeight(); }
int TextField::numLines() const { return layout().numLines(); }
std::optional<Rect> TextField::getCharBoundaries(int index) const { return layout().charBoundaries(index); }
int TextField::getCharIndexAtPoint(double x, double y) const { return layout().charIndexAtPoint(x, y); }
bool TextField::allGlyphsFound() const { return layout().allGlyphsFound(); }

Rect TextField::contentBounds() const { return {0, 0, boxW_, boxH_}; }
bool TextField::ownContentContains(Point local) const { return contentBounds().contains(local.x, local.y); }

bool TextField::getProperty(std::string_view p, Value& out) const {
    if (p == "text") out = text_;
    else if (p == "htmlText") out = html_;
    else if (p == "textWidth") out = textWidth();
    else if (p == "textHeight") out = textHeight();
    else if (p == "numLines") out = numLines();
    else return Node::getProperty(p, out);
    return true;
}

bool TextField::setProperty(std::string_view p, const Value& v) {
    if (p == "text") setText(v.toText());
    else if (p == "htmlText") setHtmlText(v.toText());
    else return Node::setProperty(p, v);
    return true;
}

}  // namespace rt

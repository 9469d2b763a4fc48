/*
 * Shows text in a format stored apart from the field and cuts one link out of its markup. setText
 * strips the tag, lays the stored format over the whole text and the link's format over its range;
 * when the link has commands, placeLink lays a transparent button over it. The format setters go
 * through applyFormat, which covers the link too, so a colour set after the text replaces the
 * link's colour.
 */
#include "com/privacy/elements/LumText.h"

#include <cctype>

#include "com/privacy/elements/LumButton.h"
#include "runtime/core/Log.h"
#include "runtime/text/Utf.h"

namespace privacy {

namespace {

uint32_t colorNumber(const rt::Value& v) { return static_cast<uint32_t>(rt::Value(v.toNumber()).toInt32()) & 0xFFFFFF; }

// The link's format from its attributes, searched in the whole text, each at its first place.
void readLinkAttributes(const std::string& v, rt::TextFormat& link, std::string& commands) {
    // Reads at most the eight characters after the equals sign, the length of 0xRRGGBB. Without
    // the attribute the link keeps the colour the caller put in.
    if (size_t p = v.find("color="); p != std::string::npos) link.color = colorNumber(rt::Value(v.substr(p + 6, 8)));
    if (size_t p = v.find("underline="); p != std::string::npos) link.underline = p + 10 < v.size() && v[p + 10] == '1';
    if (size_t p = v.find("textSize="); p != std::string::npos) {
        size_t b = p + 9, e = b;
        while (e < v.size() && (std::isdigit(static_cast<unsigned char>(v[e])) || v[e] == '.')) ++e;
        // A size of 0 leaves the link at the size of the text around it.
        if (e > b)
            if (int size = rt::Value(rt::Value::parseNumber(v.substr(b, e - b))).toInt32(); size != 0) link.size = size;
    }
    // The commands run to the first closing bracket, so they cannot contain one:
    // onPress=[goto=game] gives goto=game. With no closing bracket there are no commands.
    if (size_t p = v.find("onPress=["); p != std::string::npos)
        if (size_t q = v.find(']', p + 9); q != std::string::npos) commands = v.substr(p + 9, q - p - 9);
}

}  // namespace

LumText::LumText() : tf(std::make_shared<rt::TextField>()) {
    tf->setName("tf");
    tf->selectable = false;
    tf->setMouseEnabled(false);
    // Index 0 keeps the field below the link button, which placeLink adds later.
    addChildAt(tf, 0);
    applyFormat();
}

LumText::~LumText() = default;

rt::TextFormat LumText::storedFormat() const {
    rt::TextFormat f;
    f.font = font_;
    f.bold = true;
    // Values the script has not set stay out of the format, so applying it leaves those properties
    // of the field as they are.
    if (size_) f.size = *size_;
    if (!color_.isNone()) f.color = storedColorNumber();
    if (align_) f.align = *align_;
    return f;
}

uint32_t LumText::storedColorNumber() const { return color_.isNone() ? 0 : colorNumber(color_); }

void LumText::applyFormat() { tf->setTextFormat(storedFormat()); }

void LumText::setText(const std::string& value) {
    std::string v = rt::text::sanitizeUtf8(value);
    lastText_ = v;
    size_t start = v.find("<a");
    // The tag ends at the first closing angle bracket, so an attribute value cannot contain one.
    size_t tagEnd = start == std::string::npos ? start : v.find('>', start);
    size_t end = v.find("</a>");
    if (start == std::string::npos || tagEnd == std::string::npos || end == std::string::npos || end < tagEnd + 1) {
        if (start != std::string::npos)
            rt::log::trace("[CtrlEU] text '" + name() + "': the link markup is incomplete; shown as written");
        tf->setText(v);
        applyFormat();
        return;
    }
    std::string linkText = v.substr(tagEnd + 1, end - tagEnd - 1);
    std::string shown = v.substr(0, start) + linkText + v.substr(end + 4);
    rt::TextFormat link;
    link.color = storedColorNumber();
    if (size_ && *size_ != 0) link.size = *size_;
    link.underline = false;
    std::string commands;
    readLinkAttributes(v, link, commands);

    tf->setText(shown);
    // The whole-text format goes on before the link's; the other way round it would overwrite the
    // link's colour and size.
    applyFormat();
    // String positions count UTF-8 bytes while the field counts UTF-16 units: an é before the link
    // is two bytes but one unit. The text before the tag is unchanged in `shown`, so its length is
    // also the link's start. With the link "here" between "Hi " and "!", the format covers 3 to 7.
    int start16 = rt::text::utf16Length(std::string_view(v).substr(0, start));
    int length16 = rt::text::utf16Length(linkText);
    if (length16 > 0) tf->setTextFormat(link, start16, start16 + length16);
    if (!commands.empty()) placeLink(start16, length16, commands);
}

void LumText::placeLink(int start16, int length16, const std::string& commands) {
    // The button is made once and kept; later links change only its commands and its area.
    if (!btn) {
        btn = std::make_shared<LumButton>();
        btn->setName("btn");
        btn->txt->setText("");
        btn->txt->setBoxWidth(2);
        btn->txt->setBoxHeight(2);
        btn->bg->setDefPic("BmpBgDark");
    }
    btn->setOnPress(commands);
    auto first = tf->getCharBoundaries(start16);
    if (!first) {
        rt::log::trace("[CtrlEU] text '" + name() + "': the link's first character has no box; no link area");
        // Takes the area of an earlier link off the display; the button itself is kept for the
        // next one.
        btn->removeFromParent();
        return;
    }
    // The area runs to the first character after the link; when there is none on the same line
    // (the link ends the text or its line), to the right edge of the link's last character.
    auto after = tf->getCharBoundaries(start16 + length16);
    double width = after ? after->x - first->x : 0;
    double height = after ? after->height : first->height;
    // A following character on the next line gives a negative width, for example x 2 minus x 40 is
    // -38, and the link's own last character is measured instead. Written as a negation, the test
    // also catches NaN.
    if (!(width > 0)) {
        auto last = tf->getCharBoundaries(start16 + length16 - 1);
        width = (last ? last->right() : first->right()) - first->x;
    }
    if (!(width > 0) || !(height > 0)) {
        btn->removeFromParent();
        return;
    }
    // Character boxes are relative to the field, while the button is a child of the element, so
    // the field's own position is added.
    btn->setPosition(tf->x() + first->x, tf->y() + first->y);
    btn->setWidth(width);
    btn->setHeight(height);
    btn->setAlpha(0);
    addChild(btn);
}

void LumText::setTextSize(int size) {
    size_ = size;
    applyFormat();
}

void LumText::setFont(const std::string& font) {
    font_ = font;
    applyFormat();
}

void LumText::setAlign(const std::string& align) {
    align_ = align;
    applyFormat();
}

void LumText::setColor(const rt::Value& color) {
    color_ = color;
    applyFormat();
}

// Reads the first character only, and gives 0 when that format carries no colour.
uint32_t LumText::textColor() const { return tf->getTextFormat(0, 1).color.value_or(0); }

void LumText::paint(rt::TextField& field, uint32_t color) {
    // The default format is copied and changed in colour alone, so text set later keeps its font
    // and size. The second format holds nothing but the colour, for the same reason on the text
    // already there.
    rt::TextFormat d = field.defaultTextFormat();
    d.color = color & 0xFFFFFF;
    field.setDefaultTextFormat(d);
    rt::TextFormat f;
    f.color = d.color;
    field.setTextFormat(f);
}

// Leaves the stored colour alone: if one is set, the next applyFormat puts it back.
void LumText::setTextColor(uint32_t color) { paint(*tf, color); }

void LumText::dispose() {
    font_ = "_sans";
    size_.reset();
    color_ = rt::Value();
    align_.reset();
    if (btn) btn->dispose();
    btn.reset();
    LumEf::dispose();
}

const PropertyTable& LumText::scriptProperties() const {
    static const PropertyTable t = [] {
        using T = LumText;
        PropertyTable p(&LumEf::properties());
        p.add<T>("text", PropKind::Text, {}, [](T& e, const rt::Value& v) { e.setText(v.text()); });
        p.add<T>("textSize", PropKind::Whole, [](T& e) { return rt::Value(e.textSize()); },
                 [](T& e, const rt::Value& v) { e.setTextSize(v.toInt32()); });
        p.add<T>("font", PropKind::Text, {}, [](T& e, const rt::Value& v) { e.setFont(v.text()); });
        p.add<T>("align", PropKind::Text, {}, [](T& e, const rt::Value& v) { e.setAlign(v.text()); });
        p.add<T>("color", PropKind::Text, [](T& e) { return e.color(); },
                 [](T& e, const rt::Value& v) { e.setColor(v); });
        p.add<T>("textColor", PropKind::Unsigned, [](T& e) { return rt::Value(static_cast<int64_t>(e.textColor())); },
                 [](T& e, const rt::Value& v) { e.setTextColor(static_cast<uint32_t>(v.toNumber())); });
        // Width and height act on the field's box, each keeping the other dimension.
        p.add<T>("width", PropKind::Real, [](T& e) { return rt::Value(e.boxWidth()); },
                 [](T& e, const rt::Value& v) { e.setBoxWidth(v.toNumber()); });
        p.add<T>("height", PropKind::Real, [](T& e) { return rt::Value(e.boxHeight()); },
                 [](T& e, const rt::Value& v) { e.setBoxHeight(v.toNumber()); });
        p.object<T>("tf", [](T& e) { return e.tf; });
        p.object<T>("btn", [](T& e) { return e.btn; });
        return p;
    }();
    return t;
}

}  // namespace privacy

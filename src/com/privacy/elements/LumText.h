#pragma once
// Element "txt": a text field with a format of its own (font "_sans", bold; size, colour and
// alignment as the script sets them), applied to the whole text at every change. A text may hold
// one link, "<a ...>link text</a>": the tag is not shown, the link text takes the link's format
// ("color=0xRRGGBB", "underline=1", "textSize=N" anywhere in the text), and with "onPress=[...]"
// an invisible button over the link runs those commands when pressed.
//
// Incomplete link markup ("<a" without a later ">", no "</a>" after the tag, "</a>" before it)
// shows the text as written, without a link; a link whose first character has no box gets no
// link area.
#include <memory>
#include <optional>
#include <string>

#include "com/privacy/elements/LumEf.h"
#include "runtime/display/TextField.h"

namespace privacy {

class LumButton;

class LumText : public LumEf {
public:
    LumText();
    ~LumText() override;

    std::shared_ptr<rt::TextField> tf;
    // The link button, once a text with link commands was set.
    std::shared_ptr<LumButton> btn;

    void setText(const std::string& value);
    int textSize() const { return size_.value_or(0); }
    void setTextSize(int size);
    void setFont(const std::string& font);
    void setAlign(const std::string& align);
    // The stored colour as given (a number in decimal or after "0x"); none while unset.
    rt::Value color() const { return color_; }
    void setColor(const rt::Value& color);
    uint32_t textColor() const;
    void setTextColor(uint32_t color);
    // Sets a field's text colour on its whole text and for text set later.
    static void paint(rt::TextField& field, uint32_t color);
    double boxWidth() const { return tf->boxWidth(); }
    double boxHeight() const { return tf->boxHeight(); }
    void setBoxWidth(double w) { tf->setBox(w, tf->boxHeight()); }
    void setBoxHeight(double h) { tf->setBox(tf->boxWidth(), h); }
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

private:
    void applyFormat();
    rt::TextFormat storedFormat() const;
    uint32_t storedColorNumber() const;
    void placeLink(int start16, int length16, const std::string& commands);

    std::string font_ = "_sans";
    std::optional<int> size_;
    rt::Value color_;
    std::optional<std::string> align_;
    std::string lastText_;
};

}  // namespace privacy

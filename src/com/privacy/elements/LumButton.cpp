/*
 * Composes a button from a picture and a text element and lays the label out from the picture's
 * size. Presses are handled by the LumEf base.
 */
#include "com/privacy/elements/LumButton.h"

namespace privacy {

LumButton::LumButton() : bg(std::make_shared<LumPicture>()), txt(std::make_shared<LumText>()) {
    bg->setName("bg");
    txt->setName("txt");
    addChild(bg);
    addChild(txt);
    // The picture must be chosen before the layout below, which measures it. A picture 200 wide
    // gives a label box 180 wide at x 10.
    bg->setDefPic("BmpBtnHoney");
    txt->setText("Accept");
    txt->setTextSize(DFL_SIZE);
    txt->setBoxWidth(0.9 * bg->picWidth());
    txt->setBoxHeight(txt->textSize() + adt);
    txt->setX((bg->picWidth() - txt->boxWidth()) / 2);
    txt->setY((bg->picHeight() - txt->boxHeight()) / 2);
    txt->setTextColor(0);
    txt->setAlign("center");
}

void LumButton::setTextSize(int size) {
    txt->setTextSize(size);
    txt->setBoxHeight(size + adt);
    // With a picture 100 high and size 36, the box is 46 high and y is 3 + (100 - 46 - 10) / 2 =
    // 25, against 27 from the constructor's plain centring.
    txt->setY(3 + (bg->picHeight() - txt->boxHeight() - adt) / 2);
}

void LumButton::dispose() {
    txt->dispose();
    bg->dispose();
    LumEf::dispose();
}

const PropertyTable& LumButton::scriptProperties() const {
    static const PropertyTable t = [] {
        using B = LumButton;
        PropertyTable p(&LumEf::properties());
        p.add<B>("text", PropKind::Text, {}, [](B& e, const rt::Value& v) { e.setText(v.text()); });
        p.add<B>("textSize", PropKind::Whole, {}, [](B& e, const rt::Value& v) { e.setTextSize(v.toInt32()); });
        p.add<B>("textColor", PropKind::Text, {}, [](B& e, const rt::Value& v) { e.setTextColor(v.text()); });
        p.add<B>("color", PropKind::Text, {}, [](B& e, const rt::Value& v) { e.setColor(v.text()); });
        // A new value moves nothing by itself; it counts from the next setTextSize().
        p.add<B>("adt", PropKind::Whole, [](B& e) { return rt::Value(e.adt); },
                 [](B& e, const rt::Value& v) { e.adt = v.toInt32(); });
        p.object<B>("bg", [](B& e) { return e.bg; });
        p.object<B>("txt", [](B& e) { return e.txt; });
        return p;
    }();
    return t;
}

}  // namespace privacy

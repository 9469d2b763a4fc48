#pragma once
// Element "btn": a background picture (default "BmpBtnHoney") with a centred label (default
// "Accept", black, size 36), which runs its `onPress` list when pressed. `width` and `height`
// scale the whole button; `color` tints the background only.
#include <memory>
#include <string>

#include "com/privacy/elements/LumEf.h"
#include "com/privacy/elements/LumPicture.h"
#include "com/privacy/elements/LumText.h"

namespace privacy {

class LumButton : public LumEf {
public:
    static constexpr int DFL_SIZE = 36;

    LumButton();

    std::shared_ptr<LumPicture> bg;
    std::shared_ptr<LumText> txt;
    // How much taller the label box is than the label's text size.
    int adt = 10;

    void setText(const std::string& text) { txt->setText(text); }
    // Label size and box height; the label sits just above the background's centre line.
    void setTextSize(int size);
    void setTextColor(const std::string& color) { txt->setColor(rt::Value(color)); }
    void setColor(const std::string& color) { bg->setColor(color); }
    void dispose() override;

    const PropertyTable& scriptProperties() const override;
};

}  // namespace privacy

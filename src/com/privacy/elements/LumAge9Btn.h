#pragma once
// Element "agebtns9": the age keypad (clip "McAge9"): digit buttons b0 to b9 enter up to two
// digits, `bb` removes the last. A missing digit button stops the set-up there (counting from b9
// down): the rest, the backspace and the first update stay out.
#include "com/privacy/elements/LumAgePad.h"

namespace privacy {

class LumAge9Btn : public LumAgePad {
public:
    LumAge9Btn() : LumAgePad("McAge9", false) {}

protected:
    bool wireButtons() override;
};

}  // namespace privacy

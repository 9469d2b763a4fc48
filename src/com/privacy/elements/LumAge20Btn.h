#pragma once
// Element "agebtns20": the age grid (clip "McAge20"): one button per age, b0 labelled 19 down to
// b19 labelled 0, the 18 button showing "18+" and entering 18; `bb` clears. Missing buttons are
// skipped.
#include "com/privacy/elements/LumAgePad.h"

namespace privacy {

class LumAge20Btn : public LumAgePad {
public:
    LumAge20Btn() : LumAgePad("McAge20", true) {}

protected:
    bool wireButtons() override;
};

}  // namespace privacy

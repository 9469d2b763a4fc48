#pragma once
// One language button of the picker (symbol "LocBtnMc": `txt`, `msk` the hit area, `flag`;
// frame 1 normal, 2 highlighted), carrying its language.
#include "localization/LocLanguage.h"
#include "runtime/display/Clip.h"

namespace localization {

class LocBtnMc : public rt::Clip {
public:
    LocBtnMc();
    LocLanguage lang;
};

}  // namespace localization

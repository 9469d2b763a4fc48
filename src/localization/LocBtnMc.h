#pragma once
// One language button of the picker (symbol "LocBtnMc": `txt`, `msk` the hit area, `flag`;
// frame 1 normal, 2 highlighted), carrying its language.
#include "runtime/art/Link.h"
#include "localization/LocLanguage.h"
#include "runtime/display/Clip.h"

namespace localization {

class LocBtnMc : public rt::Clip {
public:
    LocBtnMc();
    // The picker's language button: its name, mask and flag.
    static rt::art::Contract<LocBtnMc> contract() { return {.children = {"txt", "msk", "flag"}}; }
    LocLanguage lang;
};

}  // namespace localization

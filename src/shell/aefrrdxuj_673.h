#pragma once
// The Level caption: labels its `txt` with IDS_TR_LEVEL (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class aefrrdxuj_673 : public CaptionClip {
public:
    aefrrdxuj_673();
    static rt::art::Contract<CaptionClip> contract() {
        auto c = CaptionClip::contract();
        c.children.insert(c.children.end(), {"indoor", "out_bt"});
        return c;
    }
};

}  // namespace shell

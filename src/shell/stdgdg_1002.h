#pragma once
// The Tap caption: labels its `txt` with IDS_TR_TAP (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class stdgdg_1002 : public CaptionClip {
public:
    stdgdg_1002();
    static rt::art::Contract<CaptionClip> contract() {
        auto c = CaptionClip::contract();
        c.children.insert(c.children.end(), {"big"});
        return c;
    }
};

}  // namespace shell

#pragma once
// The Tap caption: labels its `txt` with IDS_TR_TAP (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class stdgdg_1002 : public CaptionClip {
public:
    stdgdg_1002();
};

}  // namespace shell

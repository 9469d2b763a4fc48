#pragma once
// The Help caption: labels its `txt` with IDS_TR_HELP (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class vbgcopy6_233 : public CaptionClip {
public:
    vbgcopy6_233();
};

}  // namespace shell

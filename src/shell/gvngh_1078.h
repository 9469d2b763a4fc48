#pragma once
// The Back caption: labels its `txt` with IDS_TR_BACK (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class gvngh_1078 : public CaptionClip {
public:
    gvngh_1078();
};

}  // namespace shell

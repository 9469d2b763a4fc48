#pragma once
// The Skip caption: labels its `txt` with IDS_TR_SKIP (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class vgtyh_368 : public CaptionClip {
public:
    vgtyh_368();
};

}  // namespace shell

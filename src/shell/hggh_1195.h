#pragma once
// The Done caption: labels its `txt` with IDS_TR_DONE (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class hggh_1195 : public CaptionClip {
public:
    hggh_1195();
};

}  // namespace shell

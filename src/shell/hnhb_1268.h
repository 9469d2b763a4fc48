#pragma once
// The Next caption: labels its `txt` with IDS_TR_NEXT (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class hnhb_1268 : public CaptionClip {
public:
    hnhb_1268();
};

}  // namespace shell

#pragma once
// The Play caption: labels its `txt` with IDS_TR_PLAY (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class sdyhtygk_22 : public CaptionClip {
public:
    sdyhtygk_22();
};

}  // namespace shell

#pragma once
// The Replay caption: labels its `txt` with IDS_TR_REPLAY (at most 2 lines, upper case).
#include "shell/CaptionClip.h"

namespace shell {

class copiesdyhtygk_1194 : public CaptionClip {
public:
    copiesdyhtygk_1194();
};

}  // namespace shell

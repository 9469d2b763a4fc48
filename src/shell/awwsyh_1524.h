#pragma once
// The More games caption: labels its `txt` with IDS_TR_MORE_GAMES (at most 3 lines, upper case)
// and, once labelled, opens the more-games screen through the main timeline's btnLinkHandler on
// each click on it (the handler stops the click there).
#include "shell/CaptionClip.h"

namespace rt {
class Event;
}

namespace shell {

class awwsyh_1524 : public CaptionClip {
public:
    awwsyh_1524();

protected:
    void labelled(main& root) override;

private:
    void onClick(rt::Event& e);
};

}  // namespace shell

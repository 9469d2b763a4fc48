#include "shell/awwsyh_1524.h"

#include "runtime/input/Events.h"
#include "shell/main.h"

namespace shell {

awwsyh_1524::awwsyh_1524() : CaptionClip("IDS_TR_MORE_GAMES", 3) {}

void awwsyh_1524::labelled(main&) {
    // A member listener: adding it again is a no-op, and it dies with the clip.
    addEventListener(rt::PointerEvent::CLICK, this, &awwsyh_1524::onClick);
}

void awwsyh_1524::onClick(rt::Event& e) {
    // The main timeline is looked up at each click, never remembered.
    if (auto root = main::of(this)) root->btnLinkHandler(&e);
}

}  // namespace shell

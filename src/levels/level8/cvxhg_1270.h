#pragma once
// The mother of the hairstyle scene, 629 frames: a common part (frames 1-43: spray and three combs)
// and one section per hairstyle (`section(style)`: first frame S where the stroke begins, rest frame
// R where it ends, the swipe stops of the last tool, last frame E). At the swipe stops she waits for
// a swipe (`swipefun`); at 5, 19 and 33 she hands tool 2 back (`item2fun1`), at 11 and 25 she puts
// it home while playing on (`item2fun`); frame 43 jumps to the chosen section (`framechangefun`)
// and each section's last frame ends the step (`visiblefun`).
#include <vector>

#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level8 {

class cvxhg_1270 : public common::SceneClip {
public:
    struct Section {
        int first;               // S: the stroke of tool 3 begins here
        int rest;                // R: the stroke ends here
        std::vector<int> swipes; // the swipe stops after tool 4
        int last;                // E: calls visiblefun
    };
    // Style 1..5 (anything else reads as style 1).
    static const Section& section(int style);
    // The swipe stops of the common part.
    static const std::vector<int>& commonSwipes();

    static rt::art::Contract<cvxhg_1270> contract();
};

}  // namespace levels::level8

#pragma once
// The mother of the care scene: one animation of 340 frames through all five treatments. She rests
// at her stop frames (hiding the target marker `target1` at most of them), sounds the rub cue
// "dsound" at the frames of the cream and scrub rubs, and at frame 193 hands the scrub rub to the
// scene (`handmovefun`). The scene steps her frame by frame while the player rubs, so every frame
// passed runs its action.
#include <vector>

#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level7 {

class cxzfgg_1204 : public common::SceneClip {
public:
    static rt::art::Contract<cxzfgg_1204> contract();
    // The frames that play "dsound".
    static const std::vector<int>& soundFrames();
};

}  // namespace levels::level7

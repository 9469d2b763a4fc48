/*
 * Ties each option frame to its own wipe, so that arriving on the frame is enough to start it.
 */
#include "levels/level71/PatternClip.h"

#include <string>

#include "levels/common/DressUpScene.h"

namespace levels::level71 {

rt::art::Contract<PatternClip> PatternClip::contract() {
    rt::art::Contract<PatternClip> c;
    for (int k = 1; k <= kOptions; ++k) {
        c.children.push_back("l" + std::to_string(k));
        // k is captured by value, since the script runs after the loop has ended.
        c.scripts.push_back({k, [k](PatternClip& p) { p.reveal(k); }});
    }
    return c;
}

void PatternClip::reveal(int option) {
    stop();
    auto picture = child<rt::Node>("l" + std::to_string(option));
    if (!picture) return;
    // From the bottom centre, as the finales' own wipes.
    transition(picture, common::DressUpScene::wipeIn(2));
}

}  // namespace levels::level71

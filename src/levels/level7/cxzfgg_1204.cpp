/*
 * Builds the frame table that paces the mother through the treatments: some frames rest her, some
 * only stop her, some sound a cue, and one calls the scene.
 */
#include "levels/level7/cxzfgg_1204.h"

namespace levels::level7 {

const std::vector<int>& cxzfgg_1204::soundFrames() {
    static const std::vector<int> frames = {4,   9,   15,  23,  26,  31,  37,  45,  49,  54,  60,  68,  74,
                                            79,  85,  93,  97,  197, 201, 205, 211, 216, 220, 224, 230, 234};
    return frames;
}

rt::art::Contract<cxzfgg_1204> cxzfgg_1204::contract() {
    rt::art::Contract<cxzfgg_1204> c{.children = {"hitt", "target1"}};
    auto rest = [](cxzfgg_1204& m) {
        m.stop();
        m.hideChild("target1");
    };
    // Leaves the marker as it is: a drop plays her on from rest at frame 1 or 106 to frame 3 or
    // 108, with the marker still shown for the rub.
    auto stopOnly = [](cxzfgg_1204& m) { m.stop(); };
    c.scripts.push_back({1, rest});
    c.scripts.push_back({3, stopOnly});
    for (int f : soundFrames()) c.scripts.push_back({f, [](cxzfgg_1204& m) { m.playSound("dsound"); }});
    for (int f : {106, 125, 175, 240, 290}) c.scripts.push_back({f, rest});
    for (int f : {108, 340}) c.scripts.push_back({f, stopOnly});
    // The marker is hidden before the call because handmovefun shows it again for the scrub rub.
    c.scripts.push_back({193, [](cxzfgg_1204& m) {
                             m.stop();
                             m.hideChild("target1");
                             m.callScene("handmovefun");
                         }});
    return c;
}

}  // namespace levels::level7

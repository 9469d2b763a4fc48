/*
 * Builds the frame table of a clip with a shared opening, frames 1 to 43, and five back-to-back
 * sections, one for each style. At its stops the clip either just waits or also calls the scene,
 * and it stays there until moved on from outside. The style scripts take their frames from the
 * section table, so a changed number there moves the script with it.
 */
#include "levels/level8/cvxhg_1270.h"

namespace levels::level8 {

const cvxhg_1270::Section& cvxhg_1270::section(int style) {
    static const Section sections[5] = {
        {44, 123, {125, 132, 136, 142, 149, 156}, 164},
        {165, 243, {245, 252, 256, 261, 269, 275}, 283},
        {284, 361, {363, 370, 374, 379}, 400},
        {401, 477, {479, 486, 490, 495, 503, 508}, 516},
        {517, 592, {594, 601, 605, 613, 617, 625}, 629},
    };
    // A style outside 1 to 5 falls back to style 1, so 0 or 6 gives frames 44 to 164.
    return sections[style >= 1 && style <= 5 ? style - 1 : 0];
}

const std::vector<int>& cvxhg_1270::commonSwipes() {
    static const std::vector<int> frames = {2, 6, 15, 20, 29, 34};
    return frames;
}

rt::art::Contract<cvxhg_1270> cvxhg_1270::contract() {
    rt::art::Contract<cvxhg_1270> c{.children = {"hitt", "target1"}};
    auto rest = [](cvxhg_1270& m) {
        m.stop();
        m.hideChild("target1");
    };
    auto swipe = [](cvxhg_1270& m) {
        m.stop();
        m.callScene("swipefun");
    };
    c.scripts.push_back({1, rest});
    for (int f : commonSwipes()) c.scripts.push_back({f, swipe});
    for (int f : {5, 19, 33})
        c.scripts.push_back({f, [](cvxhg_1270& m) {
                                 m.hideChild("target1");
                                 m.stop();
                                 m.callScene("item2fun1");
                             }});
    // These two call the scene without stopping, so play runs on through them.
    for (int f : {11, 25}) c.scripts.push_back({f, [](cvxhg_1270& m) { m.callScene("item2fun"); }});
    // Frame 44 already belongs to style 1; without this stop play would run into that section
    // whatever the style.
    c.scripts.push_back({43, [](cvxhg_1270& m) {
                             m.stop();
                             m.hideChild("target1");
                             m.callScene("framechangefun");
                         }});
    c.scripts.push_back({46, [](cvxhg_1270& m) { m.stop(); }});
    for (int style = 1; style <= 5; ++style) {
        const Section& s = section(style);
        c.scripts.push_back({s.first, rest});
        c.scripts.push_back({s.rest, rest});
        for (int f : s.swipes) c.scripts.push_back({f, swipe});
        // The next section starts one frame later, as 165 follows 164, so this stop keeps play
        // inside its own style.
        c.scripts.push_back({s.last, [](cvxhg_1270& m) {
                                 m.stop();
                                 m.callScene("visiblefun");
                             }});
    }
    return c;
}

}  // namespace levels::level8

/*
 * Turns the door's frames into a small state machine: each arrival runs a script that arms a tap
 * area or reports to the running scene by operation name. Taps cover only part of the path; the
 * remaining moves, such as 2 to 3 when a garment lands or 4 to 5 after the wash, are made from
 * outside.
 */
#include "levels/level3/ghhvht_455.h"

#include "levels/common/LevelBase.h"

namespace levels::level3 {

ghhvht_455::ghhvht_455() : taps_(*this) {}
ghhvht_455::~ghhvht_455() = default;

rt::art::Contract<ghhvht_455> ghhvht_455::contract() {
    using D = ghhvht_455;
    return {.children = {"click1", "click2", "click5", "click6", "click10", "click11", "click18", "f1", "f2", "f3",
                         "obj1", "obj2", "obj3"},
            .scripts = {
                {1, [](D& d) { d.stop(); d.armTap("click1", 1, "dooropen"); }},
                {2, [](D& d) { d.stop(); d.opened(); }},
                {3, [](D& d) { d.armTap("click2", 3, "doorclose"); }},
                {4, [](D& d) { d.shutOverLoad(); }},
                {5, [](D& d) { d.stop(); d.armTap("click5", 5, "dooropen"); }},
                {6, [](D& d) { d.stop(); d.loadOffered(); }},
                {7, [](D& d) { d.stop(); }},
                {8, [](D& d) { d.stop(); d.armTap("click6", 8, "doorclose"); }},
                {9, [](D& d) { d.shutOverLoad(); }},
                {10, [](D& d) { d.stop(); d.armTap("click10", 10, "dooropen"); }},
                {11, [](D& d) { d.stop(); d.loadOffered(); }},
                {13, [](D& d) { d.stop(); d.armTap("click11", 13, "doorclose"); }},
                {14, [](D& d) { d.shutOverLoad(); }},
                {15, [](D& d) { d.stop(); d.armTap("click18", 15, "dooropen"); }},
                {16, [](D& d) { d.stop(); d.loadOffered(); }},
            }};
}

// The armed frame is captured, so a tap area left over from an earlier state cannot move the door:
// click1 acts on frame 1, going to 2, and is ignored on 5.
void ghhvht_455::armTap(const std::string& name, int frame, const std::string& sound) {
    auto area = child<rt::Clip>(name);
    taps_.arm(area, [this, frame, sound](rt::Event&) {
        if (currentFrame() != frame) return;
        playSound(sound);
        goTo(frame + 1);
    });
}

void ghhvht_455::opened() {
    // The hand is hidden before `handFun` is called, so whatever that operation does with the hand
    // comes last.
    if (auto* scene = runningOwner("handFun"))
        if (auto hand = scene->clip("hand_mc")) hand->setVisible(false);
    callScene("handFun");
}

void ghhvht_455::shutOverLoad() { callScene("liqhandFun"); }

void ghhvht_455::loadOffered() { callScene("clothgiven"); }

}  // namespace levels::level3

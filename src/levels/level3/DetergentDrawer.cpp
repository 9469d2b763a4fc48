/*
 * Carries a drawer through three doses by frame scripts: each pour frame schedules the step to the
 * next, the pour's last frame stops and arms a tap area, and that tap leads to the shut frame. A
 * pour starts when something outside steps an open drawer. Progress goes to the running scene as
 * named operations, and the kind decides which calls and sounds are made.
 */
#include "levels/level3/DetergentDrawer.h"

#include "levels/common/LevelBase.h"

namespace levels::level3 {

namespace {
constexpr double kPourStepMs = 300;
}

DetergentDrawer::DetergentDrawer(Kind kind) : kind_(kind), taps_(*this) {}
DetergentDrawer::~DetergentDrawer() = default;

rt::art::Contract<DetergentDrawer> DetergentDrawer::contract() {
    using D = DetergentDrawer;
    rt::art::Contract<D> c;
    c.children = {"click4", "click8", "click13", "l1", "l2", "l3"};
    c.scripts.push_back({1, [](D& d) { d.stop(); }});
    c.scripts.push_back({10, [](D& d) { d.stop(); }});
    c.scripts.push_back({24, [](D& d) { d.stop(); }});
    for (int first : {3, 11, 19}) {
        c.scripts.push_back({first, [](D& d) {
                                 d.pourBegins();
                                 d.pourStep();
                             }});
        // With `first` 3, frames 3 to 6 each wait 300 ms, so frame 7 comes after 4 x 300 = 1200
        // ms. Frame 7 must stay out of this loop, or the pour would run on past its tap.
        for (int f = first + 1; f <= first + 3; ++f) c.scripts.push_back({f, [](D& d) { d.pourStep(); }});
    }
    c.scripts.push_back({7, [](D& d) { d.doseIn("click4", false); }});
    c.scripts.push_back({15, [](D& d) { d.doseIn("click8", false); }});
    c.scripts.push_back({23, [](D& d) { d.doseIn("click13", true); }});
    c.scripts.push_back({8, [](D& d) { d.shutAfterDose(); }});
    c.scripts.push_back({16, [](D& d) {
                             d.stop();
                             d.shutAfterDose();
                         }});
    return c;
}

void DetergentDrawer::pourBegins() {
    if (!kind_.sounding) return;
    playSound("liquid");
    if (auto* scene = runningOwner("the hint hand"))
        if (auto hand = scene->clip("hand_mc")) hand->setVisible(false);
}

void DetergentDrawer::pourStep() {
    // The step goes on even when the drawer was sent elsewhere meanwhile (the scene never does so).
    after(kPourStepMs, [this] { step(); });
}

void DetergentDrawer::doseIn(const std::string& tapArea, bool butFunOnTap) {
    stop();
    callScene("repeatLiquid");
    // Kept from the time of arming, so a tap arriving after the drawer has left this frame does
    // nothing.
    int frame = currentFrame();
    taps_.arm(child<rt::Clip>(tapArea), [this, frame, butFunOnTap](rt::Event&) {
        if (currentFrame() != frame) return;
        // Frame 24 only stops, so the third dose reports here, while the drawer still shows 23.
        if (butFunOnTap && kind_.sounding) callScene("butFun");
        goTo(frame + 1);
        if (kind_.tapSound) playSound("buttonSnd");
    });
}

void DetergentDrawer::shutAfterDose() {
    if (kind_.sounding) callScene("butFun");
}

}  // namespace levels::level3

#pragma once
// The detergent drawers of the washing machine, a family of four clips of 24 frames with the same
// children: the shutting tap areas `click4`, `click8`, `click13` and the compartments `l1`-`l3`.
//
//   1 shut, no dose used      2, 10, 18 open for dose 1, 2, 3      3-7, 11-15, 19-23 the pours
//   7, 15, 23 dose in         8, 16, 24 shut after the dose         9, 17 shut, dose used
//
// A pour steps itself one frame on 300 ms after arriving at each of its frames (1.2 s in all); at
// its last frame the drawer stops, calls the running scene's `repeatLiquid` and arms its shutting
// tap (a tap moves it one frame on). A sounding member also plays "liquid" and hides the scene's
// hint hand as a pour begins, and calls the scene's `butFun` at frames 8 and 16 and on its third
// shutting tap (before moving on); a member with the tap sound plays "buttonSnd" after each of its
// shutting taps has moved it on. A silent member only steps and calls `repeatLiquid`.
#include <string>

#include "levels/common/Controls.h"
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::level3 {

class DetergentDrawer : public common::SceneClip {
public:
    struct Kind {
        bool sounding = false;  // "liquid", the hint hand and `butFun`
        bool tapSound = false;  // "buttonSnd" on its shutting taps
    };
    explicit DetergentDrawer(Kind kind);
    ~DetergentDrawer() override;
    static rt::art::Contract<DetergentDrawer> contract();
    const Kind& kind() const { return kind_; }

private:
    void pourBegins();
    void pourStep();
    void doseIn(const std::string& tapArea, bool butFunOnTap);
    void shutAfterDose();

    Kind kind_;
    common::Controls taps_;
};

}  // namespace levels::level3

#pragma once
// The dryer: a tumble dryer takes three wet loads, one basket at a time. For each load the player
// opens the door (load 1), taps the basket to bring it to the dryer, drags the wet laundry in, shuts
// the door, presses start, watches a spin of 1.5 s, opens the door and drags the dry laundry back
// into its basket, which then leaves. After the third load the host level's Next button records
// progress for the dryer and the sorting scene and brings back the level map.
//
// The dryer is no level of its own: its clip stands on a frame of a host level (the washing
// machine's frame 3) and uses the host's input blocker `panelstop`, hint hand `hand_mc` and Next
// button `next_bt`. It starts by itself once built. Its door (`openDoor`, a ghhvht_682) reports to
// it; its frame is the state of the load. Drags go by proxy in the shell's level container and are
// tested on every pointer-over of the stage.
#include <memory>

#include "levels/common/Controls.h"
#include "levels/common/ProxyDrag.h"
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"

namespace levels::dryclothh {

class dryclothh : public common::SceneClip {
public:
    dryclothh();
    ~dryclothh() override;
    static rt::art::Contract<dryclothh> contract();
    // "th", "count1" for tools and drive scripts, else the clip's own.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- called by the door ----
    void handFun();      // open for load 1
    void butFun();       // shut over a wet load
    void clothgiven1();  // open on a dry load

    void animationFun();  // the spin starts
    void stayFun();       // the spin has stopped

    // ---- state ----
    int32_t th = 1;
    int32_t count1 = 0;
    int32_t count = 0;
    int32_t str = 0, str1 = 0, str4 = 0;
    std::shared_ptr<rt::Clip> dummy_mc, dummy_mc2;
    int32_t xi = 0, yi = 0;
    std::shared_ptr<rt::Clip> clo1, clo2, clo3, vdd1, vdd2, vdd3;
    double itt = 1, itt1 = 1, ita = 1, ita1 = 1, itb = 1, itb1 = 1;
    rt::TimerId sid = 0;

    bool dragging() const { return drag_.busy(); }

protected:
    void stageChanged(bool added) override;

private:
    void startfu();
    void clickFunc(int basket);
    void dragFunc(int load);
    void butFunc();
    void fun1();
    void dragFunc4(int load);
    void visibleFalse4(int load);
    void nextPressed();

    std::shared_ptr<rt::Clip> basket(int n) const;
    std::shared_ptr<rt::Clip> door() const;
    // A child of the host level (`panelstop`, `hand_mc`, `next_bt`), while the host runs.
    std::shared_ptr<rt::Clip> hostChild(const std::string& name);
    std::shared_ptr<rt::Clip> container();
    void hand(double x, double y);
    void hideHand();

    common::Controls controls_;
    common::ProxyDrag drag_;
    rt::TimerId stay_ = 0;
    bool spinSound_ = false;
    bool wasOnStage_ = false;
    bool ending_ = false;
};

}  // namespace levels::dryclothh

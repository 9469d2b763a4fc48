#pragma once
// Scene 3, the washing machine: three loads, one at a time. For each the player opens the door (load
// 1), taps the basket to bring it to the machine, drags its garment into the drum, shuts the door,
// opens the zoomed view of the detergent drawer, brings the load's bottle, pours it into the load's
// compartment, shuts the drawer, presses start, watches a wash of 1.5 s, opens the door and drags
// the clean garment back into its basket. 1.1 s after the third basket is back the scene leaves at
// once for scene 4 (no Next button).
//
// Frames: 1 the intro under the overlay (only help answers), 2 play, 3 the dryer (no step of the
// scene goes there). The state of a load is held by the frames of the door (`washing.openDoor`), of
// the machine's silent drawer (`washing.liquid`) and of the zoomed sounding drawer
// (`panel.washing.liquid`); the clips call the scene back by operation name. Drags go by proxy in
// the shell's level container and land on touch-move, so the scene switches the stage to
// touch-point mode, in which a mouse with its button down is the primary touch.
#include <array>
#include <memory>

#include "levels/common/Controls.h"
#include "levels/common/LevelBase.h"
#include "levels/common/ProxyDrag.h"
#include "runtime/art/Link.h"

namespace levels::level3 {

class level3 : public common::LevelBase {
public:
    level3();
    ~level3() override;

    static rt::art::Contract<level3> contract();
    bool callOperation(const std::string& op) override;
    // "th", "count1", "pc", "pc1", "pc2" for tools and drive scripts, else the clip's own.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- operations the scene's clips call ----
    void helpaniadd();    // the tutorial's last frame: panel hidden, help armed again
    void handFun();       // the door opened for load 1
    void liqhandFun();    // the door shut over a load
    void repeatLiquid();  // a pour has ended (both drawers call it)
    void butFun();        // the zoomed drawer shut after a pour: the zoomed start is armed
    void clothgiven();    // the door opened on a clean garment

    // ---- scene state ----
    int32_t th = 1;
    int32_t pc = 0, pc1 = 0, pc2 = 0;
    int32_t count = 0;
    int32_t count1 = 0;
    rt::TimerId sid = 0;
    int32_t str = 0, str1 = 0, str3 = 0, str4 = 0;
    int32_t xi = 0, yi = 0;
    int32_t si = 0;
    int32_t sd = 0;
    double itt = 1, itt1 = 1, ita = 1, ita1 = 1, itb = 1, itb1 = 1;
    bool onevar1 = false;
    rt::Filter glow = common::glow;
    // Drag proxies: dirty garments, bottles, clean garments.
    std::shared_ptr<rt::Clip> objjc1, objjc2, objjc3, lq1, lq2, lq3, addc1, addc2, addc3;

    // A drag (or its glide home) is under way.
    bool dragging() const { return drag_.busy(); }

protected:
    void onTutorialStarted(bool first) override;
    void onTakenDown() override;
    void stageChanged(bool added) override;

private:
    void frame1();
    void frame2();
    void frame3();
    void fin();
    void startfun2();
    void clickFunc(int basket);
    void dragFunc(int garment);
    void liquidFunc();
    void hfun();
    void dragFunc1(int bottle);
    void butFunc();
    void animationFun();
    void fun1();
    void stayFun();
    void dragFunc2(int garment);
    void unloaded(int garment);
    void leave();

    std::shared_ptr<rt::Clip> basket(int n) const;
    std::shared_ptr<rt::Clip> bottle(int n) const;  // `liquidN` in its holder `lpN`
    std::shared_ptr<rt::Clip> door() const;
    std::shared_ptr<rt::Clip> machineDrawer() const;
    std::shared_ptr<rt::Clip> zoomDrawer() const;
    std::shared_ptr<rt::Clip> zoomStart() const;
    std::shared_ptr<rt::Clip> proxy(const std::array<std::shared_ptr<rt::Clip>*, 3>& set, int n) const;
    int32_t& panelFlag(int load);
    void hand(double x, double y);
    void hideHand();
    void blockInput(bool on);
    std::shared_ptr<rt::Clip> container() const;

    common::Controls controls_;
    common::ProxyDrag drag_;
    rt::TimerId stay_ = 0;
    bool washSound_ = false;
    bool leaving_ = false;
    bool touchModeSet_ = false;
};

}  // namespace levels::level3

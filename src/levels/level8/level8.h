#pragma once
// Scene 8, mum's hairstyle. A panel of five style buttons slides in; the last style pressed goes to
// the shell's `hairpick` and Done takes the panel away. Then four tools in a fixed order, driven by
// the mother (`mom`, a cvxhg_1270) who stops at marked frames and calls the scene back:
//
//   1 tool 1 dropped on mum, one swipe
//   2 tool 2 dropped on her three times, five swipes in all; frame 43 jumps her to the chosen
//     style's section, and the step ends 1 s later
//   3 tool 3 pressed: its animation hands over `obj`, stroked over mum for 19 counted moves (bar and
//     mum four frames each), then she rests on the style's rest frame; the step ends 1 s later
//   4 tool 4 dropped on her, six swipes (four for style 3) to the section's last frame
//
// A swipe is a press on mum and two pointer moves anywhere. Next then comes up (`selectCnt1` 2 -> 3,
// stored); its press returns to the level map 500 ms later.
#include <memory>
#include <string>
#include <vector>

#include "levels/common/PointerMoves.h"
#include "levels/common/ToolScene.h"
#include "runtime/art/Link.h"

namespace levels::level8 {

class level8 : public common::ToolScene {
public:
    level8();
    ~level8() override;

    static rt::art::Contract<level8> contract();
    // swipefun, item2fun, item2fun1, framechangefun, visiblefun (the mother) and autohandfun (the
    // animation of tool 3).
    bool callOperation(const std::string& op) override;
    // "nxtVar", "str" and "movecnt" for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- called by the scene's clips and timers ----
    void swipefun();
    void item2fun();
    void item2fun1();
    void framechangefun();
    void visiblefun();
    void autohandfun();
    void tweenfun();
    void startFun();

    // ---- scene state ----
    int32_t nxtVar = 1;
    int32_t str = 0;
    std::shared_ptr<rt::Clip> dummy_mc;
    int32_t movecnt = 0;
    // Marks the chosen style button.
    const rt::Filter glow1 = common::glowOf(0xFFFFFF);

private:
    std::shared_ptr<rt::Clip> tool(int n) const { return clip("item" + std::to_string(n)); }
    std::shared_ptr<rt::Clip> styleButton(int n) const;
    std::shared_ptr<rt::Clip> mom() const { return clip("mom"); }
    std::shared_ptr<rt::Node> node(std::string_view path) const { return find(path); }
    // The chosen style, 1 to 5.
    int style() const;
    void panelitemfun1(int n);
    void donefun();
    void itemfun1(const std::shared_ptr<rt::Clip>& item, int n);
    void itemfuns1();
    void itemmovefuns();
    void swipeitemfun1();
    void momitemmovefuns(int move);
    void momitemmovefuns1();
    void comFun();
    void moveMom(double y);

    common::PointerMoves strokes_;
    common::PointerMoves swipe_;
    std::vector<rt::Connection> stylePresses_;
    rt::Connection donePress_;
    rt::Connection release_;
    rt::Connection momPress_;
    rt::Connection swipeUp_;
};

}  // namespace levels::level8

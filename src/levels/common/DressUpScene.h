#pragma once
// The dress-up finales' shared play (scene 9 and the six-category scene 71).
//
// The girl `gril` is dressed category by category. 2 s after the start the category buttons
// `item1`..`itemN` unfold one after another (0.5 s each); they answer at once, but only open pages
// once the last one starts unfolding (`mvar`). A category tap opens the option panel `panel` at the
// category's page (1..6, or 10 for categories 7..9) and zooms the girl to the part it changes; the
// arrows `next_bt`/`prev_btn` step the page's option strip `obj`; a tap on the strip (or on a page-10
// button) puts the option on the girl, some parts with a wipe from the bottom centre. Back closes
// the page. Done turns the scene into its end screen: two decorations `des` in the shell's level
// container, the shell's in-play more-games button faded out, the end buttons and the banner
// placeholder `lumosnestMc` sliding in and, when the placeholder arrives, the end-screen call. Play
// again sends the shell to its menu frame ("playpage") with `lev` 1; More games opens the
// more-games screen. The scene never ends a level and touches no progress.
//
// Taps react on press, More games on click. Every button listener is a member listener of the scene,
// so arming a button again (the panel's pages wire their strip too) never doubles a handler.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/LevelBase.h"
#include "runtime/anim/Transition.h"
#include "runtime/anim/Tween.h"

namespace levels::common {

class DressUpScene : public LevelBase {
public:
    // An end-screen button and where it slides (y kept when none is given).
    struct EndButton {
        std::string name;
        double x = 0;
        std::optional<double> y;
    };
    struct Config {
        int categories = 9;       // category buttons item1..itemN
        int options = 11;         // options of a strip page (pages 1..6)
        double wipeSecs = 1;      // the wipe of a part
        std::vector<EndButton> endButtons;
    };
    // The page of direct buttons (obj1..obj6) that categories 7..9 open.
    static constexpr int kButtonPage = 10;
    // The girl's view for a page: where she moves (1 s) and her scale (2 s).
    struct View {
        double x, y, scale;
    };
    static View viewOf(int page);
    // The page a category button opens.
    static int pageOf(int category) { return category <= 6 ? category : kButtonPage; }
    // The finales' wipe: a reveal from the bottom centre (start point 8) with a strong ease-out.
    static rt::anim::TransitionSettings wipeIn(double seconds);

    explicit DressUpScene(Config cfg);
    ~DressUpScene() override;

    // ---- wired by the panel's pages and by the scene ----
    // Option tap: the strip's option (or the page-10 button tapped) goes on the girl.
    void click_fun2(rt::Event& e);
    // Hover of every button: over grows the horizontal scale by 0.01 (vertical = that + 0.01), out
    // shrinks it by 0.01 (vertical = that - 0.01).
    void overFun(rt::Event& e);
    void outFun(rt::Event& e);
    // Arms an option (the strip with hover, a page-10 button without) for click_fun2.
    void wireOption(const std::shared_ptr<rt::Node>& option, bool hover);

    // "mvar" (the category buttons open pages) and "page" (the panel's) for tools and drive scripts.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- scene state ----
    bool mvar = false;
    std::shared_ptr<rt::Clip> design_mc;  // the decoration Done added last
    rt::anim::TweenPtr tm;                // the wipe started last

    bool ended() const { return ended_; }

protected:
    // Puts option `option` of strip page `page` on the girl.
    virtual void applyOption(int page, int option) = 0;
    // A page-10 button `obj<n>` was tapped.
    virtual void applyButton(int n) { (void)n; }
    // The end-screen call, when the banner placeholder has arrived.
    virtual void showChartboostNow() = 0;

    std::shared_ptr<rt::Clip> girlPart(const std::string& path) const { return findAs<rt::Clip>("gril." + path); }
    // Starts the wipe of a part: from the bottom centre, strong ease-out, `wipeSecs` long.
    void wipe(const std::shared_ptr<rt::Clip>& part);
    const Config& config() const { return cfg_; }

private:
    std::shared_ptr<rt::Clip> category(int n) const { return clip("item" + std::to_string(n)); }
    std::shared_ptr<rt::Clip> panelChild(const std::string& name) const;
    void reveal();
    void armButton(const std::shared_ptr<rt::Node>& b, void (DressUpScene::*press)(rt::Event&), bool hover);
    void armStrip();
    void click_fun(rt::Event& e);
    void click_fun1(rt::Event& e);
    void backfn(rt::Event& e);
    void donefn(rt::Event& e);
    void againfn(rt::Event& e);
    void moreGames(rt::Event& e);
    void setCategoriesVisible(bool visible);

    Config cfg_;
    bool ended_ = false;
    bool leaving_ = false;
};

}  // namespace levels::common

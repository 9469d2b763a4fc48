/*
 * Runs a dressing scene in which category buttons open pages of a sliding panel and taps there
 * change the figure. The constructor hides the controls and schedules reveal(), which unfolds and
 * arms the category buttons. A category tap picks the panel's frame, and that frame number then
 * decides how the arrows and option taps are read. Back reverses the view, while Done sets
 * `ended_` and builds the end screen, from which Play again leaves through the host. Delays given
 * to after() are in milliseconds, tween times in seconds.
 */
#include "levels/common/DressUpScene.h"

#include "levels/common/DragDrop.h"
#include "runtime/anim/Ease.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace levels::common {

namespace {
// The open and closed places differ by 700 pixels in x alone, so the panel slides sideways.
constexpr rt::Point kPanelOpen{1093.85, 395};
constexpr rt::Point kPanelClosed{1793.85, 395};
// Where Back returns the figure to, at its full unzoomed size.
constexpr DressUpScene::View kRest{761, 486, 1};
constexpr DressUpScene::View kEndView{500, 420, 1.2};
constexpr rt::Point kBannerPlace{27, 12};
constexpr rt::Point kDecorations[2] = {{591, 332}, {695, 374}};
constexpr double kDimmed = 0.58;
// The wipe's start point: the bottom centre of the grid of nine.
constexpr int kBottomCentre = 8;

const std::string& down() { return rt::PointerEvent::MOUSE_DOWN; }

// The node whose listener is running, not a child that was hit; null when the dispatcher is not a
// node.
rt::Node* targetOf(rt::Event& e) { return dynamic_cast<rt::Node*>(e.currentTarget()); }
}  // namespace

// Place and zoom of the figure for a page: page 5 puts it at (500, 670) at 2.2 times its size,
// page 1 at (500, 420) at 1.4.
DressUpScene::View DressUpScene::viewOf(int page) {
    switch (page) {
        case 1:
        case 6: return {500, 420, 1.4};
        case 5: return {500, 670, 2.2};
        default: return {500, 900, 2.7};  // pages 2..4 and the page of direct buttons
    }
}

DressUpScene::DressUpScene(Config cfg) : cfg_(std::move(cfg)) {
    stop();
    if (auto b = clip("Back_bt")) b->setVisible(false);
    if (auto d = clip("done_bt")) d->setVisible(false);
    // Folded flat in x alone; reveal() tweens scaleX back to 1.
    for (int n = 1; n <= cfg_.categories; ++n)
        if (auto b = category(n)) b->setScaleX(0);
    after(2000, [this] { reveal(); });
}

DressUpScene::~DressUpScene() = default;

// Exposes `mvar` and the panel's frame by name and leaves other names to the base class. Without a
// panel the page reads 0, which is no valid frame.
bool DressUpScene::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "mvar") {
        out = mvar;
        return true;
    }
    if (prop == "page") {
        auto p = clip("panel");
        out = p ? p->currentFrame() : 0;
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

// Looked up at each call and not kept, so the result belongs to the frame the panel shows at that
// moment; it is null when the panel or the child is missing.
std::shared_ptr<rt::Clip> DressUpScene::panelChild(const std::string& name) const {
    auto p = clip("panel");
    return p ? p->child<rt::Clip>(name) : nullptr;
}

// ---- arming ----

void DressUpScene::armButton(const std::shared_ptr<rt::Node>& b, void (DressUpScene::*press)(rt::Event&), bool hover) {
    if (!b) return;
    setArmed(b, true);
    b->addEventListener(down(), this, press);
    if (hover) {
        b->addEventListener(rt::PointerEvent::MOUSE_OVER, this, &DressUpScene::overFun);
        b->addEventListener(rt::PointerEvent::MOUSE_OUT, this, &DressUpScene::outFun);
    }
}

void DressUpScene::wireOption(const std::shared_ptr<rt::Node>& option, bool hover) {
    armButton(option, &DressUpScene::click_fun2, hover);
}

void DressUpScene::armStrip() { wireOption(panelChild("obj"), true); }

void DressUpScene::overFun(rt::Event& e) {
    if (auto* n = targetOf(e)) {
        // Height is derived from width, not from its own old value: a button at 1 goes to 1.01
        // wide and 1.02 high.
        double sx = n->scaleX() + 0.01;
        n->setScaleX(sx);
        n->setScaleY(sx + 0.01);
    }
}

void DressUpScene::outFun(rt::Event& e) {
    if (auto* n = targetOf(e)) {
        double sx = n->scaleX() - 0.01;
        n->setScaleX(sx);
        n->setScaleY(sx - 0.01);
    }
}

// ---- the button reveal (2 s after the start) ----

void DressUpScene::reveal() {
    // The steps play one after another: with 5 categories the last button starts after 4 x 0.5 = 2
    // seconds, and `mvar` turns true at that point.
    auto chain = sequence();
    for (int n = 1; n <= cfg_.categories; ++n) {
        // The last button starts unfolding as the pages open up.
        if (n == cfg_.categories) chain->call([this] { mvar = true; });
        if (auto b = category(n)) chain->to(b, 0.5, {{"scaleX", 1}});
    }
    // Done at once, without waiting for the chain. A tap during the unfolding is therefore heard,
    // but click_fun opens no page while `mvar` is false.
    for (int n = 1; n <= cfg_.categories; ++n) armButton(category(n), &DressUpScene::click_fun, true);
    if (auto prev = panelChild("prev_btn")) prev->setVisible(false);
    armButton(panelChild("next_bt"), &DressUpScene::click_fun1, false);
    armButton(panelChild("prev_btn"), &DressUpScene::click_fun1, false);
    armStrip();
}

void DressUpScene::setCategoriesVisible(bool visible) {
    for (int n = 1; n <= cfg_.categories; ++n)
        if (auto b = category(n)) b->setVisible(visible);
}

// ---- category tap ----

void DressUpScene::click_fun(rt::Event& e) {
    if (takenDown() || ended_) return;
    playSound("click");
    auto panel = clip("panel");
    if (mvar && panel) {
        auto* b = targetOf(e);
        // The page comes from the digits in the button's name, so "item3" passes 3 to pageOf();
        // renaming a button changes the page it opens.
        int page = pageOf(b ? DragDrop::numberOf(b->name(), "item") : 1);
        if (auto prev = panelChild("prev_btn")) prev->setVisible(false);
        if (auto next = panelChild("next_bt")) next->setVisible(true);
        // The frame changes before the slide starts, and the armStrip() below relies on it to find
        // the new page's strip.
        panel->goTo(page);
        // The page of direct buttons has nothing to step: its arrows stay away.
        if (page == kButtonPage)
            for (const char* arrow : {"next_bt", "prev_btn"})
                if (auto a = panelChild(arrow)) a->setVisible(false);
        tween(panel, 1, {{"x", kPanelOpen.x}, {"y", kPanelOpen.y}});
        if (auto back = clip("Back_bt")) back->setVisible(true);
        if (auto bg = clip("bg")) tween(bg, 1, {{"alpha", kDimmed}});
        for (int n = 1; n <= cfg_.categories; ++n)
            if (auto c = category(n)) tween(c, 1, {{"alpha", 0}});
        // Fading to alpha 0 leaves the buttons in place, so they are also made invisible, 0.1
        // seconds before the one-second fade ends.
        after(900, [this] { setCategoriesVisible(false); });
        if (auto girl = clip("gril")) {
            View v = viewOf(page);
            // The move takes 1 second and the zoom 2, so the figure is in place before it has
            // finished growing.
            tween(girl, 1, {{"x", v.x}, {"y", v.y}});
            tween(girl, 2, {{"scaleX", v.scale}, {"scaleY", v.scale}});
        }
    }
    armButton(clip("Back_bt"), &DressUpScene::backfn, true);
    // The strip is looked up and armed again after the page change; the page of direct buttons is
    // left out.
    if (!panel || panel->currentFrame() != kButtonPage) armStrip();
    if (auto done = clip("done_bt")) {
        done->setVisible(true);
        armButton(done, &DressUpScene::donefn, true);
    }
}

// ---- arrows ----

void DressUpScene::click_fun1(rt::Event& e) {
    if (takenDown()) return;
    playSound("click");
    auto panel = clip("panel");
    int page = panel ? panel->currentFrame() : 0;
    auto strip = panelChild("obj");
    // The arrows work on pages 1 to 6 that have a strip; on another frame the tap has made its
    // sound and ends here.
    if (page < 1 || page > 6 || !strip) return;
    auto* arrow = targetOf(e);
    // Any sender not named "next_bt" counts as a step back.
    bool forward = arrow && arrow->name() == "next_bt";
    int option = strip->currentFrame();
    // The strip stops at its ends and does not wrap: with 8 options, Next on 7 goes to 8 and the
    // arrow then hides, and Next on 8 does nothing.
    if (forward && option != cfg_.options) strip->step();
    else if (!forward && option != 1) strip->stepBack();
    // Read again after the step, because the arrows must match the option now on show.
    option = strip->currentFrame();
    if (auto next = panelChild("next_bt")) next->setVisible(option != cfg_.options);
    if (auto prev = panelChild("prev_btn")) prev->setVisible(option != 1);
    armStrip();
}

// ---- option tap ----

void DressUpScene::click_fun2(rt::Event& e) {
    if (takenDown()) return;
    playSound("click");
    auto panel = clip("panel");
    if (!panel) return;
    int page = panel->currentFrame();
    // On this page the tapped button's own number is the choice, so "obj4" applies 4. Elsewhere
    // the strip's current frame is the option number.
    if (page == kButtonPage) {
        auto* b = targetOf(e);
        if (b) applyButton(DragDrop::numberOf(b->name(), "obj"));
        return;
    }
    if (auto strip = panelChild("obj")) applyOption(page, strip->currentFrame());
}

// A wipe that starts fast and slows towards its end, growing from the bottom centre.
rt::anim::TransitionSettings DressUpScene::wipeIn(double seconds) {
    return {.type = rt::anim::TransitionType::Wipe,
            .direction = rt::anim::Direction::In,
            .duration = seconds,
            .ease = rt::anim::ease::quintOut,
            .startPoint = kBottomCentre};
}

void DressUpScene::wipe(const std::shared_ptr<rt::Clip>& part) {
    // `tm` holds the latest wipe; a missing part leaves the previous one there.
    if (part) tm = transition(part, wipeIn(cfg_.wipeSecs));
}

// ---- Back ----

void DressUpScene::backfn(rt::Event&) {
    if (takenDown() || ended_) return;
    if (auto bg = clip("bg")) tween(bg, 1, {{"alpha", 1}});
    if (auto back = clip("Back_bt")) back->setVisible(false);
    for (int n = 1; n <= cfg_.categories; ++n)
        if (auto c = category(n)) tween(c, 2, {{"alpha", 1}});
    // The buttons turn visible 0.9 seconds into their 2-second fade, when the panel, which takes
    // 0.7, has already gone.
    after(900, [this] { setCategoriesVisible(true); });
    if (auto girl = clip("gril")) {
        tween(girl, 1, {{"x", kRest.x}, {"y", kRest.y}});
        tween(girl, 1, {{"scaleX", kRest.scale}, {"scaleY", kRest.scale}});
    }
    if (auto panel = clip("panel")) tween(panel, 0.7, {{"x", kPanelClosed.x}, {"y", kPanelClosed.y}});
}

// ---- Done and the end screen ----

void DressUpScene::donefn(rt::Event&) {
    if (takenDown() || ended_) return;
    // Set before anything else, so a second Done, a Back or a category tap finds it and stops. The
    // arrow and option handlers do not look at it.
    ended_ = true;
    // Back and Done only fade out from now on.
    for (const char* name : {"Back_bt", "done_bt"}) {
        auto b = clip(name);
        if (!b) continue;
        // Takes the hover handlers away along with the press, so the buttons do not change size
        // while they fade.
        b->removeListenersOf(this);
        setArmed(b, false);
    }
    for (int n = 1; n <= cfg_.categories; ++n)
        if (auto c = category(n)) {
            // A category's fade may still be running; it is ended before the button leaves the
            // display list. A delayed setCategoriesVisible() then skips the missing buttons.
            rt::anim::killTweensOf(c);
            c->removeFromParent();
        }
    auto* h = host();
    // The decorations go into the host's container, not into this scene, so they are not among the
    // scene's own children.
    if (auto cont = h ? h->sceneContainer() : nullptr) {
        for (rt::Point at : kDecorations) {
            auto d = rt::art::create<rt::Clip>("des");
            // Both decorations use the same symbol, so if the first cannot be made the second is
            // not tried.
            if (!d) break;
            d->setPosition(at.x, at.y);
            d->setMouseEnabled(false);
            d->setMouseChildren(false);
            cont->addChild(d);
            // Overwritten on each pass, so it ends up holding the last one, at (695, 374).
            design_mc = d;
        }
    } else {
        rt::log::trace("[levels] " + name() + ": no level container; the end screen has no decorations");
    }
    // This button belongs to the host and outlasts the scene, which is why againfn() has to
    // restore its alpha.
    if (auto more = h ? h->hostArt("more_bt1") : nullptr) tween(more, 1, {{"alpha", 0}});
    if (auto bg = clip("bg")) tween(bg, 1, {{"alpha", 1}});
    for (const char* name : {"Back_bt", "done_bt"})
        if (auto b = clip(name)) tween(b, 2, {{"alpha", 0}});
    if (auto girl = clip("gril")) {
        tween(girl, 1, {{"x", kEndView.x}, {"y", kEndView.y}});
        tween(girl, 2, {{"scaleX", kEndView.scale}, {"scaleY", kEndView.scale}});
    }
    if (auto panel = clip("panel")) tween(panel, 1, {{"x", kPanelClosed.x}, {"y", kPanelClosed.y}});
    for (const EndButton& eb : cfg_.endButtons) {
        auto b = clip(eb.name);
        if (!b) continue;
        rt::anim::Props to = {{"x", eb.x}};
        // A button without a `y` in the configuration moves sideways and keeps its height on
        // screen.
        if (eb.y) to.push_back({"y", *eb.y});
        tween(b, 2, to);
    }
    if (auto banner = clip("lumosnestMc")) {
        // The ad waits for the banner's 2-second slide to end; Play again can come sooner, hence
        // the check for a scene already taken down.
        tween(banner, 2, {{"x", kBannerPlace.x}, {"y", kBannerPlace.y}}, [this] {
            if (!takenDown()) showChartboostNow();
        });
    }
    if (auto again = clip("play_again")) {
        again->setVisible(true);
        armButton(again, &DressUpScene::againfn, true);
    }
    if (auto more = clip("more_bt")) {
        setArmed(more, true);
        // Answers a full click, unlike the other buttons here, which act on the press.
        more->addEventListener(rt::PointerEvent::CLICK, this, &DressUpScene::moreGames);
    }
}

void DressUpScene::againfn(rt::Event&) {
    if (takenDown() || leaving_) return;
    auto* h = host();
    if (!h) {
        rt::log::trace("[levels] no host: Play again of " + name() + " is dropped");
        return;
    }
    // Set once a host is known, so a tap dropped for want of one does not block a later try, while
    // a second tap during the page change is ignored.
    leaving_ = true;
    // The level is set before the page change below, so it is already 1 when the host moves on.
    h->setLev(1);
    // The in-play more-games button, faded out by Done, is whole again for the next scene.
    if (auto more = h->hostArt("more_bt1")) {
        // Done's one-second fade may still be running, and it would pull the alpha back towards 0
        // after the reset. Other tweens of the button are left alone.
        rt::anim::killTweensOf(more, {"alpha"});
        more->setAlpha(1);
    }
    h->goToPlaypage();
}

void DressUpScene::moreGames(rt::Event& e) {
    if (takenDown()) return;
    // The event is handed on so the host's handler can see which button sent it; without a host
    // the tap does nothing.
    if (auto* h = host()) h->btnLinkHandler(&e);
}

}  // namespace levels::common

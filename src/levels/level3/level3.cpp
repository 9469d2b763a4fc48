/*
 * Plays three laundry loads through one washing machine: basket tap, dirty garment into the drum,
 * detergent in a zoomed panel, timed wash, clean garment back to its basket. Progress lives mostly
 * in the frames of the door and drawers, which handlers compare with the load's row in `kLoads`
 * before acting. Door and drawers report back by name through `callOperation`, which leads to the
 * next hint or armed control. The garment and bottle drags share `drag_`, so a new one is refused
 * while it is busy. Unloading advances `th` and arms the next basket; the third unload leaves the
 * scene.
 */
#include "levels/level3/level3.h"

#include <cmath>
#include <string>
#include <tuple>

#include "levels/common/GrowIn.h"
#include "levels/level3/DrumTick.h"
#include "levels/level3/ghhvht_455.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::level3 {

namespace {

// Per-load values, indexed by load 1..3 (index 0 unused).
struct Load {
    int doorWaiting;        // the door open for this load; the basket tap counts here
    rt::Point basketAtMachine;
    rt::Point handOnBasket;  // the basket has reached the machine; its dirty garment came back
    const char* drumZone;
    int machineDrawerAfterDrop;  // 0: unchanged
    int doorShut;           // the door shut over the load; a drawer tap counts with...
    int machineDrawerReady;  // ...the machine's drawer here
    int drawerOpen;         // both drawers after the second drawer tap
    const char* compartment;
    int drawerAfterWash;     // the machine's drawer after the wash
    int doorAfterWash;
    int doorAfterUnload;
    const char* basketZone;
    rt::Point basketHome;    // where the basket glides after its unload
};
// The rows form a chain. For load 2 the door waits at 7, the drop moves it to 8 and the machine's
// drawer to 9, and shutting the door gives 9. The second drawer tap opens both drawers at 10, the
// pour ends at 15 and the shutting tap gives 16. The wash leaves the drawer at 17 and the door at
// 10, and unloading puts the door at 12, where row 3 waits. A frame changed here must still agree
// with its neighbours and with the clips' scripts.
const Load kLoads[4] = {
    {},
    {2, {548, 677}, {541, 604}, "f1", 0, 4, 1, 2, "l1", 9, 5, 7, "pi", {297, 686}},
    {7, {548, 677}, {541, 604}, "f2", 9, 9, 9, 10, "l2", 17, 10, 12, "pi1", {430.35, 637}},
    {12, {574, 697}, {568, 617}, "f3", 17, 14, 17, 18, "l3", 24, 15, 18, "pi2", {560.85, 598}},
};

constexpr rt::Point kHandBasket1{288, 610};
constexpr rt::Point kHandMachineDrawer{925, 451};
constexpr rt::Point kHandZoomDrawer{500, 350};
constexpr rt::Point kHandBottle{977, 250};
constexpr rt::Point kHandZoomStart{265, 275};
// Indexed by the load just unloaded. Load 3 needs no entry, because the scene leaves after it.
constexpr rt::Point kHandAfterUnload[3] = {{}, {424, 560}, {560, 528}};

constexpr rt::Point kDirtyHome{585, 675};
constexpr rt::Point kBottleHome{977, 340};
constexpr rt::Point kCleanHome{800, 600};
// Same point as `kBottleHome`, so a returning bottle proxy glides to where its holder stands; move
// both together.
constexpr rt::Point kHolderIn{977, 340};
constexpr double kHolderOutX = 1600;
constexpr rt::Point kPanelFrom{931, 474};
constexpr rt::Point kPanelTo{491, 368};
constexpr rt::Point kPour{491, 368};

// Drops the fraction and turns NaN or infinity into 0. A finite value must fit an int32_t; the
// callers pass stage coordinates such as 585.
int32_t toInt32(double v) { return std::isfinite(v) ? static_cast<int32_t>(std::trunc(v)) : 0; }

bool validLoad(int n) { return n >= 1 && n <= 3; }

}  // namespace

level3::level3() : controls_(*this), drag_(*this, rt::PointerEvent::TOUCH_MOVE, 0.2) {
    setName("level3");
    if (auto n = clip("next_bt")) n->setVisible(false);
    if (auto p = clip("anipanel")) p->setVisible(false);
    // The hands point; they never take a press from what they point at.
    for (const char* h : {"hand_mc", "hand_mc2"}) common::takesInput(clip(h), false);
    common::HelpConfig help;
    auto bt = clip("help_bt");
    help.initialScale = bt ? bt->scaleX() : 1;
    help.entranceMs = 1000;
    help.entrance = bt ? rt::Point{bt->x(), bt->y()} : rt::Point{};
    help.armAfterMs = 0;
    help.helpHand = {185, 156};
    help.helpHandName = "hand_mc2";
    help.panelPlace = {224, 128};
    help.panelIsTutorial = true;
    setupHelp(help);
    auto make = [](const char* symbol) { return common::ProxyDrag::make(symbol, "level3"); };
    objjc1 = make("objj1");
    objjc2 = make("objj2");
    // The third symbol really is "objja3", outside the pattern of the first two; these strings
    // select the symbols, so they cannot be made uniform here alone.
    objjc3 = make("objja3");
    lq1 = make("lqc1");
    lq2 = make("lqc2");
    lq3 = make("lqc3");
    addc1 = make("addw1");
    addc2 = make("addw2");
    addc3 = make("addw3");
}

level3::~level3() = default;

rt::art::Contract<level3> level3::contract() {
    std::vector<std::string> v = {"black", "op1", "op2", "help_bt", "help_bt.hp", "hand_mc2", "anipanel", "next_bt",
                                  "washing", "washing.openDoor", "washing.liquid", "washing.but", "washing.green",
                                  "washing.red", "panel", "panel.washing", "panel.washing.liquid",
                                  "panel.washing.but", "hand_mc", "panelstop", "dryer"};
    for (int n = 1; n <= 3; ++n) {
        auto s = std::to_string(n);
        v.push_back("item" + s);
        v.push_back("item" + s + ".obj" + s);
        // Taken from `kLoads`, so the contract and the drop test in `dragFunc2` name the same
        // child, for example item1.pi.
        v.push_back("item" + s + "." + kLoads[n].basketZone);
        v.push_back("lp" + s);
        v.push_back("lp" + s + ".liquid" + s);
    }
    return {.children = v, .scripts = {{1, &level3::frame1}, {2, &level3::frame2}, {3, &level3::frame3}}};
}

// Entry point for the clips' `callScene`. The strings must match those the door and drawers send;
// an unknown name passes on to `LevelBase`.
bool level3::callOperation(const std::string& op) {
    if (op == "helpaniadd") helpaniadd();
    else if (op == "handFun") handFun();
    else if (op == "liqhandFun") liqhandFun();
    else if (op == "repeatLiquid") repeatLiquid();
    else if (op == "butFun") butFun();
    else if (op == "clothgiven") clothgiven();
    else return LevelBase::callOperation(op);
    return true;
}

bool level3::getProperty(std::string_view prop, rt::Value& out) const {
    const int32_t* v = nullptr;
    if (prop == "th") v = &th;
    else if (prop == "count1") v = &count1;
    else if (prop == "pc") v = &pc;
    else if (prop == "pc1") v = &pc1;
    else if (prop == "pc2") v = &pc2;
    if (!v) return LevelBase::getProperty(prop, out);
    out = rt::Value(static_cast<double>(*v));
    return true;
}

void level3::stageChanged(bool added) {
    LevelBase::stageChanged(added);
    // Touch events besides the pointer events of the first touch point; nothing switches it back.
    if (added && !touchModeSet_)
        if (auto* s = stage()) {
            s->touchPointMode = true;
            touchModeSet_ = true;
        }
}

// ---- children ----

std::shared_ptr<rt::Clip> level3::basket(int n) const { return clip("item" + std::to_string(n)); }
std::shared_ptr<rt::Clip> level3::door() const { return findAs<rt::Clip>("washing.openDoor"); }
std::shared_ptr<rt::Clip> level3::machineDrawer() const { return findAs<rt::Clip>("washing.liquid"); }
std::shared_ptr<rt::Clip> level3::zoomDrawer() const { return findAs<rt::Clip>("panel.washing.liquid"); }
std::shared_ptr<rt::Clip> level3::zoomStart() const { return findAs<rt::Clip>("panel.washing.but"); }
std::shared_ptr<rt::Clip> level3::bottle(int n) const {
    auto s = std::to_string(n);
    return findAs<rt::Clip>("lp" + s + ".liquid" + s);
}
std::shared_ptr<rt::Clip> level3::container() const {
    if (auto* h = host()) return h->sceneContainer();
    return nullptr;
}

std::shared_ptr<rt::Clip> level3::proxy(const std::array<std::shared_ptr<rt::Clip>*, 3>& set, int n) const {
    // Gives null for a load outside 1 to 3; the drag methods then return without starting.
    return validLoad(n) ? *set[static_cast<size_t>(n - 1)] : nullptr;
}

// Any value other than 1 or 2 selects `pc2`, so callers must pass a valid load.
int32_t& level3::panelFlag(int load) { return load == 1 ? pc : load == 2 ? pc1 : pc2; }

void level3::hand(double x, double y) { common::pointHand(clip("hand_mc"), x, y); }
void level3::hideHand() {
    if (auto h = clip("hand_mc")) h->setVisible(false);
}
// Each step that turns this on during play must have a path that turns it off: `frame2` does so
// once the baskets have grown, `liquidFunc` through `hfun` or the end of the holder's glide.
void level3::blockInput(bool on) {
    if (auto p = clip("panelstop")) p->setVisible(on);
}

// ---- frames ----

void level3::frame1() {
    stop();
    common::takesInput(clip("op1"), false);
    common::takesInput(clip("op2"), false);
    blockInput(false);
}

void level3::frame2() {
    stop();
    blockInput(true);
    controls_.arm(findAs<rt::Clip>("washing.but"), [this](rt::Event&) { butFunc(); });
    controls_.arm(machineDrawer(), [this](rt::Event&) { liquidFunc(); }, false);
    // The first basket is armed and the block lifted only when all three baskets have finished
    // growing, so no tap can move a basket in the middle of its entrance.
    auto scales = common::growInTurn(*this, {basket(1), basket(2), basket(3)}, 0.8, 1, [this] {
        startfun2();
        blockInput(false);
        hand(doorHint::shut.x, doorHint::shut.y);
    });
    std::tie(itt, itt1) = scales[0];
    std::tie(ita, ita1) = scales[1];
    std::tie(itb, itb1) = scales[2];
}

void level3::frame3() {
    stop();
    blockInput(true);
    if (auto n = clip("next_bt")) n->setVisible(false);
}

// ---- help and the intro ----

void level3::helpaniadd() { hideHelpAtOnce(); }

// Runs the intro once, on the first tutorial start. Waiting 2.5 s, fading for 0.5 s and waiting 1
// s brings `fin` after 4 s; without the `black` clip the fade drops out and it comes after 3.5 s.
void level3::onTutorialStarted(bool first) {
    if (!first || onevar1) return;
    onevar1 = true;
    after(2500, [this] {
        auto black = clip("black");
        if (!black) {
            after(1000, [this] { fin(); });
            return;
        }
        std::weak_ptr<rt::Clip> weak = black;
        tween(black, 0.5, {{"alpha", 0}}, [this, weak] {
            if (auto b = weak.lock()) b->setVisible(false);
            after(1000, [this] { fin(); });
        });
    });
}

void level3::fin() {
    if (auto o = clip("op1")) o->playFrom(2);
    if (auto o = clip("op2")) o->playFrom(2);
    goTo(2);
}

// ---- arming a load ----

void level3::startfun2() {
    for (int n = 1; n <= 3; ++n)
        if (auto b = basket(n); b && b->currentFrame() == 1)
            common::takesInput(b->child<rt::Node>(kLoads[n].basketZone), false);
    if (auto b = basket(th)) {
        // Copied because `th` moves on to the next load, while this handler must keep the basket
        // it was armed for.
        int n = th;
        controls_.arm(b, [this, n](rt::Event&) { clickFunc(n); });
    }
    controls_.arm(machineDrawer(), [this](rt::Event&) { liquidFunc(); }, false);
    controls_.arm(zoomDrawer(), [this](rt::Event&) { liquidFunc(); }, false);
    if (auto s = zoomStart()) s->setMouseEnabled(true);
}

// ---- the basket and the dirty garment ----

void level3::clickFunc(int n) {
    // A basket tap counts only while the door stands open for that same load, so tapping basket 1
    // before the door reaches frame 2 leaves the basket armed and changes nothing.
    auto d = door();
    if (!validLoad(n) || !d || d->currentFrame() != kLoads[n].doorWaiting) return;
    str = n;
    auto b = basket(n);
    if (!b) return;
    hideHand();
    controls_.disarm(b);
    if (n == 3) {
        // Basket 3 is raised above its siblings for the trip; `unloaded` uses the index saved here
        // to put it back.
        sd = getChildIndex(b.get());
        setChildIndex(b.get(), numChildren() - 1);
    }
    const Load& load = kLoads[n];
    tween(b, 1, {{"x", load.basketAtMachine.x}, {"y", load.basketAtMachine.y}},
          [this, n] { hand(kLoads[n].handOnBasket.x, kLoads[n].handOnBasket.y); });
    auto garment = b->child<rt::Clip>("obj" + std::to_string(n));
    controls_.arm(garment, [this, n](rt::Event&) { dragFunc(n); });
}

void level3::dragFunc(int n) {
    auto b = basket(n);
    auto garment = b ? b->child<rt::Clip>("obj" + std::to_string(n)) : nullptr;
    auto p = proxy({&objjc1, &objjc2, &objjc3}, n);
    auto cont = container();
    if (!garment || !p || drag_.busy()) return;
    str1 = n;
    xi = toInt32(kDirtyHome.x);
    yi = toInt32(kDirtyHome.y);
    // Read before the drag starts, since starting may add the proxy to the container or reorder
    // it. If it was not there yet (-1), `si` takes the index it has after the start instead.
    int before = cont ? cont->getChildIndex(p.get()) : -1;
    common::ProxyDrag::Plan plan(garment, p, kDirtyHome);
    plan.hits = [this, n, p] {
        auto d = door();
        if (!d || d->currentFrame() != kLoads[n].doorWaiting) return false;
        return common::ProxyDrag::touches(p, d->child<rt::Node>(kLoads[n].drumZone));
    };
    plan.onHit = [this, n, p] {
        auto d = door();
        // The drop moves the door to the frame with a garment in the drum: 2 to 3, 7 to 8 or 12 to
        // 13. That frame arms the tap that shuts the door.
        if (d) d->goTo(d->currentFrame() + 1);
        if (int f = kLoads[n].machineDrawerAfterDrop)
            if (auto md = machineDrawer()) md->goTo(f);
        p->setVisible(false);
        hand(doorHint::openLeaf.x, doorHint::openLeaf.y);
    };
    plan.onReturned = [this, n, p, garment] {
        if (auto c = container(); c && p->parent() == c.get()) {
            // The container may hold fewer children than when `si` was saved, so the index is
            // clamped to 0 up to the last child.
            int last = c->numChildren() - 1;
            c->setChildIndex(p.get(), si < 0 ? 0 : (si > last ? last : si));
        }
        hand(kLoads[n].handOnBasket.x, kLoads[n].handOnBasket.y);
        std::weak_ptr<rt::Clip> weak = garment;
        // A missed garment can be picked up again only after half a second. The weak pointer lets
        // the garment go away in the meantime.
        after(500, [this, weak, n] {
            if (auto g = weak.lock()) controls_.arm(g, [this, n](rt::Event&) { dragFunc(n); });
        });
    };
    if (!drag_.start(std::move(plan), cont)) return;
    // Done only after a successful start; a refused drag leaves the garment armed for another try.
    controls_.disarm(garment);
    si = before >= 0 ? before : cont->getChildIndex(p.get());
    hand(doorHint::opening.x, doorHint::opening.y);
}

// ---- the door ----

void level3::handFun() { hand(kHandBasket1.x, kHandBasket1.y); }

void level3::liqhandFun() { hand(kHandMachineDrawer.x, kHandMachineDrawer.y); }

// ---- the drawer, the zoom panel and the bottle ----

void level3::liquidFunc() {
    auto d = door();
    auto md = machineDrawer();
    if (!d || !md) return;
    // Finds the load whose door and drawer frames both match, such as door 4 with drawer 1 for
    // load 1. Once the second tap has opened the drawer at 2, no row matches, so further taps do
    // nothing until the next load.
    int n = 0;
    for (int k = 1; k <= 3; ++k)
        if (d->currentFrame() == kLoads[k].doorShut && md->currentFrame() == kLoads[k].machineDrawerReady) n = k;
    if (!n) return;
    blockInput(true);
    // Each load needs two drawer taps. The first finds the flag at 0, sets it and grows the zoom
    // panel; the second finds 1, opens both drawers and brings in the bottle. The drawer frame
    // stays unchanged between them, so the flag alone tells the two apart.
    int32_t& flag = panelFlag(n);
    if (flag == 1) {
        hideHand();
        if (auto holder = clip("lp" + std::to_string(n)))
            tween(holder, 2, {{"x", kHolderIn.x}, {"y", kHolderIn.y}}, [this] {
                blockInput(false);
                hand(kHandBottle.x, kHandBottle.y);
            });
        else
            blockInput(false);
        if (auto zd = zoomDrawer()) zd->goTo(kLoads[n].drawerOpen);
        md->goTo(kLoads[n].drawerOpen);
        playSound("buttonSnd");
        controls_.arm(bottle(n), [this, n](rt::Event&) { dragFunc1(n); });
    } else {
        hideHand();
        flag = 1;
        if (auto panel = clip("panel")) {
            panel->setScale(0);
            panel->setPosition(kPanelFrom.x, kPanelFrom.y);
            tween(panel, 1, {{"x", kPanelTo.x}, {"y", kPanelTo.y}});
            // Scaling takes 2 s against 1 s for the move, so input is released by the longer
            // tween.
            tween(panel, 2, {{"scaleX", 4}, {"scaleY", 4}}, [this] { hfun(); });
        } else {
            hfun();
        }
    }
    // Only the current load's bottle may take presses.
    for (int k = 1; k <= 3; ++k)
        if (auto b = bottle(k)) b->setMouseEnabled(k == n);
}

void level3::hfun() {
    blockInput(false);
    hand(kHandZoomDrawer.x, kHandZoomDrawer.y);
}

void level3::dragFunc1(int n) {
    auto piece = bottle(n);
    auto p = proxy({&lq1, &lq2, &lq3}, n);
    auto cont = container();
    if (!piece || !p || drag_.busy()) return;
    str3 = n;
    xi = toInt32(kBottleHome.x);
    yi = toInt32(kBottleHome.y);
    common::ProxyDrag::Plan plan(piece, p, kBottleHome);
    // The glow set before the start must go at the first test or release, and the failed start
    // below clears it too; otherwise it would stay on the proxy.
    auto noGlow = [p] { p->filters.clear(); };
    plan.onTest = noGlow;
    plan.onRelease = noGlow;
    plan.hits = [this, n, p] {
        auto md = machineDrawer();
        auto zd = zoomDrawer();
        // Readiness is read from the machine's drawer, but the touch is tested against the
        // compartment of the zoomed drawer, which is the one the player aims at.
        if (!md || !zd || md->currentFrame() != kLoads[n].drawerOpen) return false;
        return common::ProxyDrag::touches(p, zd->child<rt::Node>(kLoads[n].compartment));
    };
    // The bottle tilts for 1 s before both drawers step, for load 1 from 2 to 3. That step enters
    // the pour frames, which then run by themselves until `repeatLiquid` is called.
    plan.onHit = [this, p] {
        p->setPosition(kPour.x, kPour.y);
        tween(p, 1, {{"rotation", -50}}, [this, p] {
            if (auto zd = zoomDrawer()) zd->step();
            if (auto md = machineDrawer()) md->step();
            p->setVisible(false);
        });
    };
    plan.onReturned = [this] { hand(kHandBottle.x, kHandBottle.y); };
    p->setRotation(0);
    p->filters = {glow};
    if (!drag_.start(std::move(plan), cont)) {
        p->filters.clear();
        return;
    }
    hand(kHandZoomDrawer.x, kHandZoomDrawer.y);
}

void level3::repeatLiquid() {
    if (!validLoad(str3)) return;
    // The operation carries no argument, so the load comes from `str3`, set when the bottle drag
    // began. A call before any bottle was dragged finds no valid load and returns.
    int n = str3;
    auto p = proxy({&lq1, &lq2, &lq3}, n);
    if (p) {
        // Undoes the -50 degree tilt of the pour before the bottle is shown again.
        p->setRotation(0);
        p->setVisible(true);
        tween(p, 0.2, {{"x", kBottleHome.x}, {"y", kBottleHome.y}}, [this, p, n] {
            p->setVisible(false);
            if (auto holder = clip("lp" + std::to_string(n))) tween(holder, 1, {{"x", kHolderOutX}});
        });
    }
    hand(kHandZoomDrawer.x, kHandZoomDrawer.y);
}

void level3::butFun() {
    hideHand();
    // Keeps the machine's drawer in step with the zoomed one as it shuts, for load 1 from 7 to 8.
    if (auto md = machineDrawer()) md->goTo(md->currentFrame() + 1);
    controls_.arm(zoomStart(), [this](rt::Event&) { butFunc(); });
    hand(kHandZoomStart.x, kHandZoomStart.y);
}

// ---- start and wash ----

void level3::butFunc() {
    // Needed between loads: after the first wash the zoomed drawer still shows 8 while the
    // machine's has moved to 9, so the frame test below would pass again. `butFun` arms the button
    // anew after the next dose.
    controls_.disarm(zoomStart());
    auto md = machineDrawer();
    auto zd = zoomDrawer();
    auto at = [&](int f) { return (md && md->currentFrame() == f) || (zd && zd->currentFrame() == f); };
    if (!at(8) && !at(16) && !at(24)) return;
    if (auto panel = clip("panel"))
        tween(panel, 1, {{"scaleX", 0}, {"scaleY", 0}}, [this] { blockInput(false); });
    auto machineStart = findAs<rt::Clip>("washing.but");
    controls_.disarm(machineStart);
    // `count1` holds finished washes, so this is true at the start of the second one.
    if (count1 == 1 && machineStart) machineStart->goTo(2);
    playSound("buttonSnd");
    if (auto g = findAs<rt::Clip>("washing.green")) g->goTo(2);
    if (auto m = clip("washing")) m->goTo(4);
    hideHand();
    after(500, [this] { animationFun(); });
}

void level3::animationFun() {
    hand(doorHint::parked.x, doorHint::parked.y);
    if (auto m = clip("washing")) m->goTo(4);
    playSound("washing");
    washSound_ = true;
    // Ends an earlier interval first; two running together would count the ticks twice as fast and
    // lose the first one's id.
    cancel(sid);
    sid = every(kDrumTickMs, [this] { fun1(); });
}

void level3::fun1() {
    // Twenty ticks of 75 ms make 1.5 s. The last tick has already raised `count1`, and 300 ms
    // later `stayFun` ends the wash, 1.8 s after the interval began.
    if (!drumTick(clip("washing").get(), count, count1)) return;
    cancel(sid);
    cancel(stay_);
    stay_ = after(300, [this] {
        stay_ = 0;
        stayFun();
    });
}

void level3::stayFun() {
    cancel(sid);
    hand(doorHint::shut.x, doorHint::shut.y);
    stopSound();
    washSound_ = false;
    if (auto m = clip("washing")) m->goTo(1);
    after(10, [this] {
        // Finished washes serve as the load number, which holds because each load is washed once.
        // After the first wash `count1` is 1, so the drawer goes to 9 and the door to 5, ready to
        // be opened.
        if (!validLoad(count1)) return;
        if (auto md = machineDrawer()) md->goTo(kLoads[count1].drawerAfterWash);
        if (auto d = door()) d->goTo(kLoads[count1].doorAfterWash);
    });
}

// ---- the clean garment ----

void level3::clothgiven() {
    hand(doorHint::loadOffered.x, doorHint::loadOffered.y);
    auto d = door();
    if (!d) return;
    // Frames 6, 11 and 16 offer loads 1, 2 and 3; at any other frame nothing is armed.
    int n = d->currentFrame() == 6 ? 1 : d->currentFrame() == 11 ? 2 : d->currentFrame() == 16 ? 3 : 0;
    if (!n) return;
    controls_.arm(d->child<rt::Clip>("obj" + std::to_string(n)), [this, n](rt::Event&) { dragFunc2(n); });
}

void level3::dragFunc2(int n) {
    auto d = door();
    auto garment = d ? d->child<rt::Clip>("obj" + std::to_string(n)) : nullptr;
    auto p = proxy({&addc1, &addc2, &addc3}, n);
    auto cont = container();
    if (!garment || !p || drag_.busy()) return;
    str4 = n;
    xi = toInt32(kCleanHome.x);
    yi = toInt32(kCleanHome.y);
    common::ProxyDrag::Plan plan(garment, p, kCleanHome);
    plan.hits = [this, n, p] {
        auto b = basket(n);
        // Frame 1 marks a basket still waiting for its clean garment; `unloaded` moves it to 2, so
        // it cannot be filled twice.
        if (!b || b->currentFrame() != 1) return false;
        return common::ProxyDrag::touches(p, b->child<rt::Node>(kLoads[n].basketZone));
    };
    plan.onHit = [this, n, p] {
        p->setVisible(false);
        unloaded(n);
    };
    plan.onReturned = [this] { hand(doorHint::loadOffered.x, doorHint::loadOffered.y); };
    if (!drag_.start(std::move(plan), cont)) return;
    // The garment is not disarmed here, unlike in `dragFunc`, so after a miss it needs no arming
    // again.
    hand(kLoads[n].handOnBasket.x, kLoads[n].handOnBasket.y);
}

void level3::unloaded(int n) {
    hideHand();
    auto b = basket(n);
    if (b) b->goTo(2);
    if (auto d = door()) d->goTo(kLoads[n].doorAfterUnload);
    const Load& load = kLoads[n];
    if (n < 3) {
        if (b) tween(b, 1, {{"x", load.basketHome.x}, {"y", load.basketHome.y}});
        hand(kHandAfterUnload[n].x, kHandAfterUnload[n].y);
        // Set before the delayed `startfun2`, which reads it to choose the basket. After load 1,
        // `th` is 2 and the door already shows 7, the frame basket 2's tap requires.
        th = n + 1;
        after(100, [this] { startfun2(); });
        return;
    }
    if (!b) {
        // Matches the normal ending, a 1 s glide plus 100 ms, when there is no basket to move.
        after(1100, [this] { leave(); });
        return;
    }
    int last = numChildren() - 1;
    // Undoes the raise from `clickFunc`, clamped in case the number of children has changed.
    setChildIndex(b.get(), sd < 0 ? 0 : (sd > last ? last : sd));
    tween(b, 1, {{"x", load.basketHome.x}, {"y", load.basketHome.y}}, [this] { after(100, [this] { leave(); }); });
}

void level3::leave() {
    // Makes the exit happen once, even if more than one delayed call gets here.
    if (leaving_) return;
    leaving_ = true;
    finishScene(4, 3, common::Transition::removefun2);
}

// ---- take-down ----

void level3::onTakenDown() {
    // The shell loops the wash sound until told: a scene that goes mid-wash stops it (the host is
    // still above the scene while it leaves the stage).
    if (washSound_)
        if (auto* h = SceneHost::of(this)) h->stopSound();
    // Timers aside, what remains is ended in turn: the drag first, then the armed controls, and
    // the proxies are hidden last.
    washSound_ = false;
    drag_.cancel();
    controls_.clear();
    // No proxy stays in view in the container over the next scene.
    for (auto* p : {&objjc1, &objjc2, &objjc3, &lq1, &lq2, &lq3, &addc1, &addc2, &addc3})
        if (*p) (*p)->setVisible(false);
}

}  // namespace levels::level3

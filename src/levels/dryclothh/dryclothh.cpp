/*
 * Takes three loads through the dryer in turn: a basket slides up, its wet load is dragged into
 * the drum, the start button spins it, and the dry load is dragged back to the basket. The frame
 * of the door clip is the main state, which the steps test against kLoads or set from it. th is
 * the load to arm next, and count1 picks the door's dry frame after a spin. Handlers are armed and
 * disarmed through controls_ as the steps pass. After load 3, Next records the progress in the
 * shell and leaves the scene.
 */
#include "levels/dryclothh/dryclothh.h"

#include <cmath>
#include <string>
#include <tuple>

#include "levels/common/GrowIn.h"
#include "levels/common/LevelBase.h"
#include "levels/level3/DrumTick.h"
#include "levels/level3/ghhvht_455.h"
#include "levels/common/SceneHost.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace levels::dryclothh {

namespace {

// One row holds the door frames of a load in play order. The code here sets doorLoaded, doorDry
// and doorAfterUnload, and tests for doorWaiting, doorShut and doorDryOffered.
struct Load {
    int doorWaiting;      // open and waiting for this load; the basket tap counts here
    const char* drumZone;
    int doorLoaded;       // after the wet load is in
    int indicator;        // `liquid` after the wet load is in (0: unchanged)
    int doorShut;         // closed on the load; start counts here
    int doorDry;          // after the spin
    int doorDryOffered;   // opened on the dry load
    const char* basketZone;
    int doorAfterUnload;
    rt::Point basketAway;  // where the basket slides after its unload (dryer space)
    rt::Point handAfter;   // the hint after the unload (none after load 3)
};
// Row 0 is a filler so that load numbers index the table directly. The rows chain: doorAfterUnload
// of load 1 is 7, the doorWaiting of load 2, and load 2 ends on 12, where load 3 begins. Change
// one and the other must follow, or the next basket's tap is ignored.
const Load kLoads[4] = {
    {},
    {2, "f1", 3, 0, 4, 5, 6, "pi", 7, {-436, 85}, {424, 560}},
    {7, "f2", 8, 9, 9, 10, 11, "pi1", 12, {-342, 50}, {550, 514}},
    {12, "f3", 13, 17, 14, 15, 16, "pi2", 18, {-250, 22}, {}},
};

constexpr rt::Point kBasketAtDryer{-233, 89};
constexpr rt::Point kHandBasket1{300, 620};
constexpr rt::Point kHandWetLoad{590, 600};
constexpr rt::Point kHandStart{815, 418};
constexpr rt::Point kHandDoorDry{838, 564};
constexpr rt::Point kHandLast{560, 528};
constexpr rt::Point kWetHome{585, 675};
constexpr rt::Point kDryHome{884, 590};

// Keeps the filler row out of use: its frames are 0 and its zone names null.
bool validLoad(int n) { return n >= 1 && n <= 3; }

}  // namespace

// The six proxies are made once and reused for every drag. One that could not be made stays null,
// and its load then cannot be dragged.
dryclothh::dryclothh() : controls_(*this), drag_(*this, rt::PointerEvent::MOUSE_OVER, 0.2) {
    auto make = [](const char* symbol) { return common::ProxyDrag::make(symbol, "dryclothh"); };
    clo1 = make("addw1");
    clo2 = make("addw2");
    clo3 = make("addw3");
    vdd1 = make("vddc1");
    vdd2 = make("vddc2");
    vdd3 = make("vddc3");
    // The dryer starts by itself: the baskets grow in one after another, then load 1 is armed.
    auto scales = common::growInTurn(*this, {basket(1), basket(2), basket(3)}, 0, 1, [this] {
        startfu();
        if (auto p = hostChild("panelstop")) p->setVisible(false);
        hand(level3::doorHint::shut.x, level3::doorHint::shut.y);
    });
    std::tie(itt, itt1) = scales[0];
    std::tie(ita, ita1) = scales[1];
    std::tie(itb, itb1) = scales[2];
}

dryclothh::~dryclothh() = default;

rt::art::Contract<dryclothh> dryclothh::contract() {
    return {.children = {"item1", "item2", "item3", "item1.obj1", "item2.obj2", "item3.obj3", "item1.pi", "item2.pi1",
                         "item3.pi2", "openDoor", "but", "liquid"},
            .scripts = {{1, [](dryclothh& d) { d.stop(); }}}};
}

// Makes th and count1 readable by name as numbers; other names go to the base class.
bool dryclothh::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "th") out = rt::Value(static_cast<double>(th));
    else if (prop == "count1") out = rt::Value(static_cast<double>(count1));
    else return SceneClip::getProperty(prop, out);
    return true;
}

void dryclothh::stageChanged(bool added) {
    SceneClip::stageChanged(added);
    if (added) {
        wasOnStage_ = true;
        return;
    }
    // A removal notice before the clip has ever been on the stage must not run the take-down.
    if (!wasOnStage_) return;
    // Taken down with its host: the looping spin sound stops (the shell is still above while the
    // host leaves), no drag goes on and no proxy stays in view in the container.
    if (spinSound_)
        if (auto* shell = SceneHost::of(this)) shell->stopSound();
    spinSound_ = false;
    drag_.cancel();
    controls_.clear();
    // drag_.cancel() hides only the proxy of a drag or glide under way. The proxies are children
    // of the container, not of this clip, so they would not leave with it.
    for (auto* p : {&clo1, &clo2, &clo3, &vdd1, &vdd2, &vdd3})
        if (*p) (*p)->setVisible(false);
}

// ---- children and the host ----

std::shared_ptr<rt::Clip> dryclothh::basket(int n) const { return child<rt::Clip>("item" + std::to_string(n)); }
std::shared_ptr<rt::Clip> dryclothh::door() const { return child<rt::Clip>("openDoor"); }

std::shared_ptr<rt::Clip> dryclothh::hostChild(const std::string& name) {
    // runningOwner() gives none once the scene is taken down or no longer running, so a late
    // callback cannot move its hand or bring up its buttons.
    auto* host = runningOwner(name);
    return host ? host->clip(name) : nullptr;
}

std::shared_ptr<rt::Clip> dryclothh::container() {
    auto* host = runningOwner("cont_mc");
    auto* shell = host ? host->host() : nullptr;
    return shell ? shell->sceneContainer() : nullptr;
}

void dryclothh::hand(double x, double y) { common::pointHand(hostChild("hand_mc"), x, y); }

void dryclothh::hideHand() {
    if (auto h = hostChild("hand_mc")) h->setVisible(false);
}

// ---- arming ----

void dryclothh::startfu() {
    // Runs again for each load, so baskets already on frame 2 are passed over. The names are
    // indexed by basket number, with an unused entry at 0.
    const char* zones[] = {"", "pi", "pi1", "pi2"};
    for (int n = 1; n <= 3; ++n)
        if (auto b = basket(n); b && b->currentFrame() == 1) common::takesInput(b->child<rt::Node>(zones[n]), false);
    if (validLoad(th)) {
        // Copied so that the handler keeps the load it was armed for when th moves on.
        int n = th;
        controls_.arm(basket(n), [this, n](rt::Event&) { clickFunc(n); });
    }
    // Armed again for each load, because a start that counts disarms it.
    controls_.arm(child<rt::Clip>("but"), [this](rt::Event&) { butFunc(); });
}

// ---- the basket and the wet load ----

void dryclothh::clickFunc(int n) {
    auto d = door();
    // A tap before the door is open does nothing and leaves the basket armed, so the player can
    // tap again later. Load 2, for example, needs the door on frame 7.
    if (!validLoad(n) || !d || d->currentFrame() != kLoads[n].doorWaiting) return;
    str = n;
    auto b = basket(n);
    if (!b) return;
    hideHand();
    controls_.disarm(b);
    tween(b, 1, {{"x", kBasketAtDryer.x}, {"y", kBasketAtDryer.y}}, [this] { hand(kHandWetLoad.x, kHandWetLoad.y); });
    // The wet load answers at once, while the basket is still on its one-second slide.
    controls_.arm(b->child<rt::Clip>("obj" + std::to_string(n)), [this, n](rt::Event&) { dragFunc(n); });
}

void dryclothh::dragFunc(int n) {
    auto b = basket(n);
    auto load = b ? b->child<rt::Clip>("obj" + std::to_string(n)) : nullptr;
    std::shared_ptr<rt::Clip> proxies[4] = {nullptr, clo1, clo2, clo3};
    auto p = validLoad(n) ? proxies[n] : nullptr;
    auto cont = container();
    if (!load || !p || drag_.busy()) return;
    str1 = n;
    dummy_mc = p;
    xi = static_cast<int32_t>(kWetHome.x);
    yi = static_cast<int32_t>(kWetHome.y);
    common::ProxyDrag::Plan plan(load, p, kWetHome);
    // oupfunction: the drum zone of the door's waiting frame.
    plan.hits = [this, p] {
        auto d = door();
        if (!d) return false;
        for (int k = 1; k <= 3; ++k) {
            // Only the row of the load being dragged can pass, and only on its waiting frame: load
            // 2 hits when the door is on 7 and the proxy touches `f2`.
            if (d->currentFrame() != kLoads[k].doorWaiting || k != str1) continue;
            return common::ProxyDrag::touches(p, d->child<rt::Node>(kLoads[k].drumZone));
        }
        return false;
    };
    plan.onHit = [this, n, p] {
        if (auto d = door()) d->goTo(kLoads[n].doorLoaded);
        // Load 1 has 0 here and leaves `liquid` as it is; load 2 sends it to frame 9 and load 3 to
        // 17.
        if (int f = kLoads[n].indicator)
            if (auto l = child<rt::Clip>("liquid")) l->goTo(f);
        p->setVisible(false);
        hand(level3::doorHint::openLeaf.x, level3::doorHint::openLeaf.y);
    };
    // upfunction, then repeat: home, shown again, pressable again 500 ms later.
    plan.onReturned = [this, n, load] {
        hand(kHandWetLoad.x, kHandWetLoad.y);
        std::weak_ptr<rt::Clip> weak = load;
        // Undoes the disarming done at the start of the drag; without it a missed drop would leave
        // the load dead.
        after(500, [this, weak, n] {
            if (auto l = weak.lock()) controls_.arm(l, [this, n](rt::Event&) { dragFunc(n); });
        });
    };
    if (!drag_.start(std::move(plan), cont)) return;
    // Disarmed only after start() has agreed, so a refused drag leaves the load pressable.
    controls_.disarm(load);
    hand(level3::doorHint::opening.x, level3::doorHint::opening.y);
}

// ---- the door, start and spin ----

void dryclothh::handFun() { hand(kHandBasket1.x, kHandBasket1.y); }

void dryclothh::butFun() { hand(kHandStart.x, kHandStart.y); }

void dryclothh::butFunc() {
    auto d = door();
    if (!d) return;
    int f = d->currentFrame();
    // Start counts on door frames 4, 9 and 14. On any other frame the button stays armed and
    // nothing changes.
    if (f != kLoads[1].doorShut && f != kLoads[2].doorShut && f != kLoads[3].doorShut) return;
    auto but = child<rt::Clip>("but");
    controls_.disarm(but);
    if (but) but->goTo(2);
    goTo(4);
    hideHand();
    after(500, [this] { animationFun(); });
}

void dryclothh::animationFun() {
    hand(level3::doorHint::parked.x, level3::doorHint::parked.y);
    goTo(4);
    if (auto* host = runningOwner("playSound(spin)")) {
        host->playSound("spin");
        // Set only when the sound was really asked for, so that the take-down knows whether it has
        // one to stop.
        spinSound_ = true;
    }
    // An earlier tick timer is ended first, since two running together would advance the counters
    // twice as fast.
    cancel(sid);
    sid = every(level3::kDrumTickMs, [this] { fun1(); });
}

void dryclothh::fun1() {
    // Nothing more happens until drumTick() reports the end of the spin; then the sound and the
    // timer stop and stayFun() follows 300 ms later.
    if (!level3::drumTick(this, count, count1)) return;
    if (auto* host = runningOwner("stopSound")) host->stopSound();
    spinSound_ = false;
    cancel(sid);
    cancel(stay_);
    stay_ = after(300, [this] {
        stay_ = 0;
        stayFun();
    });
}

void dryclothh::stayFun() {
    hand(kHandDoorDry.x, kHandDoorDry.y);
    goTo(1);
    after(10, [this] {
        // count1 is the load just dried: 1 puts the door on frame 5, 2 on 10 and 3 on 15. A value
        // outside 1 to 3 leaves the door alone.
        if (!validLoad(count1)) return;
        if (auto d = door()) d->goTo(kLoads[count1].doorDry);
    });
}

// ---- the dry load ----

void dryclothh::clothgiven1() {
    hand(level3::doorHint::loadOffered.x, level3::doorHint::loadOffered.y);
    auto d = door();
    if (!d) return;
    int n = 0;
    // Works out the load from the door frame: 6 gives 1, 11 gives 2 and 16 gives 3. On another
    // frame n stays 0 and nothing is armed.
    for (int k = 1; k <= 3; ++k)
        if (d->currentFrame() == kLoads[k].doorDryOffered) n = k;
    if (!n) return;
    controls_.arm(d->child<rt::Clip>("obj" + std::to_string(n)), [this, n](rt::Event&) { dragFunc4(n); });
}

void dryclothh::dragFunc4(int n) {
    auto d = door();
    auto load = d ? d->child<rt::Clip>("obj" + std::to_string(n)) : nullptr;
    std::shared_ptr<rt::Clip> proxies[4] = {nullptr, vdd1, vdd2, vdd3};
    auto p = validLoad(n) ? proxies[n] : nullptr;
    auto cont = container();
    // Unlike the wet load, the dry one stays armed during its drag, so busy() is what refuses a
    // second press until the glide has ended.
    if (!load || !p || drag_.busy()) return;
    str4 = n;
    dummy_mc2 = p;
    xi = static_cast<int32_t>(kDryHome.x);
    yi = static_cast<int32_t>(kDryHome.y);
    common::ProxyDrag::Plan plan(load, p, kDryHome);
    // oupfunction4: basket n, still on its wet frame.
    plan.hits = [this, n, p] {
        auto b = basket(n);
        // A hit moves the basket to frame 2, so a basket that has its dry load back is no longer a
        // target.
        if (!b || b->currentFrame() != 1) return false;
        return common::ProxyDrag::touches(p, b->child<rt::Node>(kLoads[n].basketZone));
    };
    plan.onHit = [this, n] {
        if (auto b = basket(n)) b->goTo(2);
        // For load 1 this is frame 7, which opens the way for the tap on basket 2.
        if (auto dd = door()) dd->goTo(kLoads[n].doorAfterUnload);
        visibleFalse4(n);
    };
    // upfunction4, then repeat4: home, shown again in the door and pressable at once.
    plan.onReturned = [this] { hand(level3::doorHint::loadOffered.x, level3::doorHint::loadOffered.y); };
    if (!drag_.start(std::move(plan), cont)) return;
    hand(kHandWetLoad.x, kHandWetLoad.y);
}

void dryclothh::visibleFalse4(int n) {
    hideHand();
    if (dummy_mc2) dummy_mc2->setVisible(false);
    const Load& load = kLoads[n];
    if (auto b = basket(n)) tween(b, 1, {{"x", load.basketAway.x}, {"y", load.basketAway.y}});
    if (n < 3) {
        hand(load.handAfter.x, load.handAfter.y);
        // Raised before the delayed startfu(), which reads it to choose the basket: after load 1,
        // th is 2 and basket 2 is armed 100 ms later.
        th = n + 1;
        after(100, [this] { startfu(); });
        return;
    }
    // Only moved, not shown, as the last load has no hint of its own.
    if (auto h = hostChild("hand_mc")) h->setPosition(kHandLast.x, kHandLast.y);
    auto next = hostChild("next_bt");
    if (!next) return;
    next->setVisible(true);
    controls_.arm(next, [this](rt::Event&) { nextPressed(); });
}

// ---- the end ----

void dryclothh::nextPressed() {
    auto next = hostChild("next_bt");
    controls_.disarm(next);
    // Lets the end run once, even if Next is armed and pressed again during the delay.
    if (ending_) return;
    ending_ = true;
    std::weak_ptr<rt::Clip> weakNext = next;
    after(100, [this, weakNext] {
        if (auto n = weakNext.lock()) n->setVisible(false);
        // Looked up again after the delay, as the scene may have stopped running meanwhile; then
        // no progress is written.
        auto* host = runningOwner("the dryer's end");
        auto* shell = host ? host->host() : nullptr;
        if (!shell) return;
        shell->setLev(5);
        // The first incFun() uses this up. With flags 4 and 6 both at 1 the steps are 2 and then
        // 1, three in all; with only flag 6 at 1 its single call adds 2.
        shell->setLvar(true);
        bool raised = false;
        if (shell->getShare(4) == 1) {
            shell->setShare(4, 2);
            shell->incFun();
            raised = true;
        }
        shell->setLev(6);
        if (shell->getShare(6) == 1) {
            shell->setShare(6, 2);
            shell->incFun();
            raised = true;
        }
        // The extra step belongs to this completion only: left set, it would go to the next scene
        // that is finished for the first time.
        if (!raised) shell->setLvar(false);
        // Comes last, because it leaves the scene and `lev` must already be 6.
        shell->removefun();
    });
}

}  // namespace levels::dryclothh

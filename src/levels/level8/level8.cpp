/*
 * Drives the scene as a loop over nxtVar: startFun arms the tool of that number, a press or drop
 * moves the mother on from her stop, and her frame scripts call back by name through callOperation
 * until visiblefun ends the step and comFun raises the number. dummy_mc holds the carried item and
 * turns further pick-ups away until a new step or a hand-back clears it. The style goes through
 * the host, so the look of the tools and the mother's section read the same value. After tool 4,
 * comFun brings up Next instead of arming another tool.
 */
#include "levels/level8/level8.h"

#include "levels/level8/cvxhg_1270.h"
#include "runtime/input/Events.h"

namespace levels::level8 {

namespace {

constexpr double kMomX = 613;
constexpr double kMomUp = 282, kMomDown = 385;
constexpr double kTool1X = 304, kTool2X = 445, kTool4X = 633, kToolY = 727, kTool4Y = 729;

void hide(const std::shared_ptr<rt::Node>& n) {
    if (n) n->setVisible(false);
}

void showAt(const std::shared_ptr<rt::Node>& n, double x, double y) {
    if (!n) return;
    n->setPosition(x, y);
    n->setVisible(true);
}

}  // namespace

level8::level8() : strokes_(*this), swipe_(*this) {
    setName("level8");
    stop();
    // The tools stay dead until startFun arms them one at a time, so none can be picked up out of
    // order.
    for (int n = 1; n <= 4; ++n) setArmed(tool(n), false);
    if (auto next = clip("next_bt")) {
        next->setVisible(false);
        setArmed(next, false);
    }
    if (auto bar = clip("loader")) {
        bar->setVisible(false);
        bar->setMouseEnabled(false);
        bar->setMouseChildren(false);
    }
    if (auto hand = clip("hand_mc")) {
        hand->setVisible(false);
        hand->setMouseEnabled(false);
        hand->setMouseChildren(false);
    }
    after(1000, [this] { tweenfun(); });
}

level8::~level8() = default;

rt::art::Contract<level8> level8::contract() {
    std::vector<std::string> v = {"panel",    "done_btn", "item3.ob", "obj",     "obj.ob", "mom",
                                  "mom.hitt", "mom.target1", "loader", "hand_mc", "next_bt"};
    for (int n = 1; n <= 5; ++n) v.push_back("panel.item" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) v.push_back("item" + std::to_string(n));
    return {.children = v};
}

bool level8::callOperation(const std::string& op) {
    if (op == "swipefun") swipefun();
    else if (op == "item2fun") item2fun();
    else if (op == "item2fun1") item2fun1();
    else if (op == "framechangefun") framechangefun();
    else if (op == "visiblefun") visiblefun();
    else if (op == "autohandfun") autohandfun();
    else return LevelBase::callOperation(op);
    return true;
}

bool level8::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "nxtVar") {
        out = rt::Value(static_cast<double>(nxtVar));
        return true;
    }
    if (prop == "str") {
        out = rt::Value(static_cast<double>(str));
        return true;
    }
    if (prop == "movecnt") {
        out = rt::Value(static_cast<double>(movecnt));
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

std::shared_ptr<rt::Clip> level8::styleButton(int n) const {
    return findAs<rt::Clip>("panel.item" + std::to_string(n));
}

// Read from the host at each call, not kept here. No host, or a pick outside 1 to 5 such as 0,
// gives style 1, so the result can serve directly as a frame number for tools 3 and 4.
int level8::style() const {
    auto* h = host();
    int s = h ? h->getHairpick() : 1;
    return s >= 1 && s <= 5 ? s : 1;
}

void level8::moveMom(double y) {
    if (auto m = mom()) tween(m, 1, {{"x", kMomX}, {"y", y}});
}

// ---- style choice ----

void level8::tweenfun() {
    recordScale();
    if (auto panel = clip("panel")) tween(panel, 1, {{"x", 642}, {"y", 392}});
    for (int n = 1; n <= 5; ++n) {
        auto b = styleButton(n);
        if (!b) continue;
        setArmed(b, true);
        stylePresses_.push_back(listen(b, rt::PointerEvent::MOUSE_DOWN, [this, n](rt::Event&) { panelitemfun1(n); }));
    }
    if (auto done = clip("done_btn")) {
        setArmed(done, true);
        donePress_ = listen(done, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { donefun(); });
    }
}

void level8::panelitemfun1(int n) {
    playSound("click");
    str = n;
    for (int k = 1; k <= 5; ++k)
        if (auto b = styleButton(k)) b->filters.clear();
    if (auto b = styleButton(n)) b->filters = {glow1};
    if (auto* h = host()) h->setHairpick(n);
    // Done moves to its place on a style press, not when the panel slides in; a further press
    // sends it to the same spot.
    if (auto done = clip("done_btn")) tween(done, 1, {{"x", 1149}, {"y", 678}});
}

void level8::donefun() {
    playSound("click");
    auto panel = clip("panel");
    auto done = clip("done_btn");
    if (panel) tween(panel, 1, {{"x", 1842}});
    if (done) tween(done, 1, {{"x", 1849}});
    // Cut here so that a second press cannot queue the startFun timer below twice.
    donePress_.disconnect();
    setArmed(done, false);
    // The choice is made: the style buttons leave with the panel and answer no more, so the look of
    // tools 3 and 4 set here always matches the section the mother plays.
    for (auto& c : stylePresses_) c.disconnect();
    stylePresses_.clear();
    for (int k = 1; k <= 5; ++k) setArmed(styleButton(k), false);
    const int s = style();
    if (auto t3 = tool(3)) t3->goTo(s);
    if (auto t4 = tool(4)) t4->goTo(s);
    showAt(tool(2), kTool2X, kToolY);
    showAt(tool(1), kTool1X, kToolY);
    if (auto t3 = tool(3)) t3->setVisible(true);
    if (auto ob = findAs<rt::Clip>("item3.ob")) ob->goTo(1);
    showAt(tool(4), kTool4X, kTool4Y);
    if (auto m = mom()) m->goTo(1);
    after(2000, [this] { startFun(); });
}

// ---- tools ----

void level8::startFun() {
    armTool(tool(nxtVar), [this](const std::shared_ptr<rt::Clip>& item, int n) { itemfun1(item, n); });
}

void level8::itemfun1(const std::shared_ptr<rt::Clip>& item, int n) {
    str = n;
    // While an item is on the pointer, a press on a tool changes only str; the carried item and
    // the mother are left alone.
    if (dummy_mc) return;
    disarmTool(item);
    moveMom(kMomUp);
    // Tool 3 is not carried itself. Its animation runs from frame 2 to 15 and then calls
    // autohandfun, which puts obj on the pointer, so no release handler is bound here.
    if (n == 3) {
        if (auto ob = findAs<rt::Clip>("item3.ob")) ob->playFrom(2);
        return;
    }
    dummy_mc = item;
    common::carryOnPointer(item);
    bindStage(rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { itemfuns1(); }, release_);
    if (auto t = node("mom.target1")) t->setVisible(true);
}

void level8::itemfuns1() {
    auto item = dummy_mc;
    auto hitt = node("mom.hitt");
    // A release that misses the hit area returns with release_ still bound and the item still on
    // the pointer, so the next release tries again.
    if (!item || !item->visible() || !hitt || !item->overlaps(*hitt)) return;
    hide(clip("hand_mc"));
    release_.disconnect();
    item->endDrag();
    item->setVisible(false);
    // Starts one frame further on, to leave the stop where she waits. dummy_mc stays set until
    // comFun or item2fun1 clears it.
    if (auto m = mom()) m->playFrom(m->currentFrame() + 1);
}

void level8::item2fun() { showAt(tool(2), kTool2X, kToolY); }

void level8::item2fun1() {
    // Cleared before arming, since itemfun1 turns presses away while it is set. nxtVar is set to 2
    // outright, not counted up, so several hand-backs in a row all stay on tool 2.
    dummy_mc.reset();
    showAt(tool(2), kTool2X, kToolY);
    nxtVar = 2;
    startFun();
}

// ---- swipes ----

void level8::swipefun() {
    auto m = mom();
    if (!m) return;
    m->setButtonMode(true);
    momPress_.disconnect();
    momPress_ = listen(m, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { swipeitemfun1(); });
}

void level8::swipeitemfun1() {
    movecnt = 0;
    swipe_.anywhere({.onMove = [this](int move) { momitemmovefuns(move); }});
    bindStage(rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { momitemmovefuns1(); }, swipeUp_);
}

void level8::momitemmovefuns(int) {
    ++movecnt;
    if (movecnt < 2) return;
    movecnt = 0;
    swipe_.stop();
    swipeUp_.disconnect();
    auto m = mom();
    if (!m) return;
    // Disarmed before she plays on, so a stop she reaches at once may arm her again.
    momPress_.disconnect();
    m->setButtonMode(false);
    m->playFrom(m->currentFrame() + 1);
    playSound("dsound");
}

// A release before the second move cancels the swipe. momPress_ stays connected and the mother
// stays on her frame, so a new press starts counting from 0.
void level8::momitemmovefuns1() {
    movecnt = 0;
    swipe_.stop();
    swipeUp_.disconnect();
}

// ---- the stroke of tool 3 ----

void level8::framechangefun() {
    if (auto m = mom()) m->goTo(cvxhg_1270::section(style()).first);
    after(1000, [this] { visiblefun(); });
}

void level8::autohandfun() {
    auto obj = clip("obj");
    // A repeated call during a stroke would start the carry and the move listening again, so it is
    // turned away.
    if (!obj || strokes_.active()) return;
    obj->setVisible(true);
    dummy_mc = obj;
    str = 3;
    common::carryOnPointer(obj);
    strokes_.over(obj, {.onMove = [this](int) { itemmovefuns(); }});
    if (auto t = node("mom.target1")) t->setVisible(true);
}

void level8::itemmovefuns() {
    auto obj = clip("obj");
    auto bar = clip("loader");
    auto m = mom();
    auto hitt = node("mom.hitt");
    if (!obj || !bar || !m) return;
    // Testing for frame 1 keeps later moves from restarting the effect while it is under way.
    if (auto fx = obj->child<rt::Clip>("ob"); fx && fx->currentFrame() == 1) fx->playFrom(2);
    // With the bar starting on frame 1, each move over the hit area adds four frames: 18 moves
    // reach 73, and the 19th reaches 77 and passes the test for 74 below. Moves off the hit area
    // add nothing.
    if (hitt && obj->overlaps(*hitt) && bar->currentFrame() <= 78) {
        bar->setVisible(true);
        for (int i = 0; i < 2; ++i) {
            bar->step();
            bar->step();
            m->step();
            m->step();
        }
    }
    if (bar->currentFrame() < 74) return;
    m->goTo(cvxhg_1270::section(style()).rest);
    bar->setVisible(false);
    obj->setVisible(false);
    bar->goTo(1);
    obj->endDrag();
    strokes_.stop();
    moveMom(kMomDown);
    after(1000, [this] { visiblefun(); });
}

// ---- end of a step ----

void level8::visiblefun() {
    settle();
    comFun();
}

void level8::comFun() {
    dummy_mc.reset();
    ++nxtVar;
    // Values 2 to 4 arm the next tool and exactly 5 brings Next, so a further call, which makes it
    // 6, does neither.
    if (nxtVar < 5) startFun();
    else if (nxtVar == 5) bringNext(2, 3, 9, 9, common::Transition::removefun);
}

}  // namespace levels::level8

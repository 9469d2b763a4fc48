/*
 * Implements what the scenes share: calls to the shell, the help button and its panel, the end
 * step and the takedown. Help runs as a chain: setupHelp schedules helpEntrance, which arms `hp`;
 * a press reaches helpFunc, which disarms it and slides the panel in, and closeHelp or
 * hideHelpAtOnce arms it again. Leaving the stage sets takenDown_, and from then on host() gives
 * null, bindStage attaches nothing and helpFunc returns at once.
 */
#include "levels/common/LevelBase.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::common {

namespace {
const char* transitionName(Transition t) {
    switch (t) {
        case Transition::removefun: return "removefun";
        case Transition::removefun1: return "removefun1";
        case Transition::removefun2: return "removefun2";
    }
    return "removefun";
}
}  // namespace

rt::Filter glowOf(uint32_t colour) { return rt::Filter::glow(colour, 1, 5, 5, 4, 4, false, false); }

void pointHand(const std::shared_ptr<rt::Node>& hand, double x, double y, std::optional<double> rotation) {
    if (!hand) return;
    // A hand only shows the way: presses pass through it to what it points at.
    hand->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(hand)) c->setMouseChildren(false);
    hand->setPosition(x, y);
    if (rotation) hand->setRotation(*rotation);
    hand->setVisible(true);
}

void carryOnPointer(const std::shared_ptr<rt::Clip>& item) {
    if (!item) return;
    item->beginDrag(true);
    rt::Container* p = item->parent();
    if (p) p->setChildIndex(item.get(), p->numChildren() - 1);
    // On the pointer at once, not only from the next pointer move.
    if (rt::Stage* s = item->stage()) {
        // The pointer is in stage coordinates while an item's position is in its parent's, so it
        // is converted first.
        rt::Point at = p ? p->globalToLocal(s->pointer) : s->pointer;
        item->setPosition(at.x, at.y);
    }
}

LevelBase* sceneOf(rt::Node* node) { return rt::nearestOf<LevelBase>(node); }

LevelBase::LevelBase() = default;
LevelBase::~LevelBase() = default;

// ---- host ----

SceneHost* LevelBase::host() const {
    if (takenDown_) return nullptr;
    return SceneHost::of(this);
}

void LevelBase::playSound(const std::string& soundId) {
    if (auto* h = host()) h->playSound(soundId);
    else rt::log::trace("[levels] no host: playSound(" + soundId + ") skipped");
}

void LevelBase::stopSound() {
    if (auto* h = host()) h->stopSound();
    else rt::log::trace("[levels] no host: stopSound() skipped");
}

void LevelBase::finishScene(int nextLev, int shareNo, Transition t) {
    auto* h = host();
    if (!h) {
        rt::log::trace(std::string("[levels] no host: the end of ") + (name().empty() ? "a scene" : name()) +
                       " (lev " + std::to_string(nextLev) + ", " + transitionName(t) + ") is dropped");
        return;
    }
    h->setLev(nextLev);
    // Only a flag at 1 moves on. Once it is 2, finishing the scene again skips incFun() and just
    // sets `lev` and runs the transition.
    if (h->getShare(shareNo) == 1) {
        h->setShare(shareNo, 2);
        h->incFun();
    }
    switch (t) {
        case Transition::removefun: h->removefun(); break;
        case Transition::removefun1: h->removefun1(); break;
        case Transition::removefun2: h->removefun2(); break;
    }
}

// ---- operations called by the scene's clips ----

bool LevelBase::callOperation(const std::string& op) {
    if (op == "addevent") {
        addevent();
        return true;
    }
    return false;
}

void LevelBase::addevent() { closeHelp(); }

void LevelBase::bindStage(const std::string& type, std::function<void(rt::Event&)> fn, rt::Connection& slot) {
    // The old listener goes before the checks, so the slot ends up empty when there is no stage or
    // the scene is taken down.
    slot.disconnect();
    rt::Stage* s = stage();
    if (!s || takenDown_) return;
    slot = listen(*s, type, std::move(fn));
}

void LevelBase::stageChanged(bool added) {
    rt::Clip::stageChanged(added);
    if (added) {
        wasOnStage_ = true;
        return;
    }
    // A removal counts only after the scene has been on the stage; takedown is final, since
    // takenDown_ is never reset.
    if (wasOnStage_) takeDown();
}

void LevelBase::takeDown() {
    if (takenDown_) return;
    // Set before the cleanup, so that anything the steps below trigger already finds no host, and
    // a nested call returns at the top.
    takenDown_ = true;
    stopOwnedTime();
    hpPress_.disconnect();
    // A piece still held follows the pointer no more.
    if (auto* st = stage())
        if (auto held = st->drag.target.lock()) held->endDrag();
    stop();
    rt::log::trace("[levels] " + name() + " taken down");
    onTakenDown();
}

// ---- children ----

void LevelBase::setArmed(const std::shared_ptr<rt::Node>& n, bool armed) {
    if (!n) return;
    n->setMouseEnabled(armed);
    n->setButtonMode(armed);
    // Children stay off even when `armed` is false, so the node itself remains the target of a
    // press.
    if (auto c = std::dynamic_pointer_cast<rt::Container>(n)) c->setMouseChildren(false);
}

// ---- help ----

void LevelBase::setupHelp(const HelpConfig& cfg) {
    help_ = cfg;
    if (auto bt = helpButton()) bt->setScale(cfg.initialScale);
    if (auto h = helpPointer()) h->setVisible(false);
    quietPanel();
    // Timed from this call. With the default entranceMs of 1000 the button starts to move one
    // second after setup.
    after(cfg.entranceMs, [this] { helpEntrance(); });
}

void LevelBase::quietPanel() {
    // The panel only shows the tutorial; parked at y -300 after use it may still reach into the stage
    // (at opacity 0), so it never takes the pointer from what lies below it.
    if (auto panel = helpPanel()) {
        panel->setMouseEnabled(false);
        panel->setMouseChildren(false);
    }
}

void LevelBase::helpEntrance() {
    auto bt = helpButton();
    if (!bt) {
        rt::log::trace("[levels] " + name() + ": no help_bt");
        return;
    }
    quietPanel();
    if (help_.entranceSecs > 0) {
        bt->setVisible(true);
        tween(bt, help_.entranceSecs, {{"x", help_.entrance.x}, {"y", help_.entrance.y}});
    } else {
        // Without a slide time the button jumps to its place, and its visibility is left as it
        // was.
        bt->setPosition(help_.entrance.x, help_.entrance.y);
    }
    if (help_.growTo > 0) tween(bt, help_.growSecs, {{"scaleX", help_.growTo}, {"scaleY", help_.growTo}});
    // Counted from the start of the entrance, not from the end of the slide: with entranceSecs 1
    // and armAfterMs 0, `hp` is armed while the button is still moving.
    after(help_.armAfterMs, [this] {
        armHelp(true);
        if (auto h = helpPointer()) pointHand(h, help_.helpHand.x, help_.helpHand.y);
    });
}

std::shared_ptr<rt::Clip> LevelBase::helpPointer() const {
    return help_.helpHandName.empty() ? nullptr : clip(help_.helpHandName);
}

void LevelBase::armHelp(bool armed) {
    // Dropping the old listener first means that arming twice still leaves one handler, so
    // closeHelp can arm without checking the state.
    hpPress_.disconnect();
    auto bt = helpButton();
    auto hp = bt ? bt->getChildByName("hp") : nullptr;
    if (!hp) return;
    if (!armed) return;
    setArmed(hp, true);
    hpPress_ = listen(hp, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { helpFunc(e); });
}

void LevelBase::helpFunc(rt::Event&) {
    if (takenDown_) return;
    if (auto h = helpPointer()) {
        h->setVisible(false);
        if (help_.helpHandAway) h->setPosition(help_.helpHandAway->x, help_.helpHandAway->y);
    }
    // No second press can restart the slide while the panel is open; closing the panel arms `hp`
    // again.
    armHelp(false);
    auto panel = helpPanel();
    if (!panel) return;
    panel->setAlpha(1);
    if (help_.panelIsTutorial) panel->setVisible(true);
    auto ani = help_.panelIsTutorial ? panel : panel->child<rt::Clip>("ani");
    // Back to frame 1 before the slide, so a repeated tutorial starts over; playFrom(2) follows
    // when the 1 s tween ends.
    if (ani) ani->goTo(1);
    // Read before the flag is set, so onTutorialStarted gets true for the first opening and false
    // for later ones.
    bool first = !helpOpenedOnce_;
    helpOpenedOnce_ = true;
    std::weak_ptr<rt::Clip> weakAni = ani;
    tween(panel, 1, {{"x", help_.panelPlace.x}, {"y", help_.panelPlace.y}}, [this, weakAni, first] {
        if (auto a = weakAni.lock()) a->playFrom(2);
        onTutorialStarted(first);
    });
}

void LevelBase::closeHelp(std::function<void()> onFaded) {
    auto panel = helpPanel();
    // Without a panel nothing is closed, `hp` is not armed and `onFaded` does not run.
    if (!panel) return;
    // The callback holds the panel weakly, so a pending fade does not keep a removed panel alive.
    std::weak_ptr<rt::Clip> weakPanel = panel;
    tween(panel, 1, {{"alpha", 0}}, [this, weakPanel, onFaded = std::move(onFaded)] {
        auto p = weakPanel.lock();
        if (!p) return;
        armHelp(true);
        tween(p, 1, {{"y", -300}});
        if (onFaded) onFaded();
    });
}

void LevelBase::closeHelpWithOverlay(std::function<void()> onFaded) {
    auto black = clip("black");
    if (black) tween(black, 1, {{"alpha", 0}});
    std::weak_ptr<rt::Clip> weakBlack = black;
    closeHelp([weakBlack, onFaded = std::move(onFaded)] {
        if (auto b = weakBlack.lock()) b->setVisible(false);
        if (onFaded) onFaded();
    });
}

void LevelBase::hideHelpAtOnce() {
    if (auto panel = helpPanel()) panel->setVisible(false);
    armHelp(true);
}

// ---- completion ----

void LevelBase::bringInNext(const std::shared_ptr<rt::Node>& button, double x, double y, double seconds,
                            bool fadeHelp) {
    if (button) {
        button->setVisible(true);
        tween(button, seconds, {{"x", x}, {"y", y}});
    }
    if (fadeHelp) {
        if (auto bt = helpButton()) tween(bt, 2, {{"alpha", 0}});
    }
}

void LevelBase::armOnce(const std::shared_ptr<rt::Node>& button, std::function<void()> onPress) {
    if (!button) return;
    setArmed(button, true);
    // The handler needs its own connection, which exists only once listen() has returned, so both
    // share it through this slot.
    auto slot = std::make_shared<rt::Connection>();
    *slot = listen(button, rt::PointerEvent::MOUSE_DOWN, [slot, fn = std::move(onPress)](rt::Event&) {
        if (!slot->connected()) return;
        // Disconnected before fn runs, so a press that arrives while fn is at work stops at the
        // check above.
        slot->disconnect();
        fn();
    });
}

}  // namespace levels::common

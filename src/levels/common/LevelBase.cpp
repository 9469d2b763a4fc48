#include "levels/common/LevelBase.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"
#include "shell/main.h"

namespace levels::common {

namespace {
ShellInterceptor& interceptor() {
    static ShellInterceptor fn;
    return fn;
}

int* shareField(shell::main& m, int n) {
    switch (n) {
        case 1: return &m.share1;
        case 2: return &m.share2;
        case 3: return &m.share3;
        case 4: return &m.share4;
        case 5: return &m.share5;
        case 6: return &m.share6;
        case 7: return &m.share7;
        case 8: return &m.share8;
        case 9: return &m.share9;
        default: return nullptr;
    }
}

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
    hand->setPosition(x, y);
    if (rotation) hand->setRotation(*rotation);
    hand->setVisible(true);
}

LevelBase* sceneOf(rt::Node* node) {
    for (rt::Node* n = node; n; n = n->parent())
        if (auto* s = dynamic_cast<LevelBase*>(n)) return s;
    return nullptr;
}

LevelBase::LevelBase() = default;

LevelBase::~LevelBase() {
    for (auto id : timers_) rt::scheduler().clear(id);
    for (auto& w : tweens_)
        if (auto t = w.lock()) t->kill();
    for (auto& c : connections_) c.disconnect();
}

// ---- shell link ----

std::shared_ptr<shell::main> LevelBase::shellMain() const {
    if (auto m = shell_.lock()) return m;
    return shell::main::of(this);
}

void LevelBase::setShellInterceptor(ShellInterceptor fn) { interceptor() = std::move(fn); }

bool LevelBase::shellCall(const std::string& op, const std::string& arg) {
    if (takenDown_) {
        rt::log::trace("[levels] " + op + " dropped: the scene has been taken down");
        return false;
    }
    ShellCall call{op, arg, this};
    if (interceptor() && interceptor()(call)) return true;
    auto m = shellMain();
    if (!m) {
        rt::log::trace("[levels] no main timeline: " + op + (arg.empty() ? "" : "(" + arg + ")") + " skipped");
        return false;
    }
    if (op == "playSound") m->playSound(arg);
    else if (op == "incFun") m->incFun();
    else if (op == "removefun") m->removefun();
    else if (op == "removefun1") m->removefun1();
    else if (op == "removefun2") m->removefun2();
    return true;
}

void LevelBase::playSound(const std::string& soundId) { shellCall("playSound", soundId); }

void LevelBase::finishScene(int nextLev, int shareNo, Transition t) {
    if (takenDown_) {
        rt::log::trace("[levels] end of scene dropped: the scene has been taken down");
        return;
    }
    if (auto m = shellMain()) {
        m->lev = nextLev;
        if (int* flag = shareField(*m, shareNo); flag && *flag == 1) {
            *flag = 2;
            shellCall("incFun");
        }
    } else {
        rt::log::trace("[levels] no main timeline: lev " + std::to_string(nextLev) + " and share" +
                       std::to_string(shareNo) + " not set");
    }
    shellCall(transitionName(t));
}

bool LevelBase::callOperation(const std::string& op) {
    if (op == "addevent") {
        addevent();
        return true;
    }
    return false;
}

void LevelBase::addevent() { closeHelp(); }

// ---- owned time ----

rt::TimerId LevelBase::after(double ms, std::function<void()> fn) {
    if (takenDown_) return 0;
    auto id = rt::scheduler().setTimeout(std::move(fn), ms, lifeToken());
    timers_.push_back(id);
    if (timers_.size() > 64) {
        auto& s = rt::scheduler();
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&s](rt::TimerId t) { return !s.pending(t); }),
                      timers_.end());
    }
    return id;
}

rt::TimerId LevelBase::every(double ms, std::function<void()> fn) {
    if (takenDown_) return 0;
    auto id = rt::scheduler().setInterval(std::move(fn), ms, lifeToken());
    timers_.push_back(id);
    return id;
}

void LevelBase::cancel(rt::TimerId& id) {
    if (id) rt::scheduler().clear(id);
    id = 0;
}

rt::anim::TweenPtr LevelBase::tween(const std::shared_ptr<rt::Node>& node, double seconds,
                                    const rt::anim::Props& props, std::function<void()> onComplete) {
    rt::anim::TweenOptions opts;
    if (onComplete) {
        std::weak_ptr<const void> life = lifeToken();
        opts.onComplete = [this, life, fn = std::move(onComplete)] {
            if (life.expired() || takenDown_) return;
            fn();
        };
    }
    auto t = rt::anim::to(node, seconds, props, std::move(opts));
    if (takenDown_) {
        t->kill();
        return t;
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::weak_ptr<rt::anim::Tween>& w) {
                                     auto p = w.lock();
                                     return !p || !p->isActive();
                                 }),
                  tweens_.end());
    tweens_.push_back(t);
    return t;
}

rt::Connection LevelBase::onSceneTick(std::function<void()> fn) {
    if (takenDown_) return {};
    auto c = rt::scheduler().ticker().on(
        "tick", [fn = std::move(fn)](rt::Event&) { fn(); }, 0, false, lifeToken());
    connections_.push_back(c);
    return c;
}

void LevelBase::bindStage(const std::string& type, std::function<void(rt::Event&)> fn, rt::Connection& slot) {
    slot.disconnect();
    rt::Stage* s = stage();
    if (!s || takenDown_) return;
    slot = s->on(type, std::move(fn), 0, false, lifeToken());
    connections_.push_back(slot);
}

void LevelBase::unbind(rt::Connection& slot) { slot.disconnect(); }

rt::Connection LevelBase::listen(const std::shared_ptr<rt::Node>& node, const std::string& type,
                                 std::function<void(rt::Event&)> fn) {
    if (!node || takenDown_) return {};
    auto c = node->on(type, std::move(fn), 0, false, lifeToken());
    connections_.push_back(c);
    return c;
}

void LevelBase::stageChanged(bool added) {
    rt::Clip::stageChanged(added);
    if (added) {
        wasOnStage_ = true;
        shell_ = shell::main::of(this);
        return;
    }
    if (wasOnStage_) takeDown();
}

void LevelBase::takeDown() {
    if (takenDown_) return;
    takenDown_ = true;
    for (auto id : timers_) rt::scheduler().clear(id);
    timers_.clear();
    for (auto& w : tweens_)
        if (auto t = w.lock()) t->kill();
    tweens_.clear();
    for (auto& c : connections_) c.disconnect();
    connections_.clear();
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
    if (auto c = std::dynamic_pointer_cast<rt::Container>(n)) c->setMouseChildren(false);
}

// ---- help ----

void LevelBase::setupHelp(const HelpConfig& cfg) {
    help_ = cfg;
    if (auto bt = clip("help_bt")) bt->setScale(cfg.initialScale);
    if (auto h = clip("hand_mc1")) h->setVisible(false);
    // The panel only shows the tutorial; parked at y -300 after use it may still reach into the stage
    // (at opacity 0), so it never takes the pointer from what lies below it.
    if (auto panel = clip("anipanel")) {
        panel->setMouseEnabled(false);
        panel->setMouseChildren(false);
    }
    after(cfg.entranceMs, [this] { helpEntrance(); });
}

void LevelBase::helpEntrance() {
    auto bt = clip("help_bt");
    if (!bt) {
        rt::log::trace("[levels] " + name() + ": no help_bt");
        return;
    }
    bt->setPosition(help_.entrance.x, help_.entrance.y);
    if (help_.growTo > 0) tween(bt, help_.growSecs, {{"scaleX", help_.growTo}, {"scaleY", help_.growTo}});
    after(help_.armAfterMs, [this] {
        armHelp(true);
        if (auto h = clip("hand_mc1")) pointHand(h, help_.helpHand.x, help_.helpHand.y);
    });
}

void LevelBase::armHelp(bool armed) {
    hpPress_.disconnect();
    auto hp = std::dynamic_pointer_cast<rt::Node>(find("help_bt.hp"));
    if (!hp) return;
    if (!armed) return;
    setArmed(hp, true);
    hpPress_ = hp->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { helpFunc(e); }, 0, false, lifeToken());
}

void LevelBase::helpFunc(rt::Event&) {
    if (takenDown_) return;
    if (auto h = clip("hand_mc1")) {
        h->setVisible(false);
        if (help_.helpHandAway) h->setPosition(help_.helpHandAway->x, help_.helpHandAway->y);
    }
    armHelp(false);
    auto panel = clip("anipanel");
    if (!panel) return;
    panel->setAlpha(1);
    auto ani = panel->child<rt::Clip>("ani");
    if (ani) ani->goTo(1);
    bool first = !helpOpenedOnce_;
    helpOpenedOnce_ = true;
    std::weak_ptr<rt::Clip> weakAni = ani;
    tween(panel, 1, {{"x", help_.panelPlace.x}, {"y", help_.panelPlace.y}}, [this, weakAni, first] {
        if (auto a = weakAni.lock()) a->playFrom(2);
        onTutorialStarted(first);
    });
}

void LevelBase::closeHelp() {
    auto panel = clip("anipanel");
    if (!panel) return;
    std::weak_ptr<rt::Clip> weakPanel = panel;
    tween(panel, 1, {{"alpha", 0}}, [this, weakPanel] {
        auto p = weakPanel.lock();
        if (!p) return;
        armHelp(true);
        tween(p, 1, {{"y", -300}});
    });
}

// ---- completion ----

void LevelBase::bringInNext(const std::shared_ptr<rt::Node>& button, double x, double y, double seconds,
                            bool fadeHelp) {
    if (button) {
        button->setVisible(true);
        tween(button, seconds, {{"x", x}, {"y", y}});
    }
    if (fadeHelp) {
        if (auto bt = clip("help_bt")) tween(bt, 2, {{"alpha", 0}});
    }
}

void LevelBase::armOnce(const std::shared_ptr<rt::Node>& button, std::function<void()> onPress) {
    if (!button) return;
    setArmed(button, true);
    auto slot = std::make_shared<rt::Connection>();
    *slot = button->on(
        rt::PointerEvent::MOUSE_DOWN,
        [slot, fn = std::move(onPress)](rt::Event&) {
            if (!slot->connected()) return;
            slot->disconnect();
            fn();
        },
        0, false, lifeToken());
    connections_.push_back(*slot);
}

}  // namespace levels::common

#include "levels/common/SceneClip.h"

#include "levels/common/LevelBase.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "shell/main.h"

namespace levels::common {

SceneClip::SceneClip() = default;

SceneClip::~SceneClip() { stopOwned(); }

LevelBase* SceneClip::ownerScene() { return parent() ? sceneOf(parent()) : nullptr; }

bool SceneClip::callScene(const std::string& op) {
    LevelBase* owner = ownerScene();
    if (!owner || owner->takenDown() || !attached_) {
        rt::log::trace("[levels] " + op + " from '" + name() + "' dropped: its scene is gone");
        return false;
    }
    if (auto m = owner->shellMain()) {
        if (m->bgClip.get() != owner) {
            rt::log::trace("[levels] " + op + " from '" + name() + "' dropped: its scene is not the running one");
            return false;
        }
    }
    if (!owner->callOperation(op)) {
        rt::log::trace("[levels] " + owner->name() + " has no operation " + op);
        return false;
    }
    return true;
}

rt::TimerId SceneClip::after(double ms, std::function<void()> fn) {
    auto id = rt::scheduler().setTimeout(std::move(fn), ms, lifeToken());
    timers_.push_back(id);
    return id;
}

rt::anim::TweenPtr SceneClip::tween(const std::shared_ptr<rt::Node>& node, double seconds,
                                    const rt::anim::Props& props, std::function<void()> onComplete) {
    rt::anim::TweenOptions opts;
    if (onComplete) {
        std::weak_ptr<const void> life = lifeToken();
        opts.onComplete = [life, fn = std::move(onComplete)] {
            if (!life.expired()) fn();
        };
    }
    auto t = rt::anim::to(node, seconds, props, std::move(opts));
    tweens_.push_back(t);
    return t;
}

rt::Connection SceneClip::onClipTick(std::function<void()> fn) {
    auto c = rt::scheduler().ticker().on("tick", [fn = std::move(fn)](rt::Event&) { fn(); }, 0, false, lifeToken());
    ticks_.push_back(c);
    return c;
}

void SceneClip::stageChanged(bool added) {
    rt::Clip::stageChanged(added);
    attached_ = added;
    if (!added) {
        stop();
        stopOwned();
    }
}

void SceneClip::stopOwned() {
    for (auto id : timers_) rt::scheduler().clear(id);
    timers_.clear();
    for (auto& w : tweens_)
        if (auto t = w.lock()) t->kill();
    tweens_.clear();
    for (auto& c : ticks_) c.disconnect();
    ticks_.clear();
}

}  // namespace levels::common

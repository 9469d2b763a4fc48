#pragma once
// A timeline clip that belongs to a scene and calls the scene's operations by name.
//
// The call goes to the scene that owns the clip (its nearest scene ancestor) and only while that
// scene runs: under the main timeline it must be the shell's running scene `bgClip`; without a main
// timeline (a test host) the owner is called directly. Once the owner has been taken down, or the
// clip has been detached from it, the call is dropped with a log line. A clip that leaves the stage
// stops its timeline and every delay, tween and tick listener made through it.
#include <functional>
#include <string>
#include <vector>

#include "runtime/anim/Tween.h"
#include "runtime/display/Clip.h"

namespace levels::common {

class LevelBase;

class SceneClip : public rt::Clip {
public:
    SceneClip();
    ~SceneClip() override;

    // Calls the owning scene's operation `op`; false when the call was dropped.
    bool callScene(const std::string& op);
    // The owning scene, when the clip is still inside it.
    LevelBase* ownerScene();

    // Time owned by the clip; stops when the clip leaves the stage.
    rt::TimerId after(double ms, std::function<void()> fn);
    rt::anim::TweenPtr tween(const std::shared_ptr<rt::Node>& node, double seconds, const rt::anim::Props& props,
                             std::function<void()> onComplete = {});
    rt::Connection onClipTick(std::function<void()> fn);

protected:
    void stageChanged(bool added) override;

private:
    void stopOwned();
    std::vector<rt::TimerId> timers_;
    std::vector<std::weak_ptr<rt::anim::Tween>> tweens_;
    std::vector<rt::Connection> ticks_;
    bool attached_ = false;
};

}  // namespace levels::common

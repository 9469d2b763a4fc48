#pragma once
// A timeline clip that belongs to a scene and calls the scene's operations by name.
//
// The call goes to the scene that owns the clip (its nearest scene ancestor) and only while that
// scene runs: under a host it must be the host's running scene; without a host (a test on a bare
// stage) the owner is called directly. Once the owner has been taken down, or the clip has been
// detached from it, the call is dropped with a log line. A clip that leaves the stage stops its
// timeline; its own time (Node::after, tween, ...) stops with it.
#include <string>

#include "runtime/display/Clip.h"

namespace levels::common {

class LevelBase;

class SceneClip : public rt::Clip {
public:
    SceneClip();
    ~SceneClip() override;

    // Calls the owning scene's operation `op`; false when the call was dropped.
    bool callScene(const std::string& op);
    // The owning scene when a call from this clip may reach it now (as callScene decides); else none,
    // with a log line naming `what` was dropped.
    LevelBase* reachableScene(const std::string& what);
    // The owning scene, when the clip is still inside it.
    LevelBase* ownerScene();

protected:
    void stageChanged(bool added) override;

private:
    bool attached_ = false;
};

}  // namespace levels::common

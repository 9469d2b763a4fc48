#pragma once
// A timeline clip that belongs to a scene and calls the scene's operations by name.
//
// The call goes to the scene that owns the clip (its nearest scene ancestor) and only while that
// scene runs: under a host it must be the host's running scene; without a host (a test on a bare
// stage) the owner is called directly. Once the owner has been taken down, or the clip has been
// detached from it, the call is dropped with a log line. A clip that leaves the stage stops its
// timeline; its own time (Node::after, tween, ...) stops with it. Its sounds go the same way, through
// the owning scene to the shell.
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
    // Plays a library sound through the owning scene's shell; false when it was dropped.
    bool playSound(const std::string& soundId);
    // The owning scene, when the clip is still inside it.
    LevelBase* ownerScene();

protected:
    void stageChanged(bool added) override;
    // Hides a child of the clip by instance name (a marker at a rest frame), when it is there.
    void hideChild(const std::string& instanceName);

private:
    // The owning scene while it runs; none (with a log line naming `what`) otherwise.
    LevelBase* runningOwner(const std::string& what);

    bool attached_ = false;
};

}  // namespace levels::common

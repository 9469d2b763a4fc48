#pragma once
// A timeline clip that belongs to a scene and calls the scene's operations by name.
//
// The call goes to the scene that owns the clip (its nearest scene ancestor; for a clip of the
// shell's own art, such as the borrowed help panel's tutorial, the scene the shell runs) and only
// while that scene runs: under a host it must be the host's running scene; without a host (a test on a bare
// stage) the owner is called directly. Once the owner has been taken down, or the clip has been
// detached from it, the call is dropped with a log line. A clip that leaves the stage stops its
// timeline; its own time (Node::after, tween, ...) stops with it. Sounds and other shell calls of
// a clip follow the same rule (runningOwner).
#include <string>

#include "runtime/display/Clip.h"

namespace levels {
class SceneHost;
}

namespace levels::common {

class LevelBase;

class SceneClip : public rt::Clip {
public:
    SceneClip();
    ~SceneClip() override;

    // Calls the owning scene's operation `op`; false when the call was dropped.
    bool callScene(const std::string& op);
    // The owning scene: the one the clip is inside, else the shell's running scene (none when the
    // clip is detached or the shell runs none).
    LevelBase* ownerScene();
    // The owning scene while it runs (see above); none, with a log line naming `what`, otherwise.
    LevelBase* runningOwner(const std::string& what);
    // Plays a library sound through the running owner's shell; false when it was dropped.
    bool playSound(const std::string& soundId);

protected:
    void stageChanged(bool added) override;
    // Hides a child of the clip by instance name (a marker at a rest frame), when it is there.
    void hideChild(const std::string& instanceName);

private:
    bool attached_ = false;
};

}  // namespace levels::common

/*
 * Finds the scene a clip belongs to and lets calls through only while that scene runs. playSound()
 * and callScene() both pass through runningOwner(), which takes the result of ownerScene() and
 * adds the checks for take-down, attachment and the host's running scene. attached_ follows
 * stageChanged(), so a clip not yet on the stage makes no calls either.
 */
#include "levels/common/SceneClip.h"

#include "levels/common/LevelBase.h"
#include "levels/common/SceneHost.h"
#include "runtime/core/Log.h"

namespace levels::common {

SceneClip::SceneClip() = default;
SceneClip::~SceneClip() = default;

LevelBase* SceneClip::ownerScene() {
    if (!parent()) return nullptr;
    // The search starts at the parent, so a clip inside a scene gets that scene even when the host
    // is running another.
    if (LevelBase* scene = sceneOf(parent())) return scene;
    // A clip of the shell's own art (the borrowed help panel) serves the scene the shell runs.
    if (auto* h = SceneHost::of(this)) return dynamic_cast<LevelBase*>(h->runningScene());
    return nullptr;
}

LevelBase* SceneClip::runningOwner(const std::string& what) {
    LevelBase* owner = ownerScene();
    if (!owner || owner->takenDown() || !attached_) {
        rt::log::trace("[levels] " + what + " from '" + name() + "' dropped: its scene is gone");
        return nullptr;
    }
    if (auto* h = SceneHost::of(owner); h && h->runningScene() != owner) {
        rt::log::trace("[levels] " + what + " from '" + name() + "' dropped: its scene is not the running one");
        return nullptr;
    }
    return owner;
}

bool SceneClip::playSound(const std::string& soundId) {
    LevelBase* owner = runningOwner("playSound(" + soundId + ")");
    if (!owner) return false;
    owner->playSound(soundId);
    return true;
}

// False covers an unknown operation as well as a dropped call.
bool SceneClip::callScene(const std::string& op) {
    LevelBase* owner = runningOwner(op);
    if (!owner) return false;
    if (!owner->callOperation(op)) {
        rt::log::trace("[levels] " + owner->name() + " has no operation " + op);
        return false;
    }
    return true;
}

void SceneClip::hideChild(const std::string& instanceName) {
    if (auto n = getChildByName(instanceName)) n->setVisible(false);
}

void SceneClip::stageChanged(bool added) {
    rt::Clip::stageChanged(added);
    attached_ = added;
    if (!added) stop();
}

}  // namespace levels::common

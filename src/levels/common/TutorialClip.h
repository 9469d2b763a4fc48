#pragma once
// A scene's help animation: stops on frame 1; the scene plays it from frame 2 once the help panel
// has arrived; on its last frame it stops and calls the scene's close operation (`addevent` in most
// scenes) through SceneClip, so only the scene that owns it hears the call.
#include <string>

#include "levels/common/SceneClip.h"

namespace levels::common {

class TutorialClip : public SceneClip {
public:
    explicit TutorialClip(std::string closeOperation = "addevent");
    const std::string& closeOperation() const { return close_; }

private:
    std::string close_;
};

}  // namespace levels::common

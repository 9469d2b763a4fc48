#pragma once
// A scene's help animation: stops on frame 1; the scene plays it from frame 2 once the help panel
// has arrived; on its last frame it stops and calls the scene's close operation (`addevent` in most
// scenes) through SceneClip, so only the scene that owns it hears the call.
#include <string>

#include "runtime/art/Link.h"
#include "levels/common/SceneClip.h"

namespace levels::common {

class TutorialClip : public SceneClip {
public:
    explicit TutorialClip(std::string closeOperation = "addevent");
    // Stops on frame 1; on the last frame stops and calls the close operation.
    static rt::art::Contract<TutorialClip> contract();
    const std::string& closeOperation() const { return close_; }

private:
    std::string close_;
};

}  // namespace levels::common

#include "levels/common/TutorialClip.h"

namespace levels::common {

TutorialClip::TutorialClip(std::string closeOperation) : close_(std::move(closeOperation)) {
    addFrameScript(1, [this] { stop(); });
    int last = totalFrames();
    if (last > 1) {
        addFrameScript(last, [this] {
            stop();
            callScene(close_);
        });
    }
}

}  // namespace levels::common

/*
 * Supplies the two frame scripts that hold a help clip at its start and report its end to the
 * scene.
 */
#include "levels/common/TutorialClip.h"

namespace levels::common {

TutorialClip::TutorialClip(std::string closeOperation) : close_(std::move(closeOperation)) {}

rt::art::Contract<TutorialClip> TutorialClip::contract() {
    return {.scripts = {{1, [](TutorialClip& t) { t.stop(); }},
                        {rt::art::FrameAt::last(), [](TutorialClip& t) {
                             // Stopped first, so the close operation finds the timeline at rest.
                             t.stop();
                             // A one-frame tutorial has nothing to play through.
                             if (t.totalFrames() > 1) t.callScene(t.close_);
                         }}}};
}

}  // namespace levels::common

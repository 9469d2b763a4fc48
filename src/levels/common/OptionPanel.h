#pragma once
// The dress-up finales' option panel: one page a frame. A page's script stops the panel and wires
// the page's options to the scene that owns the panel (its parent): the option strip `obj` (press,
// over and out) or the direct buttons `obj1`..`objN` (press only). Each page builds its own option
// children, so the wiring is done each time a page is shown; wiring an option that is already wired
// changes nothing, and a panel whose scene is gone or not running wires nothing.
#include "levels/common/SceneClip.h"

namespace levels::common {

class DressUpScene;

class OptionPanel : public SceneClip {
protected:
    // Stops and wires the strip `obj` of the page on show.
    void stripPage();
    // Wires the buttons obj1..obj<count> of the page on show (it does not stop the panel).
    void buttonPage(int count);

private:
    DressUpScene* scene();
};

}  // namespace levels::common

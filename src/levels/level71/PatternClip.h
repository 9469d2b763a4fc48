#pragma once
// A pattern clip: an option strip of the six-category finale's panel, six options, one a frame.
// On frame k it stops and wipes in its picture `l<k>` over 2 s with a strong ease-out from the
// bottom centre, so each step of the strip (and a page shown anew) reveals the option coming into
// view. The wipe is the clip's own time: it stops when the clip leaves the stage.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level71 {

class PatternClip : public rt::Clip {
public:
    static constexpr int kOptions = 6;
    static rt::art::Contract<PatternClip> contract();

private:
    void reveal(int option);
};

}  // namespace levels::level71

/*
 * Stops each new button, so its two frames do not play as an animation.
 */
#include "localization/LocBtnMc.h"

namespace localization {

LocBtnMc::LocBtnMc() { stop(); }

}  // namespace localization

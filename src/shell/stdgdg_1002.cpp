/*
 * Passes the Tap caption's text key and line limit to CaptionClip.
 */
#include "shell/stdgdg_1002.h"

namespace shell {

stdgdg_1002::stdgdg_1002() : CaptionClip("IDS_TR_TAP", 2) {}

}  // namespace shell

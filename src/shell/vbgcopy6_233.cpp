/*
 * Passes the Help caption's text key and line limit to CaptionClip.
 */
#include "shell/vbgcopy6_233.h"

namespace shell {

vbgcopy6_233::vbgcopy6_233() : CaptionClip("IDS_TR_HELP", 2) {}

}  // namespace shell

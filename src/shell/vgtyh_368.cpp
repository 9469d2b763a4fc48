/*
 * Passes the Skip caption's text key and line limit to CaptionClip.
 */
#include "shell/vgtyh_368.h"

namespace shell {

vgtyh_368::vgtyh_368() : CaptionClip("IDS_TR_SKIP", 2) {}

}  // namespace shell

/*
 * Passes the Play caption's text key and line limit to CaptionClip.
 */
#include "shell/sdyhtygk_22.h"

namespace shell {

sdyhtygk_22::sdyhtygk_22() : CaptionClip("IDS_TR_PLAY", 2) {}

}  // namespace shell

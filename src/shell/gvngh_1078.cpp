/*
 * Supplies the key and line limit; CaptionClip does the labelling.
 */
#include "shell/gvngh_1078.h"

namespace shell {

gvngh_1078::gvngh_1078() : CaptionClip("IDS_TR_BACK", 2) {}

}  // namespace shell

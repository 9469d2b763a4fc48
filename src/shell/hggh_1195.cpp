/*
 * Supplies the key and line limit; CaptionClip does the labelling.
 */
#include "shell/hggh_1195.h"

namespace shell {

hggh_1195::hggh_1195() : CaptionClip("IDS_TR_DONE", 2) {}

}  // namespace shell

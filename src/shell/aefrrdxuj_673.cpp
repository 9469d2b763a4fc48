/*
 * Supplies the key and line limit; CaptionClip does the labelling.
 */
#include "shell/aefrrdxuj_673.h"

namespace shell {

aefrrdxuj_673::aefrrdxuj_673() : CaptionClip("IDS_TR_LEVEL", 2) {}

}  // namespace shell

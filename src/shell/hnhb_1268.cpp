/*
 * Supplies the key and line limit; CaptionClip does the labelling.
 */
#include "shell/hnhb_1268.h"

namespace shell {

hnhb_1268::hnhb_1268() : CaptionClip("IDS_TR_NEXT", 2) {}

}  // namespace shell

/*
 * Supplies the key and line limit; CaptionClip does the labelling.
 */
#include "shell/copiesdyhtygk_1194.h"

namespace shell {

copiesdyhtygk_1194::copiesdyhtygk_1194() : CaptionClip("IDS_TR_REPLAY", 2) {}

}  // namespace shell

/*
 * Supplies the field, key and case rule that DialogFormClip works with.
 */
#include "shell/exit_yes_1547.h"

namespace shell {

exit_yes_1547::exit_yes_1547() : DialogFormClip("yes", "IDS_TR_YES", "caseUp", true) {}

}  // namespace shell

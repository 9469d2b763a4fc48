/*
 * Supplies the field, key and case rule that DialogFormClip works with.
 */
#include "shell/exit_no_1548.h"

namespace shell {

exit_no_1548::exit_no_1548() : DialogFormClip("no", "IDS_TR_NO", "caseUp", true) {}

}  // namespace shell

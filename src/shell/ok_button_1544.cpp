/*
 * Passes the OK button's label settings to DialogFormClip, adding no behaviour.
 */
#include "shell/ok_button_1544.h"

namespace shell {

ok_button_1544::ok_button_1544() : DialogFormClip("ok", "IDS_TR_OK", "caseUp", true) {}

}  // namespace shell

/*
 * Supplies the field, key and case rule that DialogFormClip works with.
 */
#include "shell/exit_container_1546.h"

namespace shell {

exit_container_1546::exit_container_1546() : DialogFormClip("exit", "IDS_TR_EXIT_THE_GAME", "caseUpFirst", false) {}

}  // namespace shell

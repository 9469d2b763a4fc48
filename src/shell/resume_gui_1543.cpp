/*
 * Passes the resume form's label settings to DialogFormClip, adding no behaviour.
 */
#include "shell/resume_gui_1543.h"

namespace shell {

resume_gui_1543::resume_gui_1543() : DialogFormClip("resume", "IDS_TR_RESUME_THE_GAME", "caseUpFirst", false) {}

}  // namespace shell

#pragma once
// The resume form (resume_ui) with its OK button: labels its text field `resume` with IDS_TR_RESUME_THE_GAME ("caseUpFirst", one line).
#include "shell/DialogFormClip.h"

namespace shell {

class resume_gui_1543 : public DialogFormClip {
public:
    resume_gui_1543();
};

}  // namespace shell

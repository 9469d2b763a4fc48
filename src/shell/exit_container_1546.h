#pragma once
// The leave form (leave_ui) with its Yes and No buttons: labels its text field `exit` with IDS_TR_EXIT_THE_GAME ("caseUpFirst", one line).
#include "shell/DialogFormClip.h"

namespace shell {

class exit_container_1546 : public DialogFormClip {
public:
    exit_container_1546();
};

}  // namespace shell

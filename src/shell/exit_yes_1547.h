#pragma once
// The leave form's Yes button: labels its text field `yes` with IDS_TR_YES ("caseUp", one line).
#include "shell/DialogFormClip.h"

namespace shell {

class exit_yes_1547 : public DialogFormClip {
public:
    exit_yes_1547();
};

}  // namespace shell

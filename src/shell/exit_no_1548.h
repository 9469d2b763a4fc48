#pragma once
// The leave form's No button: labels its text field `no` with IDS_TR_NO ("caseUp", one line).
#include "shell/DialogFormClip.h"

namespace shell {

class exit_no_1548 : public DialogFormClip {
public:
    exit_no_1548();
};

}  // namespace shell

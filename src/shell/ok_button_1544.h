#pragma once
// The resume form's OK button: labels its text field `ok` with IDS_TR_OK ("caseUp", one line).
#include "shell/DialogFormClip.h"

namespace shell {

class ok_button_1544 : public DialogFormClip {
public:
    ok_button_1544();
};

}  // namespace shell

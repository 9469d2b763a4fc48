#include "shell/LeaveUi.h"

namespace shell {

// First form: holds the two flags the host reads; the forms come with the dialog's own work.
LeaveUi::LeaveUi(rt::Stage*, std::shared_ptr<rt::Clip>, int, int) { setVisible(false); }
LeaveUi::~LeaveUi() = default;

}  // namespace shell

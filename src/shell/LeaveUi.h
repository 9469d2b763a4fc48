#pragma once
// The leave and resume dialog: the leave form opens on Back or Menu, the resume form when the app
// goes to the background; it lives off the display tree until a form opens.
#include <memory>
#include <string>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

namespace shell {

class LeaveUi : public rt::Clip {
public:
    static inline const std::string EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static inline const std::string EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static inline const std::string EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static inline const std::string EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";

    LeaveUi(rt::Stage* stage, std::shared_ptr<rt::Clip> mc, int uiWidth = 0, int uiHeight = 0);
    ~LeaveUi() override;

    bool resumeOn = false;
    bool backgroundMode = false;
};

}  // namespace shell

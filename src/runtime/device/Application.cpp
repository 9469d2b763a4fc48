/*
 * Keeps the active flag and the exit request of the whole process in one object and tells
 * listeners when they change.
 */
#include "runtime/device/Application.h"

#include <memory>

namespace rt {

Application& Application::instance() {
    static std::shared_ptr<Application> app = std::make_shared<Application>();
    return *app;
}

void Application::activate() {
    // The flag starts out true, so the first activate() sends nothing unless deactivate() came
    // before it.
    if (active_) return;
    active_ = true;
    Event e(ACTIVATE);
    dispatchEvent(e);
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    Event e(DEACTIVATE);
    dispatchEvent(e);
}

void Application::exit(int code) {
    Event e(EXITING, false, true);
    dispatchEvent(e);
    // A listener that prevents the event leaves exitRequested_ and exitCode_ as they were.
    if (e.isDefaultPrevented()) return;
    exitRequested_ = true;
    exitCode_ = code;
}

void Application::reset() {
    removeAllListeners();
    active_ = true;
    exitRequested_ = false;
    exitCode_ = 0;
}

}  // namespace rt

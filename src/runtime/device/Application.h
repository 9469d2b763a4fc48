#pragma once
// The application object: lifecycle notices and application-level key events.
#include <string>

#include "runtime/core/EventDispatcher.h"

namespace rt {

class Application : public EventDispatcher {
public:
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXITING = "exiting";
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    static Application& instance();

    // Dispatch "activate" / "deactivate" when the state changes.
    void activate();
    void deactivate();
    bool active() const { return active_; }

    // Dispatches "exiting" (cancelable) and, unless prevented, asks the loop to end.
    void exit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    std::string applicationId = "com.washday.game";
    std::string version = "1.0.0";

    // Back to a fresh state with no listeners (between test runs).
    void reset();

private:
    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace rt

#pragma once
// The network-reachability extension: whether the network can be reached, and a change notice
// (CHANGE, posted on the loop) whenever that may have changed. Platforms send one notice when
// watching starts, whatever the state.
//
// Three implementations: the interface, the desktop stand-in "reachability" (settings object
// "extensions": {"reachability": {...}}, see DesktopReachability) and FakeReachability for tests.
#include <nlohmann/json.hpp>

#include <vector>

#include "runtime/core/Scheduler.h"
#include "runtime/ext/Extension.h"

namespace rt::ext {

class Reachability : public Extension {
public:
    static inline const std::string NAME = "reachability";
    static inline const std::string CHANGE = "networkChange";

    Reachability() : Extension(NAME) {}
    virtual bool isReachable() const = 0;

protected:
    void postChange() { postEvent([] { return std::make_shared<Event>(CHANGE); }); }
};

// The desktop stand-in. Settings (each optional):
//   "supported": bool   default true
//   "reachable": bool   the state at the start, default true
//   "changes": [{"atMs": number, "reachable": bool}, ...]   later states, at those milliseconds
//                       after the stand-in starts (when the network watcher first asks for it)
// It sends a change notice when it starts and at every entry of "changes". A setting of the wrong
// type is logged with its name and the default is used; a faulty entry of "changes" is skipped.
class DesktopReachability : public Reachability {
public:
    explicit DesktopReachability(const nlohmann::json& config);
    ~DesktopReachability() override;
    bool isSupported() const override { return supported_; }
    bool isReachable() const override { return reachable_; }

private:
    bool supported_ = true;
    bool reachable_ = true;
    std::vector<TimerId> timers_;
};

// Scriptable in tests: set the answers; setReachable and notify send change notices.
class FakeReachability : public Reachability {
public:
    bool supported = true;
    bool reachable = true;
    bool isSupported() const override { return supported; }
    bool isReachable() const override { return reachable; }
    // A change notice with the state as it is (the platform's first one, or a repeat).
    void notify() { postChange(); }
    void setReachable(bool r) {
        reachable = r;
        postChange();
    }
};

// Registers the desktop stand-in under Reachability::NAME (idempotent).
void registerReachabilityStandIn();

}  // namespace rt::ext

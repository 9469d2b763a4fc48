/*
 * Carries one notice past its listeners, together with its place on the route and what the
 * listeners decided. EventDispatcher, as a friend, writes the target, current target and phase,
 * while listeners set the stop and prevent flags. Nothing here clears those flags, so an event
 * sent a second time still has them.
 */
#pragma once
// Events with string types, dispatched through EventDispatcher.
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace rt {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // Makes the class polymorphic, which the dynamic_cast in typed listeners needs.
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    EventPhase phase() const { return phase_; }

    void stopPropagation() { stopped_ = true; }
    // stopped_ alone lets the remaining listeners of the current object run; invokeListeners()
    // breaks off only on stoppedImmediate_.
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedImmediate_; }

    // Only cancelable events can have their default prevented.
    void preventDefault() { if (cancelable_) prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

    // Free payload for simple notices (extension events, network answers).
    Value data;
    std::string code;
    std::string level;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    // Plain pointers that own nothing, so they must not be used after the dispatcher is gone.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    EventPhase phase_ = EventPhase::None;
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool prevented_ = false;
};

}  // namespace rt

#pragma once
// Controls that a scene arms and disarms one by one. A control is armed while it has the scene's
// pointer-down handler; arming one that is armed already adds nothing, so a control never answers
// twice to one press. The handlers are the owner's time: they stop when the owner leaves the stage.
//
// A whole piece (a basket, a garment, a button) takes the press for all of its drawing; a control
// with tap areas of its own (a drawer whose shutting tap is a child) leaves its children pressable.
// Disarming a whole piece gives its children back the pointer, so a garment inside a basket can be
// armed once the basket has been.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Node.h"

namespace levels::common {

class Controls {
public:
    using Handler = std::function<void(rt::Event&)>;
    explicit Controls(rt::Node& owner) : owner_(owner) {}
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Arms `n` with `fn`; false (and nothing changes) when it is armed already or missing.
    bool arm(const std::shared_ptr<rt::Node>& n, Handler fn, bool wholePiece = true);
    // Takes the handler away; the control shows as a button no more.
    void disarm(const std::shared_ptr<rt::Node>& n);
    bool armed(const std::shared_ptr<rt::Node>& n) const;
    // Drops every handler (the owner's take-down).
    void clear();

private:
    struct Entry {
        std::weak_ptr<rt::Node> node;
        rt::Connection press;
        bool wholePiece = true;
    };
    Entry* find(const rt::Node* n);
    rt::Node& owner_;
    std::vector<Entry> entries_;
};

// Whether a node takes pointer input at all (off: presses pass through it and its children).
void takesInput(const std::shared_ptr<rt::Node>& n, bool on);

}  // namespace levels::common

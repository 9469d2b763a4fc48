/*
 * Keeps a list of weak node references paired with their press connections, and treats a live
 * connection as the meaning of "armed". arm() and disarm() both go through find(), which also
 * clears out dead entries, so the list does not grow as nodes come and go.
 */
#include "levels/common/Controls.h"

#include "runtime/display/Container.h"
#include "runtime/input/Events.h"

namespace levels::common {

void takesInput(const std::shared_ptr<rt::Node>& n, bool on) {
    if (!n) return;
    n->setMouseEnabled(on);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(n)) c->setMouseChildren(on);
}

Controls::Entry* Controls::find(const rt::Node* n) {
    // Pruning moves entries, so a pointer returned by an earlier find() is no longer valid after
    // this.
    std::erase_if(entries_, [](const Entry& e) { return e.node.expired() || !e.press.connected(); });
    for (auto& e : entries_)
        if (e.node.lock().get() == n) return &e;
    return nullptr;
}

bool Controls::arm(const std::shared_ptr<rt::Node>& n, Handler fn, bool wholePiece) {
    if (!n || find(n.get())) return false;
    n->setMouseEnabled(true);
    n->setButtonMode(true);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(n)) c->setMouseChildren(!wholePiece);
    Entry e;
    e.node = n;
    e.wholePiece = wholePiece;
    e.press = owner_.listen(n, rt::PointerEvent::MOUSE_DOWN, std::move(fn));
    // A listener that could not be connected is not recorded, so a later arm() can try again.
    if (!e.press.connected()) return false;
    entries_.push_back(std::move(e));
    return true;
}

void Controls::disarm(const std::shared_ptr<rt::Node>& n) {
    if (!n) return;
    if (Entry* e = find(n.get())) {
        e->press.disconnect();
        // Children of a control armed with `wholePiece` false were never shut off, so they are
        // left alone.
        if (e->wholePiece)
            if (auto c = std::dynamic_pointer_cast<rt::Container>(n)) c->setMouseChildren(true);
    }
    n->setButtonMode(false);
    std::erase_if(entries_, [](const Entry& e) { return !e.press.connected(); });
}

bool Controls::armed(const std::shared_ptr<rt::Node>& n) const {
    if (!n) return false;
    for (auto& e : entries_)
        if (e.press.connected() && e.node.lock() == n) return true;
    return false;
}

void Controls::clear() {
    for (auto& e : entries_) e.press.disconnect();
    entries_.clear();
}

}  // namespace levels::common

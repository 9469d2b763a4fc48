/*
 * Stores listener records by event type and runs them for one object and phase. A removal both
 * takes the record out of its list and marks it, as a running dispatch works on its own copy of
 * the list and sees only the mark. The table is shared, so a dispatch can finish after its
 * dispatcher is destroyed, while a Connection holds it weakly and then does nothing.
 */
#include "runtime/core/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace {
// r must not refer to an element of the list itself, since std::remove moves those about; callers
// pass their own copy. A list that becomes empty is deleted, which invalidates iterators to its
// map entry.
void eraseRecord(detail::ListenerTable& t, const std::shared_ptr<detail::ListenerRecord>& r) {
    r->removed = true;
    auto it = t.byType.find(r->type);
    if (it == t.byType.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), r), v.end());
    if (v.empty()) t.byType.erase(it);
}
}  // namespace

void Connection::disconnect() {
    auto t = table_.lock();
    auto r = rec_.lock();
    if (t && r && !r->removed) eraseRecord(*t, r);
    table_.reset();
    rec_.reset();
}

// The record alone may outlive its removal inside a snapshot, hence the check of the mark.
bool Connection::connected() const {
    auto r = rec_.lock();
    return r && !r->removed && !table_.expired();
}

EventDispatcher::EventDispatcher() : table_(std::make_shared<detail::ListenerTable>()) {}

EventDispatcher::~EventDispatcher() {
    // Records may still sit in a running dispatch's snapshot: mark them dead.
    for (auto& [type, v] : table_->byType)
        for (auto& r : v) r->removed = true;
}

std::shared_ptr<detail::ListenerRecord> EventDispatcher::addRecord(const std::string& type, int priority,
                                                                   bool capture, const void* owner,
                                                                   std::string key,
                                                                   std::function<bool(Event&)> call) {
    auto r = std::make_shared<detail::ListenerRecord>();
    r->id = table_->nextId++;
    r->type = type;
    r->priority = priority;
    r->capture = capture;
    r->owner = owner;
    r->member = std::move(key);
    r->call = std::move(call);
    auto& v = table_->byType[type];
    // Keep the list sorted by priority, newest last among equals.
    auto pos = std::find_if(v.begin(), v.end(), [&](const auto& o) { return o->priority < priority; });
    // With priorities 5, 0, 0, a new 3 goes before the first 0 and a new 0 goes last.
    v.insert(pos, r);
    return r;
}

Connection EventDispatcher::on(const std::string& type, Handler h, int priority, bool useCapture,
                               std::weak_ptr<const void> owner) {
    // Decided now, because later an empty owner and a destroyed one look alike. The owner must
    // therefore be alive at this call to guard the listener.
    bool guarded = !owner.expired();
    auto call = [h = std::move(h), owner, guarded](Event& e) {
        std::shared_ptr<const void> keep;
        if (guarded) {
            keep = owner.lock();
            if (!keep) return false;
        }
        h(e);
        return true;
    };
    // Lambda listeners are stored with a null owner, so removeListenersOf() does not find them by
    // the guarding object; they are removed through the Connection.
    auto r = addRecord(type, priority, useCapture, nullptr, {}, std::move(call));
    return Connection(table_, r);
}

bool EventDispatcher::findMember(const std::string& type, const void* owner, const std::string& key,
                                 bool capture) const {
    auto it = table_->byType.find(type);
    if (it == table_->byType.end()) return false;
    for (auto& r : it->second)
        if (r->owner == owner && r->member == key && r->capture == capture) return true;
    return false;
}

void EventDispatcher::removeMember(const std::string& type, const void* owner, const std::string& key,
                                   bool capture) {
    auto it = table_->byType.find(type);
    if (it == table_->byType.end()) return;
    // Loops over a copy, as eraseRecord() changes the list and may delete it.
    for (auto& r : std::vector(it->second))
        if (r->owner == owner && r->member == key && r->capture == capture) eraseRecord(*table_, r);
}

void EventDispatcher::removeListenersOf(const void* owner) {
    // Collected first, because erasing during the walk could delete the map entry being visited.
    std::vector<std::shared_ptr<detail::ListenerRecord>> doomed;
    for (auto& [type, v] : table_->byType)
        for (auto& r : v)
            if (r->owner == owner) doomed.push_back(r);
    for (auto& r : doomed) eraseRecord(*table_, r);
}

void EventDispatcher::removeAllListeners() {
    // Marked before the table is cleared, so a dispatch in progress skips them.
    for (auto& [type, v] : table_->byType)
        for (auto& r : v) r->removed = true;
    table_->byType.clear();
}

void EventDispatcher::removeAllListeners(const std::string& type) {
    auto it = table_->byType.find(type);
    if (it == table_->byType.end()) return;
    for (auto& r : it->second) r->removed = true;
    table_->byType.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = table_->byType.find(type);
    return it != table_->byType.end() && !it->second.empty();
}

void EventDispatcher::invokeListeners(Event& e, EventPhase phase) {
    auto table = table_;  // survives this object's destruction inside a listener
    auto it = table->byType.find(e.type());
    if (it == table->byType.end()) return;
    auto snapshot = it->second;
    setCurrent(e, this, phase);
    for (auto& r : snapshot) {
        if (r->removed) continue;
        // Capture listeners run in the capturing phase only, not at the target; the others run at
        // the target and while bubbling.
        if (phase == EventPhase::Capturing && !r->capture) continue;
        if (phase == EventPhase::Bubbling && r->capture) continue;
        if (phase == EventPhase::AtTarget && r->capture) continue;
        if (!r->call(e)) {
            // Its owner is gone: drop it for good.
            eraseRecord(*table, r);
            continue;
        }
        if (e.immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& e) {
    setTarget(e, this);
    // Keeps a shared dispatcher alive until its listeners are done. It is null for one not held by
    // a shared_ptr, and then invokeListeners() relies on its local table and snapshot.
    auto keep = weak_from_this().lock();
    invokeListeners(e, EventPhase::AtTarget);
    return !e.isDefaultPrevented();
}

}  // namespace rt

#pragma once
// Listener lists by event type. Listeners run by priority (higher first, ties in the order added).
// Dispatch works on a snapshot: listeners added during a dispatch first hear the next one; listeners
// removed during a dispatch are not called any more.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Object.h"

namespace rt {

namespace detail {
struct ListenerRecord {
    uint64_t id = 0;
    std::string type;
    int priority = 0;
    bool capture = false;
    bool removed = false;
    // Identity of a member listener: owner address and the member function's bytes.
    const void* owner = nullptr;
    std::string member;
    std::function<bool(Event&)> call;  // returns false when its owner is gone
};
struct ListenerTable {
    uint64_t nextId = 1;
    std::map<std::string, std::vector<std::shared_ptr<ListenerRecord>>> byType;
};
}  // namespace detail

// A handle to one lambda listener; disconnect() removes it. Copyable; does not remove on destruction.
class Connection {
public:
    Connection() = default;
    void disconnect();
    bool connected() const;

private:
    friend class EventDispatcher;
    Connection(std::weak_ptr<detail::ListenerTable> t, std::weak_ptr<detail::ListenerRecord> r)
        : table_(std::move(t)), rec_(std::move(r)) {}
    std::weak_ptr<detail::ListenerTable> table_;
    std::weak_ptr<detail::ListenerRecord> rec_;
};

// Removes its listener when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(c) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(o.c_) { o.c_ = Connection(); }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) { c_.disconnect(); c_ = o.c_; o.c_ = Connection(); }
        return *this;
    }
    ~ScopedConnection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }

private:
    Connection c_;
};

class EventDispatcher : public Object {
public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher();
    ~EventDispatcher() override;

    // A lambda listener. `owner`, when given (an Object's lifeToken() or any weak pointer), guards the
    // call: once the owner is destroyed the listener never runs again.
    Connection on(const std::string& type, Handler h, int priority = 0, bool useCapture = false,
                  std::weak_ptr<const void> owner = {});

    // A listener for a derived event type; it runs only for events of that type.
    template <class E, class F>
    Connection onEvent(const std::string& type, F&& f, int priority = 0, bool useCapture = false) {
        return on(type, [fn = std::forward<F>(f)](Event& e) {
            if (auto* d = dynamic_cast<E*>(&e)) fn(*d);
        }, priority, useCapture);
    }

    // A member listener: (owner, member function) is its identity; adding it twice is a no-op.
    // An owner derived from rt::Object is held weakly, so a destroyed owner is never called.
    template <class T, class E>
    void addEventListener(const std::string& type, T* owner, void (T::*fn)(E&), int priority = 0,
                          bool useCapture = false) {
        static_assert(std::is_base_of_v<Event, E>, "listener must take an Event");
        std::string key = memberKey(fn);
        if (findMember(type, owner, key, useCapture)) return;
        std::function<bool(Event&)> call;
        if constexpr (std::is_base_of_v<Object, T>) {
            std::weak_ptr<const void> life = static_cast<const Object*>(owner)->lifeToken();
            call = [life, owner, fn](Event& e) {
                if (life.expired()) return false;
                // Keep a shared owner alive while its listener runs.
                std::shared_ptr<Object> keep = static_cast<Object*>(owner)->weak_from_this().lock();
                if constexpr (std::is_same_v<E, Event>) (owner->*fn)(e);
                else if (auto* d = dynamic_cast<E*>(&e)) (owner->*fn)(*d);
                return true;
            };
        } else {
            call = [owner, fn](Event& e) {
                if constexpr (std::is_same_v<E, Event>) (owner->*fn)(e);
                else if (auto* d = dynamic_cast<E*>(&e)) (owner->*fn)(*d);
                return true;
            };
        }
        addRecord(type, priority, useCapture, owner, key, std::move(call));
    }

    template <class T, class E>
    void removeEventListener(const std::string& type, T* owner, void (T::*fn)(E&), bool useCapture = false) {
        removeMember(type, owner, memberKey(fn), useCapture);
    }

    // Removes every listener this owner registered (through member listeners).
    void removeListenersOf(const void* owner);
    void removeAllListeners();
    void removeAllListeners(const std::string& type);

    bool hasEventListener(const std::string& type) const;
    // This object or, for display objects, any ancestor listens for the type.
    virtual bool willTrigger(const std::string& type) const { return hasEventListener(type); }

    // Sends the event; returns false when its default was prevented.
    virtual bool dispatchEvent(Event& e);
    bool dispatch(const std::string& type) {
        Event e(type);
        return dispatchEvent(e);
    }

protected:
    // Runs this object's listeners for one phase of a propagating event.
    void invokeListeners(Event& e, EventPhase phase);
    static void setTarget(Event& e, EventDispatcher* t) { e.target_ = t; }
    static void setCurrent(Event& e, EventDispatcher* t, EventPhase p) {
        e.currentTarget_ = t;
        e.phase_ = p;
    }

private:
    template <class F>
    static std::string memberKey(F fn) {
        std::string k(sizeof(F), '\0');
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }
    bool findMember(const std::string& type, const void* owner, const std::string& key, bool capture) const;
    void removeMember(const std::string& type, const void* owner, const std::string& key, bool capture);
    std::shared_ptr<detail::ListenerRecord> addRecord(const std::string& type, int priority, bool capture,
                                                      const void* owner, std::string key,
                                                      std::function<bool(Event&)> call);

    std::shared_ptr<detail::ListenerTable> table_;
};

}  // namespace rt

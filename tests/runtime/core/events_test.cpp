/*
 * Checks how listeners are ordered, identified, removed and kept from running once their owner is
 * gone, first on a bare EventDispatcher and then along a chain of nested containers. Most tests
 * append a tag to a local log from each listener and compare the whole log, so a missing, extra or
 * misplaced call fails alike. The listeners capture those locals by reference, so dispatches must
 * happen while the test's frame is alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Container.h"

using namespace rt;

namespace {
// Gives the tests a member function to register. The log pointer has no initial value, so set it
// before any "ping" reaches the listener.
struct Listener : Object {
    std::vector<std::string>* log;
    std::string tag;
    void onPing(Event&) { log->push_back(tag); }
};
}  // namespace

TEST(EventDispatcher, PriorityThenOrderAdded) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    // Added first but heard last: 5 runs before the two default-priority listeners, which keep
    // their order of adding, and -1 comes after them.
    d->on("ping", [&](Event&) { log.push_back("low"); }, -1);
    d->on("ping", [&](Event&) { log.push_back("a"); });
    d->on("ping", [&](Event&) { log.push_back("high"); }, 5);
    d->on("ping", [&](Event&) { log.push_back("b"); });
    d->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"high", "a", "b", "low"}));
}

TEST(EventDispatcher, MemberListenerIdentity) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    auto l = std::make_shared<Listener>();
    l->log = &log;
    l->tag = "m";
    // The event name, object and method together identify a registration. That is why the second
    // add leaves one listener and a single remove is enough to clear it.
    d->addEventListener("ping", l.get(), &Listener::onPing);
    d->addEventListener("ping", l.get(), &Listener::onPing);  // no-op
    d->dispatch("ping");
    EXPECT_EQ(log.size(), 1u);
    d->removeEventListener("ping", l.get(), &Listener::onPing);
    EXPECT_FALSE(d->hasEventListener("ping"));
    d->dispatch("ping");
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventDispatcher, DestroyedOwnerNeverRuns) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    {
        Listener l;  // not even held by a shared_ptr
        l.log = &log;
        d->addEventListener("ping", &l, &Listener::onPing);
        auto owner = std::make_shared<int>(1);
        // The last argument ties the lambda to an owner. The only shared_ptr to that owner ends
        // with this block, as does l, so both listeners must be dead by the dispatch below.
        d->on("ping", [&](Event&) { log.push_back("lambda"); }, 0, false, owner);
    }
    d->dispatch("ping");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(d->hasEventListener("ping"));
}

TEST(EventDispatcher, RemovalAndAdditionDuringDispatch) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    // Declared ahead of the first listener because that listener captures it by reference. It is
    // assigned further down, still before the dispatch that uses it.
    Connection second;
    d->on("ping", [&](Event&) {
        log.push_back("first");
        second.disconnect();                                         // removed: not called now
        d->on("ping", [&](Event&) { log.push_back("added"); });      // added: heard next time
    });
    second = d->on("ping", [&](Event&) { log.push_back("second"); });
    d->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // The first listener runs again here and adds another "added" listener, but only the one from
    // the earlier dispatch is heard, so the tag appears once.
    d->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, DispatcherDestroyedInsideListener) {
    auto d = std::make_shared<EventDispatcher>();
    int calls = 0;
    d->on("ping", [&](Event&) { ++calls; d.reset(); });
    d->on("ping", [&](Event&) { ++calls; });
    auto raw = d.get();
    auto keep = d;  // the dispatch itself runs on a live object
    keep.reset();
    // By now d holds the only reference, and the first listener drops it in mid-dispatch. The
    // count of 2 requires the second listener to be called all the same.
    raw->dispatch("ping");
    EXPECT_EQ(calls, 2);
}

TEST(EventDispatcher, ImmediateStopAndPreventDefault) {
    auto d = std::make_shared<EventDispatcher>();
    int after = 0;
    d->on("go", [](Event& e) { e.stopImmediatePropagation(); e.preventDefault(); });
    d->on("go", [&](Event&) { ++after; });
    // The second argument makes an event bubble and the third makes it cancelable. dispatchEvent
    // returns false only for the event whose default was really prevented, so the plain one below
    // still gives true.
    Event cancelable("go", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_EQ(after, 0);
    Event plain("go");
    EXPECT_TRUE(d->dispatchEvent(plain));  // not cancelable: default cannot be prevented
}

TEST(DisplayEvents, CaptureTargetBubbleAndStop) {
    auto root = std::make_shared<Container>();
    auto mid = std::make_shared<Container>();
    auto leaf = std::make_shared<Container>();
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    // The fourth argument registers for the capture phase, which runs from the root down to the
    // target. Without it a parent's listener is heard on the way back up.
    root->on("poke", [&](Event&) { log.push_back("root-capture"); }, 0, true);
    mid->on("poke", [&](Event&) { log.push_back("mid-capture"); }, 0, true);
    leaf->on("poke", [&](Event& e) { log.push_back(e.phase() == EventPhase::AtTarget ? "leaf-target" : "?"); });
    mid->on("poke", [&](Event&) { log.push_back("mid-bubble"); });
    root->on("poke", [&](Event&) { log.push_back("root-bubble"); });
    Event e("poke", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf-target", "mid-bubble", "root-bubble"}));

    log.clear();
    // Priority 10 puts this ahead of mid's other bubble listeners, so propagation is already
    // stopped when they run.
    mid->on("poke", [&](Event& ev) { ev.stopPropagation(); }, 10);
    mid->on("poke", [&](Event&) { log.push_back("mid-bubble-2"); });
    Event e2("poke", true);
    leaf->dispatchEvent(e2);
    // stopPropagation lets the rest of mid's listeners run, but root never hears the bubble.
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf-target", "mid-bubble", "mid-bubble-2"}));
    EXPECT_TRUE(leaf->willTrigger("poke"));
}

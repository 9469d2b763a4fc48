#include "runtime/art/Link.h"

#include <map>

#include "runtime/art/Library.h"
#include "runtime/core/Log.h"

namespace rt::art {

namespace {
std::map<std::string, ClipFactory>& links() {
    static std::map<std::string, ClipFactory> m;
    return m;
}

// Clears the pending timeline when a linked constructor did not take it (or threw).
struct PendingGuard {
    ~PendingGuard() { Clip::takePendingTimeline(); }
};
}  // namespace

void linkFactory(const std::string& name, ClipFactory factory) {
    if (!factory) {
        links().erase(name);
        return;
    }
    links()[name] = std::move(factory);
}

void unlink(const std::string& name) { links().erase(name); }
void clearLinks() { links().clear(); }
bool isLinked(const std::string& name) { return links().count(name) != 0; }

bool classExists(const std::string& name) { return isLinked(name) || Library::instance().has(name); }

std::shared_ptr<Node> create(const std::string& name) {
    auto symbol = Library::instance().find(name);
    auto it = links().find(name);
    if (it != links().end()) {
        // Copied: the constructor may link or unlink classes.
        ClipFactory factory = it->second;
        PendingGuard guard;
        Clip::setPendingTimeline(symbol);
        auto clip = factory();
        if (!clip) log::rt("art", "create: the class linked to '" + name + "' made nothing");
        return clip;
    }
    if (symbol) return std::make_shared<Clip>(symbol);
    log::rt("art", "create: no symbol or class named '" + name + "'");
    return nullptr;
}

}  // namespace rt::art

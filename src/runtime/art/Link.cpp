/*
 * Keeps two tables keyed by name, one of clip factories and one of art contracts, and builds nodes
 * by name from the factories and the art library. A linked factory wins over a plain Clip, and its
 * symbol reaches it through Clip's pending timeline, not as an argument. Contracts play no part in
 * creation: they are compared with the loaded art only when checkContract is called, so the art
 * has to be loaded before that. Script frames are also resolved here against a clip, with 0
 * meaning no such frame.
 */
#include "runtime/art/Link.h"

#include <algorithm>
#include <map>

#include "runtime/art/Check.h"
#include "runtime/art/Library.h"
#include "runtime/core/Log.h"

namespace rt::art {

namespace {
// A function-local static is built on first use, so classes can be linked during static
// initialisation of other source files.
std::map<std::string, ClipFactory>& links() {
    static std::map<std::string, ClipFactory> m;
    return m;
}
std::map<std::string, ArtContract>& contracts() {
    static std::map<std::string, ArtContract> m;
    return m;
}

// Clears the pending timeline when a linked constructor did not take it (or threw).
struct PendingGuard {
    ~PendingGuard() { Clip::takePendingTimeline(); }
};

// The first label of that name wins; 0 can mean "not found" because frames count from 1.
int labelFrame(const Timeline& t, const std::string& label) {
    for (auto& l : t.labels())
        if (l.name == label) return l.frame;
    return 0;
}
}  // namespace

// ---- frames ----

int FrameAt::resolve(const Clip& clip) const {
    int total = clip.totalFrames();
    if (isLast) return total;
    if (!label.empty()) {
        int f = clip.frameOf(label);
        // When both label and number are given they must agree: a label on frame 12 with frame 10
        // asked for gives 0.
        if (!f || (frame && f != frame)) return 0;
        return f;
    }
    // In a clip of 20 frames, 20 is accepted while 0 and 21 both give 0.
    return frame >= 1 && frame <= total ? frame : 0;
}

std::string FrameAt::describe() const {
    if (isLast) return "the last frame";
    if (!label.empty() && frame) return "frame " + std::to_string(frame) + " labelled '" + label + "'";
    if (!label.empty()) return "the frame labelled '" + label + "'";
    return "frame " + std::to_string(frame);
}

namespace detail {
int resolveOrLog(const Clip& clip, const FrameAt& at, const std::string& className) {
    int f = at.resolve(clip);
    if (!f)
        log::rt("art", "class '" + className + "': its script for " + at.describe() +
                           " has no such frame in its art; the script is not bound");
    return f;
}
}  // namespace detail

// ---- links ----

void linkFactory(const std::string& name, ClipFactory factory, ArtContract contract) {
    // An empty factory removes the name from both tables, even a contract set earlier through
    // expectArt, and the contract passed in is dropped.
    if (!factory) {
        unlink(name);
        return;
    }
    links()[name] = std::move(factory);
    contracts()[name] = std::move(contract);
}

void unlink(const std::string& name) {
    links().erase(name);
    contracts().erase(name);
}

void clearLinks() {
    links().clear();
    contracts().clear();
}

bool isLinked(const std::string& name) { return links().count(name) != 0; }

std::vector<std::string> linkedNames() {
    std::vector<std::string> v;
    for (auto& [k, f] : links()) v.push_back(k);
    return v;
}

// Replaces any contract stored for the name but links no factory, so isLinked is unaffected.
void expectArt(const std::string& symbol, ArtContract contract) { contracts()[symbol] = std::move(contract); }

std::vector<std::string> contractNames() {
    std::vector<std::string> v;
    for (auto& [k, c] : contracts()) v.push_back(k);
    return v;
}

std::vector<std::string> checkContract(const std::string& name) {
    std::vector<std::string> faults;
    auto it = contracts().find(name);
    if (it == contracts().end()) return {"'" + name + "' has no contract"};
    const ArtContract& c = it->second;
    auto symbol = Library::instance().find(name);
    if (!symbol) {
        // Absent art is a fault only if the contract demands it; either way the remaining checks
        // need the symbol, so they stop here.
        if (c.needsSymbol) faults.push_back("'" + name + "': no symbol of that name in the art");
        return faults;
    }
    for (auto& missing : checkRequiredChildren(name, c.children))
        faults.push_back("'" + name + "': no instance '" + missing + "' on any frame");
    // At least 1, so a symbol reporting 0 frames still satisfies a script on frame 1.
    int total = std::max(1, symbol->totalFrames());
    for (auto& at : c.scriptFrames) {
        if (at.isLast) continue;
        if (!at.label.empty()) {
            int f = labelFrame(*symbol, at.label);
            if (!f) faults.push_back("'" + name + "': a script wants " + at.describe() + ", which the art lacks");
            else if (at.frame && f != at.frame)
                faults.push_back("'" + name + "': a script wants " + at.describe() + ", but the label is on frame " +
                                 std::to_string(f));
        } else if (at.frame < 1 || at.frame > total) {
            faults.push_back("'" + name + "': a script wants " + at.describe() + " of " + std::to_string(total));
        }
    }
    return faults;
}

bool classExists(const std::string& name) { return isLinked(name) || Library::instance().has(name); }

std::shared_ptr<Node> create(const std::string& name) {
    auto symbol = Library::instance().find(name);
    auto it = links().find(name);
    if (it != links().end()) {
        // Copied: the constructor may link or unlink classes.
        ClipFactory factory = it->second;
        PendingGuard guard;
        // The symbol may be null here, since a class can be linked without art of its name.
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

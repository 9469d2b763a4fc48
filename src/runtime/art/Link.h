#pragma once
// Class linking: a C++ class stands for a symbol of the same name.
//
// create(name) builds the linked class when one is linked (with or without a symbol of that name),
// else a plain Clip of the symbol, else nothing (logged). A linked class finds its timeline children
// already built inside its constructor: create() leaves the symbol's timeline as the "pending
// timeline" of this thread, and Clip's default constructor takes it (see Clip::takePendingTimeline).
// Placements inside symbols are created through create() as well, so nested linked classes are used.
//
// A link carries the class's contract with its art: the instance names it uses and its frame
// scripts, by frame number or by label. The factory binds the scripts right after construction
// (a label is looked up in the symbol, so frames may move as long as their labels go with them);
// checkContract() tells what the loaded art fails to give, and a test walks every link with it.
//
//   struct level1 : rt::Clip {
//       static rt::art::Contract<level1> contract() {
//           return {.children = {"box", "box.hit"},
//                   .scripts = {{"bg1", &level1::frame1}, {"bg2", &level1::frame2}}};
//       }
//   };
//   rt::art::link<level1>("level1");
//
// A class that has no contract() of its own takes its base class's. Constructors bind no frame
// scripts and jump to no frame: the scripts are bound only once the constructor has returned.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/display/Clip.h"

namespace rt::art {

// Where a frame script runs: a frame number, a label, or both (the label must stand on that frame),
// or the symbol's last frame.
struct FrameAt {
    FrameAt(int f) : frame(f) {}
    FrameAt(const char* l) : label(l) {}
    FrameAt(std::string l) : label(std::move(l)) {}
    FrameAt(int f, std::string l) : frame(f), label(std::move(l)) {}
    static FrameAt last() {
        FrameAt a(0);
        a.isLast = true;
        return a;
    }
    int frame = 0;
    std::string label;
    bool isLast = false;
    // The frame this stands for on `clip`'s timeline; 0 when the clip has no such frame.
    int resolve(const Clip& clip) const;
    std::string describe() const;
};

template <class T>
struct Contract {
    struct Script {
        FrameAt at;
        std::function<void(T&)> run;
    };
    // Dotted instance paths the class uses ("box.hit"), placed on some frame of its symbol.
    std::vector<std::string> children = {};
    std::vector<Script> scripts = {};
    // False for a class that may be built without a symbol of its name.
    bool needsSymbol = true;
};

// The part of a contract that the art is checked against.
struct ArtContract {
    std::vector<std::string> children = {};
    std::vector<FrameAt> scriptFrames = {};
    bool needsSymbol = true;
    // No expectations at all (a class linked without a contract).
    static ArtContract none() {
        ArtContract a;
        a.needsSymbol = false;
        return a;
    }
};

using ClipFactory = std::function<std::shared_ptr<Clip>()>;

// Registers `factory` for `name` (a later link of the same name replaces the earlier one).
void linkFactory(const std::string& name, ClipFactory factory, ArtContract contract = ArtContract::none());
void unlink(const std::string& name);
// Drops every link (between test runs).
void clearLinks();
bool isLinked(const std::string& name);
// Names of every linked class, sorted.
std::vector<std::string> linkedNames();

// Records what a class expects of a symbol it attaches to itself (not built by create()).
void expectArt(const std::string& symbol, ArtContract contract);
// Every name that has a contract (links and expectArt), sorted.
std::vector<std::string> contractNames();
// What the loaded art fails to give the contract recorded for `name`: one line a fault (a missing
// symbol, instance name, frame or label, a label on another frame); empty when it all holds.
std::vector<std::string> checkContract(const std::string& name);

namespace detail {
int resolveOrLog(const Clip& clip, const FrameAt& at, const std::string& className);

template <class T, class U>
void bindScripts(T& obj, const Contract<U>& c, const std::string& className) {
    for (auto& s : c.scripts) {
        int frame = resolveOrLog(obj, s.at, className);
        if (!frame) continue;
        auto run = s.run;
        U* self = static_cast<U*>(&obj);
        obj.addFrameScript(frame, [self, run] { run(*self); });
    }
}

template <class U>
ArtContract erase(const Contract<U>& c) {
    ArtContract a;
    a.children = c.children;
    for (auto& s : c.scripts) a.scriptFrames.push_back(s.at);
    a.needsSymbol = c.needsSymbol;
    return a;
}
}  // namespace detail

template <class T>
void link(const std::string& name) {
    static_assert(std::is_base_of_v<Clip, T>, "a linked class derives from rt::Clip");
    static_assert(std::is_default_constructible_v<T>, "a linked class is default-constructible");
    if constexpr (requires { T::contract(); }) {
        auto c = T::contract();
        linkFactory(
            name,
            [c, name] {
                auto obj = std::make_shared<T>();
                detail::bindScripts(*obj, c, name);
                return std::static_pointer_cast<Clip>(obj);
            },
            detail::erase(c));
    } else {
        linkFactory(name, [] { return std::static_pointer_cast<Clip>(std::make_shared<T>()); });
    }
}

// Is there a linked class or a symbol of this name.
bool classExists(const std::string& name);

// The linked class, else a plain Clip of the symbol, else nullptr with a log line.
std::shared_ptr<Node> create(const std::string& name);

template <class T>
std::shared_ptr<T> create(const std::string& name) {
    return std::dynamic_pointer_cast<T>(create(name));
}

}  // namespace rt::art

namespace rt {
// Creates a symbol or linked class by name (see rt::art::create).
inline std::shared_ptr<Node> create(const std::string& name) { return art::create(name); }
}  // namespace rt

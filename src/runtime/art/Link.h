#pragma once
// Class linking: a C++ class stands for a symbol of the same name.
//
// create(name) builds the linked class when one is linked (with or without a symbol of that name),
// else a plain Clip of the symbol, else nothing (logged). A linked class finds its timeline children
// already built inside its constructor: create() leaves the symbol's timeline as the "pending
// timeline" of this thread, and Clip's default constructor takes it (see Clip::takePendingTimeline).
// Placements inside symbols are created through create() as well, so nested linked classes are used.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/display/Clip.h"

namespace rt::art {

using ClipFactory = std::function<std::shared_ptr<Clip>()>;

// Registers `factory` for `name` (a later link of the same name replaces the earlier one).
void linkFactory(const std::string& name, ClipFactory factory);
void unlink(const std::string& name);
// Drops every link (between test runs).
void clearLinks();
bool isLinked(const std::string& name);

template <class T>
void link(const std::string& name) {
    static_assert(std::is_base_of_v<Clip, T>, "a linked class derives from rt::Clip");
    static_assert(std::is_default_constructible_v<T>, "a linked class is default-constructible");
    linkFactory(name, [] { return std::static_pointer_cast<Clip>(std::make_shared<T>()); });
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

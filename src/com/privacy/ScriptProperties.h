#pragma once
// The properties a popup script may reach, class by class: the popup interpreter, the popup
// container, the element kinds, and the few display properties of the clips, text fields and
// bitmaps inside them. A script sets and reads through these tables only, never through the
// display tree's own property names; a step onto a clip drawn from the art may also name one of
// its timeline children.
//
// Paths: "a.b.c" walks a and b from the target and sets or reads c. Setting needs every object on
// the way to be a clip; "x.frameS" and "x.frameP" move the clip x to a frame (by number, or by
// label for a text) and stop there or play on. A path that cannot be followed, a property that is
// missing, read only or set only, or a value the property cannot take is a fault: the functions
// below then throw ScriptFault with a message naming the path.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/core/Value.h"

namespace rt {
class Node;
}

namespace privacy {

// A fault that ends the command text being run (see CtrlEU).
class ScriptFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The type a property takes a value as (texts from the script are converted by it).
enum class PropKind { Real, Whole, Unsigned, Text, Boolean, Commands, Object };

struct ScriptProperty {
    PropKind kind = PropKind::Text;
    // Gives the value (none: the property is set only).
    std::function<rt::Value(rt::Node&)> get;
    // Takes the converted value (none: read only).
    std::function<void(rt::Node&, const rt::Value&)> set;
    // For objects: the object held, or none.
    std::function<std::shared_ptr<rt::Node>(rt::Node&)> object;
};

// The properties of one class, with the table of its base class behind it.
class PropertyTable {
public:
    explicit PropertyTable(const PropertyTable* base = nullptr) : base_(base) {}

    // `get` or `set` may be empty (set only, read only). T is the class the table belongs to.
    template <class T>
    PropertyTable& add(const std::string& name, PropKind kind, std::function<rt::Value(T&)> get,
                       std::function<void(T&, const rt::Value&)> set) {
        ScriptProperty p;
        p.kind = kind;
        if (get) p.get = [get](rt::Node& n) { return get(static_cast<T&>(n)); };
        if (set) p.set = [set](rt::Node& n, const rt::Value& v) { set(static_cast<T&>(n), v); };
        props_[name] = std::move(p);
        return *this;
    }
    template <class T>
    PropertyTable& object(const std::string& name, std::function<std::shared_ptr<rt::Node>(T&)> get) {
        ScriptProperty p;
        p.kind = PropKind::Object;
        p.object = [get](rt::Node& n) { return get(static_cast<T&>(n)); };
        props_[name] = std::move(p);
        return *this;
    }

    const ScriptProperty* find(std::string_view name) const;

private:
    const PropertyTable* base_;
    std::map<std::string, ScriptProperty, std::less<>> props_;
};

// A class whose objects a script may address (its table must belong to the object's own class).
class Scriptable {
public:
    virtual ~Scriptable() = default;
    virtual const PropertyTable& scriptProperties() const = 0;
};

// Tables of the runtime's display classes: position, scale, rotation, alpha, visibility and
// size for every display object; frame numbers for clips (read only); text for text fields.
const PropertyTable& displayProperties();
const PropertyTable& clipProperties();
// The table that applies to a node: its own when it is Scriptable, else by its runtime class.
const PropertyTable& propertiesOf(const rt::Node& node);

// The value converted to what a property of `kind` holds; a fault for a value it cannot take.
rt::Value convertFor(PropKind kind, const rt::Value& value, std::string_view what);

// Sets `path` on `target` to `value`.
void setPath(rt::Node& target, std::string_view path, const rt::Value& value);
// Reads `path` from `target`; an object reads as its text form "[object Name]".
rt::Value getPath(rt::Node& target, std::string_view path);

}  // namespace privacy

#pragma once
// The properties of one class that a popup script may reach, each with the type a value given to
// it is converted to, its getter and setter (either may be missing), or the object it holds.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Value.h"

namespace rt {
class Node;
}

namespace privacy {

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

}  // namespace privacy

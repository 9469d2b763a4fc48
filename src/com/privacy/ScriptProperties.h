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
#include <string_view>

#include "com/privacy/PropertyTable.h"
#include "com/privacy/ScriptFault.h"
#include "com/privacy/Scriptable.h"
#include "runtime/core/Value.h"

namespace privacy {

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

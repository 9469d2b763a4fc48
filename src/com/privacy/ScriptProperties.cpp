/*
 * Resolves dotted script paths against display objects and converts script values before they are
 * stored. setPath() and getPath() split the path, let walk() follow the leading names through
 * step(), and look the last name up in the table that propertiesOf() picks for the object reached.
 * The tables are function-local statics, built on first use and shared by later calls. A name that
 * cannot be followed or a value that cannot be converted throws ScriptFault before the setter or
 * the frame move runs.
 */
#include "com/privacy/ScriptProperties.h"

#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace privacy {

namespace {

using rt::Node;
using rt::Value;

PropertyTable makeDisplayTable() {
    PropertyTable t;
    // The stored accessors copy the member pointers, so they stay valid after this helper and its
    // reference to t are gone.
    auto real = [&t](const std::string& name, double (Node::*get)() const, void (Node::*set)(double)) {
        t.add<Node>(name, PropKind::Real, [get](Node& n) { return Value((n.*get)()); },
                    [set](Node& n, const Value& v) { (n.*set)(v.toNumber()); });
    };
    real("x", &Node::x, &Node::setX);
    real("y", &Node::y, &Node::setY);
    real("scaleX", &Node::scaleX, &Node::setScaleX);
    real("scaleY", &Node::scaleY, &Node::setScaleY);
    real("rotation", &Node::rotation, &Node::setRotation);
    real("alpha", &Node::alpha, &Node::setAlpha);
    real("width", &Node::width, &Node::setWidth);
    real("height", &Node::height, &Node::setHeight);
    t.add<Node>("visible", PropKind::Boolean, [](Node& n) { return Value(n.visible()); },
                [](Node& n, const Value& v) { n.setVisible(v.truthy()); });
    return t;
}

PropertyTable makeClipTable() {
    PropertyTable t(&displayProperties());
    // The empty setter is what makes setPath() answer "cannot be set" for the frame numbers; a
    // script moves a clip through frameS and frameP instead.
    t.add<rt::Clip>("currentFrame", PropKind::Whole, [](rt::Clip& c) { return Value(c.currentFrame()); }, {});
    t.add<rt::Clip>("totalFrames", PropKind::Whole, [](rt::Clip& c) { return Value(c.totalFrames()); }, {});
    return t;
}

const PropertyTable& textFieldProperties() {
    static const PropertyTable t = [] {
        PropertyTable p(&displayProperties());
        p.add<rt::TextField>("text", PropKind::Text, [](rt::TextField& f) { return Value(f.text()); }, {});
        return p;
    }();
    return t;
}

// The pieces are views into the caller's text, which must outlive them. There is at least one
// piece, so names.back() is valid: "a.b" gives "a" and "b", and an empty path gives one empty
// name.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> names;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        names.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return names;
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// The object that `name` names on `obj`: an object property, or a timeline child of a clip drawn
// from the art. None when it names nothing or a plain value.
std::shared_ptr<Node> step(Node& obj, std::string_view name) {
    // The table wins over the timeline: a child that shares its name with a plain property such as
    // "x" cannot be reached, because the lookup ends here.
    if (const ScriptProperty* p = propertiesOf(obj).find(name)) {
        if (p->kind != PropKind::Object) return nullptr;
        return p->object(obj);
    }
    if (auto* clip = dynamic_cast<rt::Clip*>(&obj); clip && clip->timeline()) return clip->getChildByName(name);
    return nullptr;
}

void goToFrame(rt::Clip& clip, const Value& v, bool play, std::string_view path) {
    int frame = 0;
    if (v.isText()) {
        // Labels are tried before numbers, so a label "5" wins over frame 5. A result of 0 means
        // no such label; then "12" moves to frame 12, while "1.5" or an unknown word is a fault.
        frame = clip.frameOf(v.text());
        if (frame == 0) {
            double d = Value::parseNumber(v.text());
            if (!std::isfinite(d) || d != std::trunc(d))
                throw ScriptFault(inQuotes(path) + ": no frame labelled " + inQuotes(v.text()));
            frame = Value::toInt32(d);
        }
    } else {
        frame = v.toInt32();
    }
    if (play) clip.playFrom(frame);
    else clip.goTo(frame);
}

}  // namespace

const PropertyTable& displayProperties() {
    static const PropertyTable t = makeDisplayTable();
    return t;
}

const PropertyTable& clipProperties() {
    static const PropertyTable t = makeClipTable();
    return t;
}

const PropertyTable& propertiesOf(const Node& node) {
    // This test must come first: an element derived from LumEf is also a clip, and the clip test
    // would hide its own properties.
    if (auto* s = dynamic_cast<const Scriptable*>(&node)) return s->scriptProperties();
    if (dynamic_cast<const rt::TextField*>(&node)) return textFieldProperties();
    if (dynamic_cast<const rt::Clip*>(&node)) return clipProperties();
    return displayProperties();
}

Value convertFor(PropKind kind, const Value& v, std::string_view what) {
    switch (kind) {
        case PropKind::Real: {
            double d = v.toNumber();
            // NaN and the infinities stop here, so a Real setter called through setPath() receives
            // a finite number.
            if (!std::isfinite(d)) throw ScriptFault(inQuotes(what) + " takes a number, not " + inQuotes(v.toText()));
            return Value(d);
        }
        case PropKind::Whole: return Value(static_cast<int64_t>(v.toInt32()));
        // The 32 bits are reread as unsigned, so -1 becomes 4294967295.
        case PropKind::Unsigned: return Value(static_cast<int64_t>(static_cast<uint32_t>(v.toInt32())));
        case PropKind::Text:
        case PropKind::Commands: return Value(v.isNone() ? std::string() : v.toText());
        case PropKind::Boolean: return Value(v.truthy());
        case PropKind::Object: break;
    }
    throw ScriptFault(inQuotes(what) + " holds an object and cannot be set");
}

namespace {

// Follows every name of the path but the last from `target`; with `clipsOnly` each object met
// must be a clip. The object reached is kept alive in `hold`.
Node& walk(Node& target, std::string_view path, const std::vector<std::string_view>& names, bool clipsOnly,
           std::shared_ptr<Node>& hold) {
    Node* obj = &target;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        // step() finishes with the old object before the assignment releases it, so obj stays
        // alive during the lookup. A one-name path skips the loop and leaves hold empty, since the
        // target belongs to the caller.
        hold = step(*obj, names[i]);
        if (!hold) throw ScriptFault(inQuotes(path) + ": " + inQuotes(names[i]) + " names nothing to go through");
        if (clipsOnly && !dynamic_cast<rt::Clip*>(hold.get()))
            throw ScriptFault(inQuotes(path) + ": " + inQuotes(names[i]) + " is no clip");
        obj = hold.get();
    }
    return *obj;
}

}  // namespace

void setPath(Node& target, std::string_view path, const Value& value) {
    auto names = splitPath(path);
    std::shared_ptr<Node> hold;
    Node* obj = &walk(target, path, names, true, hold);
    std::string_view last = names.back();
    // Two names at least mean that walk() has checked the object to be a clip, which the
    // static_cast below relies on. A bare "frameS" is looked up as an ordinary property of the
    // target.
    if (names.size() >= 2 && (last == "frameS" || last == "frameP")) {
        goToFrame(static_cast<rt::Clip&>(*obj), value, last == "frameP", path);
        return;
    }
    const ScriptProperty* p = propertiesOf(*obj).find(last);
    if (!p) throw ScriptFault(inQuotes(path) + ": no property " + inQuotes(last));
    if (!p->set) throw ScriptFault(inQuotes(path) + " cannot be set");
    // Conversion comes before the setter because setters read the value in its stored form, such
    // as v.text() for command lists. The number 5 reaches a Text property as "5".
    Value converted = convertFor(p->kind, value, path);
    p->set(*obj, converted);
}

Value getPath(Node& target, std::string_view path) {
    auto names = splitPath(path);
    std::shared_ptr<Node> hold;
    Node* obj = &walk(target, path, names, false, hold);
    std::string_view last = names.back();
    if (const ScriptProperty* p = propertiesOf(*obj).find(last)) {
        // An object property that is currently null reads as none, not as a fault.
        if (p->kind == PropKind::Object) return p->object(*obj) ? Value("[object Object]") : Value();
        if (!p->get) throw ScriptFault(inQuotes(path) + " cannot be read");
        return p->get(*obj);
    }
    if (step(*obj, last)) return Value("[object Object]");
    throw ScriptFault(inQuotes(path) + ": no property " + inQuotes(last));
}

}  // namespace privacy

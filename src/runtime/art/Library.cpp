/*
 * Reads symbol definitions from JSON, checks them and adds them to the one shared library. The
 * load functions pass text to parseDocument(), which calls parseSymbol() and the smaller parsers
 * for shapes, texts, filters and placements. Faults do not stop the reading: they are gathered in
 * one error list, each with its place in the file, so one load reports as many as it can. commit()
 * then checks the batch as a whole, for duplicate names, unresolved placements, cycles and nesting
 * depth, and adds its symbols only if the list is empty. A symbol may therefore place others of
 * the same batch in any order, but those of other batches must be loaded before it.
 */
#include "runtime/art/Library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/art/Link.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/core/Log.h"

namespace rt::art {

using nlohmann::json;

namespace {

// Deepest nesting of placed symbols (a symbol with no placed symbol is one level).
constexpr int kMaxNesting = 256;

// The palette of the art guide, usable by name wherever a colour is expected.
const std::pair<const char*, uint32_t> kPalette[] = {
    {"ink", 0x3D3A4B},   {"cream", 0xFFF4E0}, {"sky", 0x8FD3F4},      {"sea", 0x3FA7D6},
    {"sun", 0xFFD23F},   {"coral", 0xFF6B6B}, {"mint", 0x6BCB77},     {"leaf", 0x3E9B55},
    {"lavender", 0xB392F0}, {"rose", 0xF7A1C4}, {"peach", 0xFFB4A2}, {"cocoa", 0xA0684A},
    {"wood", 0xC68B59},  {"steel", 0xB8C4CF}, {"night", 0x2E2B3F},    {"white", 0xFFFFFF},
    {"black", 0x000000},
};

// Accepts a palette name, matched by exact case, or '#' with six hex digits of either case. `out`
// is written only on success, which color() relies on to keep its default.
bool parseColorText(const std::string& s, uint32_t& out) {
    for (auto& [n, c] : kPalette)
        if (s == n) { out = c; return true; }
    if (s.size() != 7 || s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
        char ch = s[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        // Each digit shifts the earlier ones up by four bits: "#0000FF" ends as 15 * 16 + 15 =
        // 255. Six digits reach 0xFFFFFF at most, so nothing overflows.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    out = v;
    return true;
}

std::string shortJson(const json& v) {
    std::string s = v.dump();
    // Cuts to 37 characters plus three dots, so the text in a message is never longer than 40.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Where a fault is: "file: symbol 'main' frame 3 layer 'buttons' placement 2".
struct Ctx {
    // Not owned. Each context made by sub() writes to the same list, so the faults of all levels
    // end up together.
    std::vector<std::string>* errors;
    std::string where;
    void fail(const std::string& msg) const { errors->push_back(where + ": " + msg); }
    Ctx sub(const std::string& more) const { return {errors, where + " " + more}; }
};

// Reads the fields of one JSON object, reporting wrong types and unknown fields.
class Obj {
public:
    // Keeps a reference to the JSON value, which must outlive this reader.
    Obj(const json& j, const Ctx& c) : j_(j), c_(c) {}
    // Runs when the reader goes out of scope, so a parser has to ask for each field it accepts
    // before it returns. A new field that is not read through get() or one of the typed readers is
    // reported as unknown.
    ~Obj() {
        for (auto& [k, v] : j_.items())
            if (!seen_.count(k) && k != "comment") c_.fail("unknown field '" + k + "'");
    }
    const Ctx& ctx() const { return c_; }
    // Marks the key as known even when it is absent. has() does not mark it, so testing for a
    // field is not enough to have it accepted.
    const json* get(const std::string& key) {
        seen_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    bool has(const std::string& key) const { return j_.contains(key); }

    // Both bounds are inclusive. A wrong type or a value out of range is reported and replaced by
    // `def`, which is not checked against the bounds itself; parseFilter() uses this to pass a
    // default of -1 for a field with a minimum of 0.
    double number(const std::string& key, double def, double lo = -std::numeric_limits<double>::infinity(),
                  double hi = std::numeric_limits<double>::infinity()) {
        auto* v = get(key);
        if (!v) return def;
        if (!v->is_number()) {
            c_.fail("field '" + key + "' must be a number (got " + shortJson(*v) + ")");
            return def;
        }
        double d = v->get<double>();
        if (d < lo || d > hi) {
            std::ostringstream os;
            os << "field '" << key << "' must be between " << lo << " and " << hi << " (got " << d << ")";
            c_.fail(os.str());
            return def;
        }
        return d;
    }
    int integer(const std::string& key, int def, int lo = std::numeric_limits<int>::min()) {
        auto* v = get(key);
        if (!v) return def;
        double d = v->is_number() ? v->get<double>() : NAN;
        // A value such as 3.0 passes as 3, while 3.5 is refused. The upper limit of 1e7 keeps the
        // cast to int below in range.
        if (!v->is_number() || d != std::floor(d) || d < lo || d > 1e7) {
            c_.fail("field '" + key + "' must be a whole number" + (lo > 0 ? " of at least " + std::to_string(lo) : std::string()) +
                    " (got " + shortJson(*v) + ")");
            return def;
        }
        return static_cast<int>(d);
    }
    std::string string(const std::string& key, const std::string& def = {}) {
        auto* v = get(key);
        if (!v) return def;
        if (!v->is_string()) {
            c_.fail("field '" + key + "' must be text (got " + shortJson(*v) + ")");
            return def;
        }
        return v->get<std::string>();
    }
    bool boolean(const std::string& key, bool def) {
        auto* v = get(key);
        if (!v) return def;
        if (!v->is_boolean()) {
            c_.fail("field '" + key + "' must be true or false (got " + shortJson(*v) + ")");
            return def;
        }
        return v->get<bool>();
    }
    uint32_t color(const std::string& key, uint32_t def) {
        auto* v = get(key);
        if (!v) return def;
        // Starts as the default and stays so when the text is bad, so the caller gets a usable
        // colour along with the reported fault.
        uint32_t out = def;
        if (!v->is_string() || !parseColorText(v->get<std::string>(), out))
            c_.fail("field '" + key + "' has a bad colour " + shortJson(*v) + " (use \"#RRGGBB\" or a palette name)");
        return out;
    }
    // An array field; nullptr (and a fault when present) if it is not an array.
    const json* array(const std::string& key) {
        // get() marks the field as known even if it turns out not to be a list, so it is reported
        // once and not again as unknown.
        auto* v = get(key);
        if (!v) return nullptr;
        if (!v->is_array()) {
            c_.fail("field '" + key + "' must be a list");
            return nullptr;
        }
        return v;
    }

private:
    const json& j_;
    Ctx c_;
    std::set<std::string> seen_;
};

// Comes before an Obj is built on the same value, since Obj looks fields up by name.
bool requireObject(const json& j, const Ctx& c, const std::string& what) {
    if (j.is_object()) return true;
    c.fail(what + " must be an object (got " + shortJson(j) + ")");
    return false;
}

// Takes a plain colour text, which gives a solid paint, or an object with a type. A value of the
// wrong form gives a default paint, which does not reach the library because the reported fault
// makes commit() refuse the batch.
Paint parsePaint(const json& v, const Ctx& c, const std::string& field) {
    if (v.is_string()) {
        uint32_t rgb = 0;
        if (!parseColorText(v.get<std::string>(), rgb)) {
            c.fail("field '" + field + "' has a bad colour " + shortJson(v) + " (use \"#RRGGBB\" or a palette name)");
            return {};
        }
        return Paint::solid(rgb);
    }
    if (!v.is_object()) {
        c.fail("field '" + field + "' must be a colour or a paint object");
        return {};
    }
    Ctx pc = c.sub("field '" + field + "'");
    Obj o(v, pc);
    Paint p;
    std::string type = o.string("type", "solid");
    if (type == "solid") p.kind = Paint::Kind::Solid;
    else if (type == "linear") p.kind = Paint::Kind::Linear;
    else if (type == "radial") p.kind = Paint::Kind::Radial;
    else {
        pc.fail("field 'type' must be \"solid\", \"linear\" or \"radial\" (got \"" + type + "\")");
        return {};
    }
    p.alpha = o.number("alpha", 1, 0, 1);
    if (p.kind == Paint::Kind::Solid) {
        // Tested separately because color() treats a missing field as normal and would quietly
        // return its default.
        if (!o.has("color")) pc.fail("field 'color' is missing");
        p.color = o.color("color", 0);
        return p;
    }
    p.x0 = o.number("x0", 0);
    p.y0 = o.number("y0", 0);
    if (p.kind == Paint::Kind::Linear) {
        p.x1 = o.number("x1", 0);
        p.y1 = o.number("y1", 0);
    } else {
        p.r = o.number("r", 0, 0);
        // A radial paint keeps `fx` and `fy` in x1 and y1, the fields a linear paint uses for its
        // second point. When they are missing they take x0 and y0: with x0 = 10 and no `fx`, x1 is
        // 10.
        p.x1 = o.number("fx", p.x0);
        p.y1 = o.number("fy", p.y0);
    }
    auto* stops = o.array("stops");
    if (!stops || stops->size() < 2) {
        pc.fail("field 'stops' must list at least two gradient stops");
        return p;
    }
    for (size_t i = 0; i < stops->size(); ++i) {
        Ctx sc = pc.sub("stop " + std::to_string(i + 1));
        // A stop that is not an object is reported and skipped, and the ones after it are still
        // checked.
        if (!requireObject((*stops)[i], sc, "a stop")) continue;
        Obj so((*stops)[i], sc);
        GradientStop gs;
        gs.offset = so.number("offset", 0, 0, 1);
        gs.color = so.color("color", 0);
        gs.alpha = so.number("alpha", 1, 0, 1);
        p.stops.push_back(gs);
    }
    return p;
}

void parseStroke(const json& v, const Ctx& c, ShapeItem& item) {
    if (v.is_object()) {
        // Works on a copy, because `width` has to be removed before parsePaint() sees the object;
        // its reader would report the field as unknown.
        json paint = v;
        double width = 1;
        if (auto it = paint.find("width"); it != paint.end()) {
            if (!it->is_number() || it->get<double>() < 0) c.fail("field 'stroke': field 'width' must be a number of at least 0");
            else width = it->get<double>();
            paint.erase("width");
        }
        item.stroke = parsePaint(paint, c, "stroke");
        item.strokeWidth = width;
        return;
    }
    // A stroke given as a plain colour has no place for a width and gets 1, the same as an object
    // without `width`.
    item.stroke = parsePaint(v, c, "stroke");
    item.strokeWidth = 1;
}

// The type decides which geometry fields are read, so a field of another type, such as `radius` on
// an ellipse, is reported as unknown. A shape of unknown type is dropped; one with other faults is
// still appended, and commit() then refuses the batch.
void parseShape(const json& j, const Ctx& c, std::vector<ShapeItem>& out) {
    if (!requireObject(j, c, "a shape")) return;
    Obj o(j, c);
    ShapeItem s;
    std::string type = o.string("type");
    if (type == "rect") {
        s.kind = ShapeItem::Kind::Rect;
        s.x = o.number("x", 0);
        s.y = o.number("y", 0);
        s.width = o.number("width", 0, 0);
        s.height = o.number("height", 0, 0);
        s.radius = o.number("radius", 0, 0);
    } else if (type == "ellipse") {
        s.kind = ShapeItem::Kind::Ellipse;
        s.x = o.number("x", 0);
        s.y = o.number("y", 0);
        s.width = o.number("width", 0, 0);
        s.height = o.number("height", 0, 0);
    } else if (type == "circle") {
        s.kind = ShapeItem::Kind::Ellipse;
        double cx = o.number("cx", 0), cy = o.number("cy", 0), r = o.number("r", 0, 0);
        // A circle is stored as the ellipse of its bounding box: cx 50, cy 40 and r 10 give x 40,
        // y 30 and a width and height of 20.
        s.x = cx - r;
        s.y = cy - r;
        s.width = s.height = 2 * r;
    } else if (type == "polygon") {
        s.kind = ShapeItem::Kind::Polygon;
        auto* pts = o.array("points");
        // Becomes false at the first bad point and ends the loop, so a polygon gets one fault and
        // not one for each bad point.
        bool good = pts && pts->size() >= 3;
        for (size_t i = 0; good && i < pts->size(); ++i) {
            auto& p = (*pts)[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) good = false;
            else s.points.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        if (!good) c.fail("field 'points' must list at least three [x, y] number pairs");
    } else if (type == "path") {
        s.kind = ShapeItem::Kind::Path;
        std::string d = o.string("d");
        std::string err;
        // A missing field gets its own message and is not passed to the path parser as empty text.
        if (!o.has("d")) c.fail("field 'd' (SVG path data) is missing");
        else if (!parseSvgPath(d, s.path, &err)) c.fail("field 'd' is bad SVG path data: " + err);
    } else {
        c.fail("field 'type' must be \"rect\", \"ellipse\", \"circle\", \"polygon\" or \"path\" (got \"" + type + "\")");
        return;
    }
    if (auto* f = o.get("fill")) s.fill = parsePaint(*f, c, "fill");
    if (auto* st = o.get("stroke")) parseStroke(*st, c, s);
    out.push_back(std::move(s));
}

void parseText(const json& j, const Ctx& c, std::vector<TextDef>& out) {
    if (!requireObject(j, c, "a text field")) return;
    Obj o(j, c);
    TextDef t;
    t.name = o.string("name");
    t.x = o.number("x", 0);
    t.y = o.number("y", 0);
    t.width = o.number("width", 100, 0);
    t.height = o.number("height", 20, 0);
    t.format.size = o.number("size", 12, 1, 1000);
    t.format.bold = o.boolean("bold", false);
    t.format.italic = o.boolean("italic", false);
    t.format.color = o.color("color", 0x000000);
    std::string align = o.string("align", "left");
    if (align != "left" && align != "center" && align != "right" && align != "justify")
        c.fail("field 'align' must be \"left\", \"center\", \"right\" or \"justify\" (got \"" + align + "\")");
    t.format.align = align;
    // Read only when given, so that otherwise the font a new text format starts with stays in
    // place.
    if (o.has("font")) t.format.font = o.string("font");
    t.text = o.string("text");
    t.multiline = o.boolean("multiline", false);
    t.wordWrap = o.boolean("wordWrap", false);
    out.push_back(std::move(t));
}

Filter parseFilter(const json& j, const Ctx& c) {
    Filter f;
    if (!requireObject(j, c, "a filter")) return f;
    Obj o(j, c);
    std::string type = o.string("type");
    // The preset of the chosen type supplies the default of each field read below, so a file names
    // only what differs from it.
    if (type == "glow") f = Filter::glow();
    else if (type == "dropShadow") f = Filter::dropShadow();
    else c.fail("field 'type' must be \"glow\" or \"dropShadow\" (got \"" + type + "\")");
    f.color = o.color("color", f.color);
    f.alpha = o.number("alpha", f.alpha, 0, 1);
    // The default of -1 stands for a missing field, as a given blur must be at least 0. `blur`
    // sets both axes, and blurX and blurY then override it one by one: blur 4 with blurY 8 gives 4
    // and 8.
    double blur = o.number("blur", -1, 0);
    if (blur >= 0) f.blurX = f.blurY = blur;
    f.blurX = o.number("blurX", f.blurX, 0);
    f.blurY = o.number("blurY", f.blurY, 0);
    f.strength = o.number("strength", f.strength, 0);
    f.quality = o.integer("quality", f.quality, 1);
    f.inner = o.boolean("inner", f.inner);
    f.knockout = o.boolean("knockout", f.knockout);
    // These fields are read for a drop shadow only, so on a glow they are reported as unknown.
    if (f.kind == Filter::Kind::DropShadow) {
        f.distance = o.number("distance", f.distance);
        f.angle = o.number("angle", f.angle);
        f.hideObject = o.boolean("hideObject", f.hideObject);
    }
    return f;
}

void parsePlacement(const json& j, const Ctx& c, std::vector<PlacementDef>& out) {
    if (!requireObject(j, c, "a placement")) return;
    Obj o(j, c);
    PlacementDef p;
    if (!o.has("symbol")) c.fail("field 'symbol' is missing");
    p.symbol = o.string("symbol");
    p.name = o.string("name");
    auto& s = p.state;
    s.x = o.number("x", 0);
    s.y = o.number("y", 0);
    // `scale` is the default of both axes and is not stored itself: scale 2 with scaleX 3 gives 3
    // and 2.
    double scale = o.number("scale", 1);
    s.scaleX = o.number("scaleX", scale);
    s.scaleY = o.number("scaleY", scale);
    s.rotation = o.number("rotation", 0);
    s.alpha = o.number("alpha", 1, 0, 1);
    p.visible = o.boolean("visible", true);
    // A tint needs a colour, while its amount may be left out and is then 1. Without the field the
    // state keeps the tint it was created with.
    if (auto* t = o.get("tint")) {
        Ctx tc = c.sub("field 'tint'");
        if (requireObject(*t, tc, "the tint")) {
            Obj to(*t, tc);
            if (!to.has("color")) tc.fail("field 'color' is missing");
            uint32_t rgb = to.color("color", 0);
            s.tint = ColorTransform::tint(rgb, to.number("amount", 1, 0, 1));
        }
    }
    // A filter with faults is still appended, so the ones after it keep their place and are
    // checked as well.
    if (auto* fs = o.array("filters"))
        for (size_t i = 0; i < fs->size(); ++i) p.filters.push_back(parseFilter((*fs)[i], c.sub("filter " + std::to_string(i + 1))));
    if (auto* tw = o.get("tween")) {
        // The tween is stored as an easing name: true becomes "linear" and false becomes empty
        // text, the same as no tween. Other names must be known to easingExists().
        if (tw->is_boolean()) p.tween = tw->get<bool>() ? "linear" : "";
        else if (tw->is_string() && easingExists(tw->get<std::string>())) p.tween = tw->get<std::string>();
        else
            c.fail("field 'tween' must be true, false or an easing name (linear, quadIn, quadOut, quadInOut, cubicIn, "
                   "cubicOut, cubicInOut, sineIn, sineOut, sineInOut, backOut, bounceOut); got " + shortJson(*tw));
    }
    out.push_back(std::move(p));
}

// Returns null only for a value that is not an object or has no usable name. A symbol with other
// faults is still returned, so commit() knows its name and does not also report the placements
// that refer to it as unresolved.
std::shared_ptr<Symbol> parseSymbol(const json& j, const std::string& file, size_t index, std::vector<std::string>& errors) {
    Ctx base{&errors, file + ": symbol " + std::to_string(index + 1)};
    if (!requireObject(j, base, "a symbol")) return nullptr;
    auto sym = std::make_shared<Symbol>();
    sym->file = file;
    // Remembers how many faults the earlier symbols left in the shared list, so that the test
    // before link() looks at this symbol alone.
    size_t before = errors.size();
    // Looked up without an Obj, because the reader below needs a context that already holds the
    // name. Until then a fault is placed by the symbol's number, counted from 1.
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        base.fail("field 'name' must be a non-empty text");
        return nullptr;
    }
    sym->name = nameIt->get<std::string>();
    Ctx c{&errors, file + ": symbol '" + sym->name + "'"};
    Obj o(j, c);
    // The value was taken above; this call only marks the field as known.
    o.get("name");
    // Needed later, since a missing `frames` and a given 1 both leave the value 1.
    bool framesGiven = o.has("frames");
    sym->frames = o.integer("frames", 1, 1);
    if (auto* ls = o.array("layers")) {
        for (size_t li = 0; li < ls->size(); ++li) {
            auto& lj = (*ls)[li];
            Ctx lc = c.sub("layer " + std::to_string(li + 1));
            if (!requireObject(lj, lc, "a layer")) continue;
            Layer layer;
            Obj lo(lj, lc);
            layer.name = lo.string("name", "layer " + std::to_string(li + 1));
            // From here on the layer is named in messages by its name, which falls back to its
            // number when the file gives none.
            Ctx named = c.sub("layer '" + layer.name + "'");
            if (auto* ks = lo.array("keyframes")) {
                for (size_t ki = 0; ki < ks->size(); ++ki) {
                    auto& kj = (*ks)[ki];
                    Ctx kc0 = c.sub("keyframe " + std::to_string(ki + 1) + " layer '" + layer.name + "'");
                    if (!requireObject(kj, kc0, "a keyframe")) continue;
                    Keyframe k;
                    // A first look at `start`, without reporting, so that messages about this
                    // keyframe can name its frame. A bad value gives 0 and the keyframe is then
                    // placed by its number; the proper check follows in ko.integer().
                    auto st = kj.find("start");
                    int start = st != kj.end() && st->is_number_integer() && st->get<int64_t>() > 0 && st->get<int64_t>() < 10000000
                                    ? static_cast<int>(st->get<int64_t>())
                                    : 0;
                    Ctx kc = start > 0 ? c.sub("frame " + std::to_string(start) + " layer '" + layer.name + "'") : kc0;
                    Obj ko(kj, kc);
                    if (!ko.has("start")) kc.fail("field 'start' is missing");
                    k.start = ko.integer("start", 1, 1);
                    k.duration = ko.integer("duration", 1, 1);
                    if (auto* a = ko.array("shapes"))
                        for (size_t i = 0; i < a->size(); ++i) parseShape((*a)[i], kc.sub("shape " + std::to_string(i + 1)), k.shapes);
                    if (auto* a = ko.array("texts"))
                        for (size_t i = 0; i < a->size(); ++i) parseText((*a)[i], kc.sub("text " + std::to_string(i + 1)), k.texts);
                    if (auto* a = ko.array("placements"))
                        for (size_t i = 0; i < a->size(); ++i)
                            parsePlacement((*a)[i], kc.sub("placement " + std::to_string(i + 1)), k.placements);
                    layer.keyframes.push_back(std::move(k));
                }
            }
            // The overlap test compares neighbours only, so it needs the keyframes in order of
            // their start. The file may list them in any order.
            std::stable_sort(layer.keyframes.begin(), layer.keyframes.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.start < b.start; });
            for (size_t ki = 1; ki < layer.keyframes.size(); ++ki) {
                auto& a = layer.keyframes[ki - 1];
                auto& b = layer.keyframes[ki];
                // end() counts as the last frame covered, so a keyframe must start after it.
                // Comparing neighbours is enough to find that a layer has an overlap: if frames
                // 1-10 reach into a keyframe at 6, they also reach into one at 3 that sorts
                // between them.
                if (b.start <= a.end())
                    named.fail("keyframe at frame " + std::to_string(b.start) + " overlaps the keyframe at frame " +
                               std::to_string(a.start) + " (frames " + std::to_string(a.start) + "-" + std::to_string(a.end()) + ")");
            }
            sym->layers.push_back(std::move(layer));
        }
    }
    // Starts at 1, so a symbol without keyframes still has one frame.
    int lastEnd = 1;
    for (auto& l : sym->layers)
        for (auto& k : l.keyframes) lastEnd = std::max(lastEnd, k.end());
    // Without a given count the symbol is as long as its last keyframe. A given count may be
    // longer than that, while a shorter one is reported below.
    if (!framesGiven) sym->frames = lastEnd;
    for (auto& l : sym->layers)
        for (auto& k : l.keyframes)
            if (k.end() > sym->frames)
                c.sub("frame " + std::to_string(k.start) + " layer '" + l.name + "'")
                    .fail("keyframe runs to frame " + std::to_string(k.end()) + ", outside the symbol's " +
                          std::to_string(sym->frames) + " frames");
    if (auto* lb = o.get("labels")) {
        if (!lb->is_object()) c.fail("field 'labels' must be an object of label name to frame number");
        else
            for (auto& [label, fv] : lb->items()) {
                if (!fv.is_number_integer() || fv.get<int64_t>() < 1) {
                    c.fail("label '" + label + "' must be a frame number of at least 1 (got " + shortJson(fv) + ")");
                    continue;
                }
                // Limits the number before the cast, which would not hold a larger one in an int.
                // The limit lies far above the frame counts that integer() lets through, so a
                // value cut here still fails the next test.
                int f = static_cast<int>(std::min<int64_t>(fv.get<int64_t>(), 1 << 30));
                if (f > sym->frames) {
                    c.fail("label '" + label + "' is on frame " + std::to_string(f) + ", beyond the last frame " +
                           std::to_string(sym->frames));
                    continue;
                }
                sym->frameLabels.push_back({label, f});
            }
        // A JSON object is walked in the order of its keys, so the labels arrive by name. The
        // stable sort puts them in frame order and keeps the name order for labels on the same
        // frame.
        std::stable_sort(sym->frameLabels.begin(), sym->frameLabels.end(),
                         [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    }
    if (auto* st = o.get("stops")) {
        if (!st->is_array()) c.fail("field 'stops' must be an array of frame numbers");
        else
            for (auto& fv : *st) {
                // Checked against the final frame count, so this has to come after `frames` has
                // been derived from the keyframes. A bad entry is skipped and the others are kept,
                // in the order of the file.
                if (!fv.is_number_integer() || fv.get<int64_t>() < 1 || fv.get<int64_t>() > sym->frames) {
                    c.fail("field 'stops' holds " + shortJson(fv) + ", not a frame number from 1 to " +
                           std::to_string(sym->frames));
                    continue;
                }
                sym->stopFrames.push_back(static_cast<int>(fv.get<int64_t>()));
            }
    }
    // link() runs only on a symbol that has added no fault so far; what it returns goes into the
    // same list and stops the batch as well.
    if (errors.size() == before)
        for (auto& e : sym->link()) errors.push_back(e);
    return sym;
}

void parseDocument(const std::string& text, const std::string& file, std::vector<std::shared_ptr<Symbol>>& out,
                   std::vector<std::string>& errors) {
    // Comes before json::parse(), so a text that this check refuses is not parsed at all.
    if (auto deep = jsonDepthError(text); !deep.empty()) {
        errors.push_back(file + ": not valid JSON: " + deep);
        return;
    }
    json doc;
    // A syntax error is thrown as an exception; here it becomes one entry of the list, so the
    // other files of a directory are still read.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        errors.push_back(file + ": not valid JSON: " + e.what());
        return;
    }
    Ctx c{&errors, file};
    if (!requireObject(doc, c, "the document")) return;
    Obj o(doc, c);
    auto* syms = o.get("symbols");
    if (!syms || !syms->is_array()) {
        c.fail("field 'symbols' must be a list of symbols");
        return;
    }
    for (size_t i = 0; i < syms->size(); ++i)
        if (auto s = parseSymbol((*syms)[i], file, i, errors)) out.push_back(std::move(s));
}

// Reads the bytes unchanged, with no line-end conversion. An empty file counts as read and gives
// empty text; false means it could not be opened or failed while being read.
bool readFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

}  // namespace

// One fault per line, each ending in a newline; empty when the load succeeded.
std::string LoadResult::text() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
}

Library& Library::instance() {
    static Library lib;
    return lib;
}

// Null when the name is not loaded. The result shares ownership, so the caller may keep the
// symbol.
std::shared_ptr<const Symbol> Library::find(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> v;
    for (auto& [n, s] : symbols_) v.push_back(n);
    return v;
}

// `sourceName` is not opened; it stands in messages and becomes the `file` of each symbol.
LoadResult Library::loadText(const std::string& json, const std::string& sourceName) {
    std::vector<std::shared_ptr<Symbol>> parsed;
    std::vector<std::string> errors;
    parseDocument(json, sourceName, parsed, errors);
    return commit(std::move(parsed), std::move(errors));
}

LoadResult Library::loadFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        LoadResult r;
        r.errors.push_back(path + ": cannot be read");
        // Logged here because this path returns without commit(), which otherwise does the
        // logging.
        log::rt("art", r.errors.back());
        return r;
    }
    return loadText(text, path);
}

// Treats all .json files below the directory as one batch. They may place each other's symbols
// whatever their order, and a single fault in one file keeps the symbols of all of them out.
LoadResult Library::loadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<Symbol>> parsed;
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": no such directory");
        // An empty batch goes through commit() so that the error is logged and returned like the
        // others.
        return commit({}, std::move(errors));
    }
    std::vector<fs::path> files;
    // Uses the error_code forms, so a directory that cannot be read ends the walk and becomes an
    // entry in the list instead of an exception.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) errors.push_back(dir + ": cannot be listed: " + ec.message());
    // The file system gives no fixed order. Sorting makes messages repeatable and settles which of
    // two files counts as the first to define a name.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string name = f.generic_string();
        std::string text;
        // An unreadable file does not end the loop; the remaining ones are still parsed for their
        // faults.
        if (!readFile(f, text)) errors.push_back(name + ": cannot be read");
        else parseDocument(text, name, parsed, errors);
    }
    return commit(std::move(parsed), std::move(errors));
}

// Faults found while parsing arrive in `errors` and do not skip the checks here, so both kinds are
// reported together. The library is not touched until the list has proved empty.
LoadResult Library::commit(std::vector<std::shared_ptr<Symbol>> parsed, std::vector<std::string> errors) {
    LoadResult r;
    // Points into `parsed`, which owns the symbols during this call.
    std::map<std::string, const Symbol*> staged;
    for (auto& s : parsed) {
        // A loaded symbol is never replaced, so loading the same file twice reports each of its
        // symbols. Within the batch the first definition stays in `staged` and a later one is
        // reported.
        if (auto old = find(s->name))
            errors.push_back(s->file + ": symbol '" + s->name + "' is already defined in " + old->file);
        else if (auto [it, fresh] = staged.emplace(s->name, s.get()); !fresh)
            errors.push_back(s->file + ": symbol '" + s->name + "' is already defined in " + it->second->file);
    }
    // Looks in the batch first and then in the library. The plain pointer stays valid after `s` is
    // gone, because the library keeps its own reference.
    auto lookup = [&](const std::string& n) -> const Symbol* {
        if (auto it = staged.find(n); it != staged.end()) return it->second;
        auto s = find(n);
        return s.get();
    };
    // Every placed name must resolve to a symbol or a linked class.
    for (auto& s : parsed)
        for (auto& l : s->layers)
            for (auto& k : l.keyframes)
                for (size_t i = 0; i < k.placements.size(); ++i) {
                    auto& p = k.placements[i];
                    if (p.symbol.empty() || lookup(p.symbol) || isLinked(p.symbol)) continue;
                    errors.push_back(s->file + ": symbol '" + s->name + "' frame " + std::to_string(k.start) + " layer '" +
                                     l.name + "' placement " + std::to_string(i + 1) + ": field 'symbol': no symbol or class named '" +
                                     p.symbol + "'");
                }
    // A symbol that places itself, directly or through others, would build for ever, and one that
    // nests placed symbols deeper than kMaxNesting would overflow the stack when built. The walk
    // keeps its own stack, so a long chain in the file cannot overflow it either.
    struct Visit {
        const Symbol* symbol;
        std::vector<const Symbol*> placed;  // in name order
        size_t next = 0;
    };
    // A symbol not yet entered has no entry, and operator[] then gives 0.
    std::map<const Symbol*, int> state;   // 1 visiting, 2 done
    std::map<const Symbol*, int> height;  // levels of symbols from this one down, itself included
    std::vector<Visit> stack;
    bool tooDeep = false;
    // Puts a symbol on the walk's stack with the symbols it places. The set drops repeats, so one
    // placed many times is followed once. Names with no symbol behind them, such as linked
    // classes, are left out and add no level.
    auto enter = [&](const Symbol* s) {
        state[s] = 1;
        std::set<std::string> names;
        for (auto& l : s->layers)
            for (auto& k : l.keyframes)
                for (auto& p : k.placements) names.insert(p.symbol);
        Visit v{s, {}};
        for (auto& n : names)
            if (const Symbol* t = lookup(n)) v.placed.push_back(t);
        stack.push_back(std::move(v));
    };
    // Starts from the new symbols only, but follows placements into loaded ones too, because their
    // height counts towards the depth of what places them.
    for (auto& [n, root] : staged) {
        if (state[root]) continue;
        enter(root);
        while (!stack.empty()) {
            Visit& v = stack.back();
            // All placed symbols are done, so their heights are known. If a places b and b places
            // c, then c gets 1, b gets 2 and a gets 3.
            if (v.next == v.placed.size()) {
                int h = 1;
                for (const Symbol* t : v.placed) h = std::max(h, height[t] + 1);
                height[v.symbol] = h;
                // Exactly kMaxNesting levels are still allowed. Only the first symbol beyond that
                // is reported, since everything that places it is too deep as well and would
                // repeat the message.
                if (h > kMaxNesting && !tooDeep) {
                    tooDeep = true;
                    errors.push_back(v.symbol->file + ": symbol '" + v.symbol->name + "' nests placed symbols more than " +
                                     std::to_string(kMaxNesting) + " levels deep");
                }
                state[v.symbol] = 2;
                stack.pop_back();
                continue;
            }
            // `next` moves on before enter() is called, because enter() pushes onto `stack`, which
            // may move its elements and leave `v` dangling.
            const Symbol* t = v.placed[v.next++];
            // State 1 means the symbol is still on the stack, so the walk has come back to it. The
            // path is the stack from that symbol to the top: a placing b and b placing a reads "a
            // -> b -> a".
            if (state[t] == 1) {
                std::string path;
                auto from = std::find_if(stack.begin(), stack.end(), [&](const Visit& e) { return e.symbol->name == t->name; });
                for (auto it = from; it != stack.end(); ++it) path += it->symbol->name + " -> ";
                errors.push_back(t->file + ": symbol '" + t->name + "' places itself (" + path + t->name + ")");
            } else if (state[t] == 0) {
                enter(t);  // `v` is not used after this
            }
        }
    }

    // One fault anywhere refuses the whole batch, so the library never holds a symbol whose
    // placements were left unresolved by the same load. symbolsLoaded keeps its initial value.
    if (!errors.empty()) {
        for (auto& e : errors) log::rt("art", e);
        r.errors = std::move(errors);
        return r;
    }
    for (auto& s : parsed) symbols_[s->name] = s;
    r.symbolsLoaded = static_cast<int>(parsed.size());
    return r;
}

}  // namespace rt::art

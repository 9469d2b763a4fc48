#include "runtime/render/Renderer.h"

#include "runtime/display/CairoPath.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Filters.h"
#include "runtime/text/Layout.h"

namespace rt::render {

namespace {
// Deeper trees than this are not drawn further (guards the stack against runaway nesting).
constexpr int kMaxDepth = 256;
// Nested offscreens (a filtered node inside a filtered node) beyond this are drawn without effects.
constexpr int kMaxOffscreenDepth = 8;
// A cached picture is at most this big, and all of them together at most kCacheBudget pixels.
constexpr long long kCacheMaxPixels = 2048LL * 2048;
constexpr long long kCacheBudget = 24LL * 1024 * 1024;
// Pictures over this share of the output are drawn directly: copying them costs about as much as
// drawing them, and they would hold much memory.
constexpr double kDirectShare = 0.25;
// New pictures made in one draw cover at most this share of the output (the first always may), so
// a screen full of new art is cached over a few frames instead of all in one.
constexpr double kFillShare = 0.5;
// Freed picture surfaces kept for reuse, at most this share of the output (and 1 Mpx at least).
constexpr double kSpareShare = 1.0;
// Cache entries not drawn in this many draws are dropped.
constexpr uint64_t kCacheKeepDraws = 4;
// The stage's bottom layer is kept for outputs up to this many pixels.
constexpr long long kLayerMaxPixels = 3840LL * 2160;
// Units go into the bottom layer once they stayed the same for this many draws in a row, at most
// this share of the output in one draw, and once a new layer surface has been touched over this
// many draws.
constexpr uint32_t kLayerSettleDraws = 2;
constexpr double kLayerGrowShare = 1.0;
constexpr int kLayerPrepareDraws = 4;

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

bool finiteMatrix(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// No pixel can come out with any alpha.
bool invisible(const ColorTransform& ct) { return !(ct.alphaMultiplier > 0) && !(ct.alphaOffset > 0); }

// Only the alpha multiplier differs from identity (drawable with a plain paint alpha).
bool alphaOnly(const ColorTransform& ct) {
    ColorTransform t = ct;
    t.alphaMultiplier = 1;
    return t.isIdentity();
}

ColorTransform alphaTransform(double alpha) {
    ColorTransform t;
    t.alphaMultiplier = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    return t;
}

bool finitePath(const std::vector<PathCommand>& path) {
    for (const auto& c : path)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.x1) || !std::isfinite(c.y1) ||
            !std::isfinite(c.x2) || !std::isfinite(c.y2))
            return false;
    return true;
}

// Whether a cache entry still belongs to the same living object.
bool sameLife(const std::weak_ptr<const void>& kept, const std::weak_ptr<const void>& now) {
    return !kept.owner_before(now) && !now.owner_before(kept) && !kept.expired();
}

// A context on a scratch surface, clipped to w x h and cleared to transparent.
cairo_t* clearedContext(cairo_surface_t* s, int w, int h) {
    cairo_t* c = cairo_create(s);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    return c;
}

void addStops(cairo_pattern_t* pat, const Paint& p, const ColorTransform& ct) {
    for (const auto& s : p.stops) {
        Rgba c = transformColor(s.color, s.alpha * p.alpha, ct);
        double off = std::isfinite(s.offset) ? std::clamp(s.offset, 0.0, 1.0) : 0.0;
        cairo_pattern_add_color_stop_rgba(pat, off, c.r, c.g, c.b, c.a);
    }
}

// Sets the paint as cairo's source (paint coordinates in the current user space).
void setPaint(cairo_t* cr, const Paint& p, const ColorTransform& ct) {
    switch (p.kind) {
        case Paint::Kind::None: cairo_set_source_rgba(cr, 0, 0, 0, 0); return;
        case Paint::Kind::Solid: {
            Rgba c = transformColor(p.color, p.alpha, ct);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            return;
        }
        case Paint::Kind::Linear: {
            cairo_pattern_t* pat = cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1);
            addStops(pat, p, ct);
            cairo_set_source(cr, pat);
            cairo_pattern_destroy(pat);
            return;
        }
        case Paint::Kind::Radial: {
            double r = std::isfinite(p.r) ? std::max(0.0, p.r) : 0.0;
            // The focal point stays inside the circle (outside it the gradient would become a cone).
            double fx = p.x1, fy = p.y1, dx = fx - p.x0, dy = fy - p.y0, d = std::hypot(dx, dy);
            if (!(d <= r * 0.999)) {
                double k = d > 0 && std::isfinite(d) ? r * 0.999 / d : 0;
                fx = p.x0 + dx * k;
                fy = p.y0 + dy * k;
            }
            cairo_pattern_t* pat = cairo_pattern_create_radial(fx, fy, 0, p.x0, p.y0, r);
            addStops(pat, p, ct);
            cairo_set_source(cr, pat);
            cairo_pattern_destroy(pat);
            return;
        }
    }
}

void drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    if (g.empty()) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    for (const auto& item : g.items()) {
        bool fill = item.fill.visible();
        bool stroke = item.stroke.visible() && item.strokeWidth > 0 && std::isfinite(item.strokeWidth);
        if (!fill && !stroke) continue;
        std::vector<PathCommand> path = item.toPath();
        if (!finitePath(path)) continue;  // a shape with a NaN or infinite coordinate is not drawn
        cairo_new_path(cr);
        appendCairoPath(cr, path);
        if (fill) {
            setPaint(cr, item.fill, ct);
            if (stroke) cairo_fill_preserve(cr);
            else cairo_fill(cr);
        }
        if (stroke) {
            cairo_set_line_width(cr, item.strokeWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setPaint(cr, item.stroke, ct);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
}

// Pixels of a bitmap as a cairo surface (read only: cairo only samples it).
cairo_surface_t* bitmapSurface(const BitmapData& bd) {
    if (bd.width() <= 0 || bd.height() <= 0) return nullptr;
    if (bd.stride() != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bd.width())) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bd.data()), CAIRO_FORMAT_ARGB32,
                                                             bd.width(), bd.height(), bd.stride());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

void paintBitmap(cairo_t* cr, const Bitmap& b, const Matrix& m, double alpha, bool asMask) {
    if (!b.bitmapData) return;
    cairo_surface_t* s = bitmapSurface(*b.bitmapData);
    if (!s) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_filter(pat, b.smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, b.bitmapData->width(), b.bitmapData->height());
    cairo_clip(cr);
    if (asMask) {
        cairo_mask(cr, pat);
    } else {
        cairo_set_source(cr, pat);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_reset_clip(cr);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(s);
}

void paintText(cairo_t* cr, const TextField& tf, const Matrix& m) {
    PangoLayout* pl = tf.layout().pango();
    if (!pl) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    cairo_rectangle(cr, 0, 0, tf.boxWidth(), tf.boxHeight());
    cairo_clip(cr);
    cairo_translate(cr, text::kGutter, text::kGutter);
    cairo_move_to(cr, 0, 0);
    // The layout carries its own colours; the source only matters for a mask, where any opaque paint does.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    pango_cairo_show_layout(cr, pl);
    cairo_new_path(cr);
    cairo_reset_clip(cr);
}

// The device-space box of the target's current clip.
Rect deviceClip(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return {x1, y1, x2 - x1, y2 - y1};
}

Rect intersect(const Rect& a, const Rect& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (!(r > l) || !(btm > t)) return {};
    return {l, t, r - l, btm - t};
}

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelBox toPixels(const Rect& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.right()) ||
        !std::isfinite(r.bottom()))
        return {};
    double l = std::floor(r.x), t = std::floor(r.y), rr = std::ceil(r.right()), b = std::ceil(r.bottom());
    if (rr - l > 32767 || b - t > 32767 || std::abs(l) > 1e7 || std::abs(t) > 1e7) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
}

// Digest of a subtree of shapes, containers and text fields; false for anything else, whose pixels
// can change without the tree showing it (bitmaps) or that depends on other nodes (masks).
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    void add(double d) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        add(v);
    }
    void add(const Paint& p) {
        add(static_cast<uint64_t>(p.kind));
        if (p.kind == Paint::Kind::None) return;
        add(static_cast<uint64_t>(p.color));
        add(p.alpha);
        for (double v : {p.x0, p.y0, p.x1, p.y1, p.r}) add(v);
        add(static_cast<uint64_t>(p.stops.size()));
        for (const auto& st : p.stops) {
            add(st.offset);
            add(static_cast<uint64_t>(st.color));
            add(st.alpha);
        }
    }
    void add(const Graphics& g) {
        add(static_cast<uint64_t>(g.items().size()));
        for (const auto& it : g.items()) {
            add(static_cast<uint64_t>(it.kind));
            for (double v : {it.x, it.y, it.width, it.height, it.radius, it.strokeWidth}) add(v);
            for (const auto& pt : it.points) { add(pt.x); add(pt.y); }
            for (const auto& c : it.path) {
                add(static_cast<uint64_t>(c.op));
                for (double v : {c.x1, c.y1, c.x2, c.y2, c.x, c.y}) add(v);
            }
            add(it.fill);
            add(it.stroke);
        }
    }
    void add(const ColorTransform& ct) {
        for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                         ct.greenOffset, ct.blueOffset, ct.alphaOffset})
            add(v);
    }
    void add(const std::string& s) {
        add(static_cast<uint64_t>(s.size()));
        for (unsigned char ch : s) add(static_cast<uint64_t>(ch));
    }
    template <class T>
    void add(const std::optional<T>& v) {
        add(static_cast<uint64_t>(v.has_value()));
        if (v) add(*v);
    }
    void add(bool b) { add(static_cast<uint64_t>(b)); }
    void add(uint32_t v) { add(static_cast<uint64_t>(v)); }
    void add(const TextFormat& f) {
        add(f.font);
        add(f.size);
        add(f.color);
        add(f.bold);
        add(f.italic);
        add(f.underline);
        add(f.align);
        add(f.url);
        add(f.leading);
        add(f.letterSpacing);
    }
    void add(const TextKey& k) {
        add(reinterpret_cast<uint64_t>(k.layout));
        for (const std::string* s : {&k.text, &k.html, &k.autoSize, &k.language}) add(*s);
        add(static_cast<uint64_t>(k.runs.size()));
        for (const auto& r : k.runs) {
            add(static_cast<uint64_t>(static_cast<uint32_t>(r.first.first)) << 32 | static_cast<uint32_t>(r.first.second));
            add(r.second);
        }
        add(k.format);
        add(k.boxW);
        add(k.boxH);
        add(static_cast<uint64_t>(k.multiline * 4 + k.wordWrap * 2 + k.embedFonts));
    }
    void add(const Filter& f) {
        add(static_cast<uint64_t>(f.kind));
        add(static_cast<uint64_t>(f.color));
        for (double v : {f.alpha, f.blurX, f.blurY, f.strength, f.distance, f.angle}) add(v);
        add(static_cast<uint64_t>(f.quality) * 8 + f.inner * 4 + f.knockout * 2 + f.hideObject);
    }
};

bool digestSubtree(const Node& n, Digest& d, bool isRoot, int depth) {
    if (depth > 64) return false;
    if (!isRoot && (n.mask || !n.filters.empty())) return false;  // nested effects: not cached
    d.add(static_cast<uint64_t>(n.visible()));
    if (!n.visible()) return true;
    d.add(n.colorTransform);
    for (const auto& f : n.filters) d.add(f);
    if (!isRoot) {
        Matrix m = n.localMatrix();
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, n.alpha()}) d.add(v);
    }
    if (auto* c = dynamic_cast<const Container*>(&n)) {
        d.add(c->graphics);
        d.add(static_cast<uint64_t>(c->children().size()));
        for (const auto& ch : c->children())
            if (!ch || !digestSubtree(*ch, d, false, depth + 1)) return false;
        return true;
    }
    if (auto* s = dynamic_cast<const Shape*>(&n)) {
        d.add(s->graphics);
        return true;
    }
    if (auto* tf = dynamic_cast<const TextField*>(&n)) {
        if (!tf->layout().pango()) return false;
        d.add(TextKey::of(*tf));
        return true;
    }
    return false;
}

// Square solid rectangles without outline on an unrotated matrix: cairo fills them faster than a copy.
bool cheapToDraw(const Graphics& g, const Matrix& m) {
    if (m.b != 0 || m.c != 0) return false;
    for (const auto& it : g.items())
        if (it.kind != ShapeItem::Kind::Rect || it.radius > 0 || it.fill.kind != Paint::Kind::Solid ||
            (it.stroke.visible() && it.strokeWidth > 0))
            return false;
    return true;
}

void collectMasks(const Node& n, std::unordered_set<const Node*>& out, int depth) {
    if (depth > kMaxDepth) return;
    if (n.mask) out.insert(n.mask.get());
    if (auto* c = dynamic_cast<const Container*>(&n))
        for (const auto& ch : c->children()) collectMasks(*ch, out, depth + 1);
}

// True when `n` or a node below it masks another node (and so is not drawn where it stands).
bool holdsMask(const Node& n, const std::unordered_set<const Node*>& masks, int depth) {
    if (depth > kMaxDepth || masks.count(&n)) return true;
    if (auto* c = dynamic_cast<const Container*>(&n))
        for (const auto& ch : c->children())
            if (ch && holdsMask(*ch, masks, depth + 1)) return true;
    return false;
}

// One step of the stage's draw order that the bottom layer can hold: a whole node (its subtree
// digested: a shape, a text field, an invisible node, a filtered vector subtree), or the entry
// into a container that draws in place (its own graphics; its children follow as further units,
// one level deeper).
struct LayerUnit {
    uint64_t digest;  // what it draws, and where it stands in the order
    const Node* node;
    size_t index;     // in its parent's children
    size_t level;     // containers entered above it (0: a child of the stage)
    bool enter;
};

// Appends the units of c's children in draw order; false at the first node the layer cannot hold
// (a bitmap, a mask, something masked or filtered that cannot be digested), where the run ends.
bool layerUnits(const Container& c, const std::unordered_set<const Node*>& masks, std::vector<LayerUnit>& out,
                size_t level, int depth) {
    const auto& kids = c.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        const Node* ch = kids[i].get();
        if (!ch || masks.count(ch)) return false;
        auto* cc = dynamic_cast<const Container*>(ch);
        Digest d;
        d.add(static_cast<uint64_t>(level));
        if (cc && ch->visible() && !ch->mask && ch->filters.empty() && depth < 32) {
            d.add(static_cast<uint64_t>(0xE7E7E7));
            Matrix m = ch->localMatrix();
            for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, ch->alpha()}) d.add(v);
            d.add(ch->colorTransform);
            d.add(cc->graphics);
            out.push_back({d.h, ch, i, level, true});
            if (!layerUnits(*cc, masks, out, level + 1, depth + 1)) return false;
            continue;
        }
        if (holdsMask(*ch, masks, 0) || !digestSubtree(*ch, d, false, depth)) return false;
        out.push_back({d.h, ch, i, level, false});
    }
    return true;
}

// Every pixel the paint covers comes out opaque (a gradient extends its end colours beyond its ends).
bool opaquePaint(const Paint& p) {
    if (p.kind == Paint::Kind::None || !(p.alpha >= 1)) return false;
    if (p.kind == Paint::Kind::Solid) return true;
    // A degenerate gradient (no stops, no length, no radius) may draw nothing.
    if (p.stops.empty()) return false;
    for (double v : {p.x0, p.y0, p.x1, p.y1, p.r})
        if (!std::isfinite(v)) return false;
    if (p.kind == Paint::Kind::Linear && p.x0 == p.x1 && p.y0 == p.y1) return false;
    if (p.kind == Paint::Kind::Radial && !(p.r > 0)) return false;
    for (const auto& st : p.stops)
        if (!(st.alpha >= 1)) return false;
    return true;
}

// Keeps opaque pixels opaque (alpha multiplied by at least 1, nothing taken off).
bool keepsOpaque(const Node& n) {
    return n.alpha() >= 1 && n.colorTransform.alphaMultiplier >= 1 && n.colorTransform.alphaOffset >= 0 &&
           n.filters.empty() && !n.mask;
}

// True when the first thing the stage draws is an opaque rectangle over the whole w x h output, so
// clearing the output first changes no pixel.
bool coveredByFirstShape(const Stage& stage, const Matrix& fit, int w, int h,
                         const std::unordered_set<const Node*>& masks) {
    const Node* n = &stage;
    Matrix m = fit;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        if (!n->visible() || !keepsOpaque(*n) || (depth > 0 && masks.count(n))) return false;
        const Graphics* g = nullptr;
        const Container* c = dynamic_cast<const Container*>(n);
        if (c) g = c->graphics.empty() ? nullptr : &c->graphics;
        else if (auto* s = dynamic_cast<const Shape*>(n)) g = &s->graphics;
        else return false;
        if (g) {
            const ShapeItem& it = g->items().front();
            if (it.kind != ShapeItem::Kind::Rect || it.radius > 0 || !opaquePaint(it.fill) || m.b != 0 || m.c != 0 ||
                !finiteMatrix(m))
                return false;
            Rect r = m.apply(Rect{it.x, it.y, it.width, it.height});
            return r.x <= 0 && r.y <= 0 && r.right() >= w && r.bottom() >= h;
        }
        if (c->children().empty() || !c->children().front()) return false;
        n = c->children().front().get();
        m = m * n->localMatrix();
    }
    return false;
}

// Clears the whole target to an opaque colour (0xRRGGBB).
void clearTo(cairo_t* cr, uint32_t bg) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// True when a device box lies wholly outside the target's drawable area, so nothing of it can
// show. A box that is not finite is taken to show.
bool outsideTarget(cairo_t* cr, const Rect& dev) {
    if (!std::isfinite(dev.x) || !std::isfinite(dev.y) || !std::isfinite(dev.right()) || !std::isfinite(dev.bottom()))
        return false;
    Rect c = deviceClip(cr);
    return !(dev.right() > c.x && dev.x < c.right() && dev.bottom() > c.y && dev.y < c.bottom());
}
}  // namespace

struct Renderer::Ctx {
    Matrix stageToDevice;
    double scaleX = 1, scaleY = 1;  // stage pixels to device pixels, for filter sizes
    std::unordered_set<const Node*> masks;
    int depth = 0;
    int offDepth = 0;
};

TextKey TextKey::of(const TextField& tf) {
    TextKey key;
    key.layout = &tf.layout();
    key.text = tf.text();
    key.html = tf.htmlText();
    key.autoSize = tf.autoSize;
    key.language = tf.language;
    for (const auto& r : tf.runs()) key.runs.push_back({{r.begin, r.end}, r.format});
    key.format = tf.defaultTextFormat();
    key.boxW = tf.boxWidth();
    key.boxH = tf.boxHeight();
    key.multiline = tf.multiline;
    key.wordWrap = tf.wordWrap;
    key.embedFonts = tf.embedFonts;
    return key;
}

Matrix exactFit(int outputWidth, int outputHeight) {
    return Matrix::scale(outputWidth / Stage::kDesignWidth, outputHeight / Stage::kDesignHeight);
}

uint32_t stageBackground(const Stage& stage) { return stage.backgroundColor & 0xFFFFFFu; }

Renderer& defaultRenderer() {
    static Renderer r;
    return r;
}

Renderer::~Renderer() {
    for (auto* s : scratch_)
        if (s) cairo_surface_destroy(s);
    for (auto* s : spare_) cairo_surface_destroy(s);
}

cairo_surface_t* Renderer::scratch(int index, int w, int h, bool alphaOnlySurface) {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= scratch_.size()) scratch_.resize(static_cast<size_t>(index) + 1, nullptr);
    cairo_surface_t*& s = scratch_[static_cast<size_t>(index)];
    cairo_format_t fmt = alphaOnlySurface ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    if (s && cairo_image_surface_get_format(s) == fmt && cairo_image_surface_get_width(s) >= w &&
        cairo_image_surface_get_height(s) >= h)
        return s;
    int nw = w, nh = h;
    if (s) {
        // Grow to cover both the old and the new need, in steps of 64 pixels to avoid churn.
        nw = std::max(nw, cairo_image_surface_get_width(s));
        nh = std::max(nh, cairo_image_surface_get_height(s));
        cairo_surface_destroy(s);
    }
    nw = std::min(32767, (nw + 63) / 64 * 64);
    nh = std::min(32767, (nh + 63) / 64 * 64);
    s = cairo_image_surface_create(fmt, nw, nh);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        s = nullptr;
    }
    return s;
}

void Renderer::drawStage(cairo_t* cr, const Stage& stage, int outputWidth, int outputHeight) {
    const bool kept = targetKept_;
    targetKept_ = false;
    const void* target = lastTarget_;
    lastTarget_ = nullptr;  // set again by a layered draw
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    targetKept_ = kept && target == cairo_image_surface_get_data(cairo_get_target(cr));
    uint32_t bg = stageBackground(stage);
    Matrix fit = exactFit(outputWidth, outputHeight);
    std::unordered_set<const Node*> masks;
    collectMasks(stage, masks, 0);
    findHidden(cr, stage, fit, masks);
    const bool layered = drawStageLayered(cr, stage, outputWidth, outputHeight, bg, masks);
    targetKept_ = false;
    if (!layered) {
        if (!coveredByFirstShape(stage, fit, outputWidth, outputHeight, masks)) clearTo(cr, bg);
        draw(cr, stage, fit);
    }
    culling_ = false;
}

void Renderer::findHidden(cairo_t* cr, const Stage& stage, const Matrix& fit, const std::unordered_set<const Node*>& masks) {
    // Found also when culling is off, so that the bottom layer grows the same way.
    culling_ = cacheOn_ && cullingOn_;
    if (!cacheOn_) return occlusion_.clear();
    PixelBox clip = toPixels(deviceClip(cr));
    occlusion_.find(stage, fit, {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, masks);
}

// Hidden parts are left out only where they would go straight onto the output.
bool Renderer::hiddenNow(const Ctx& cx) const { return culling_ && cx.offDepth == 0 && !recording_; }

Renderer::Layer::~Layer() {
    if (surface) cairo_surface_destroy(surface);
}

bool Renderer::layerReady(int w, int h) {
    if (layer_.surface && (cairo_image_surface_get_width(layer_.surface) != w ||
                           cairo_image_surface_get_height(layer_.surface) != h))
        dropLayer(true);
    if (!layer_.surface) {
        layer_.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(layer_.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(layer_.surface);
            layer_.surface = nullptr;
            return false;
        }
        layer_.preparedRows = 0;
    }
    if (layer_.preparedRows >= h) return true;
    // Fresh memory costs a page fault per page on first touch: a quarter of it per draw.
    const int band = std::max(1, (h + kLayerPrepareDraws - 1) / kLayerPrepareDraws);
    const int stride = cairo_image_surface_get_stride(layer_.surface);
    uint8_t* d = cairo_image_surface_get_data(layer_.surface);
    const int end = std::min(h, layer_.preparedRows + band);
    std::memset(d + static_cast<size_t>(layer_.preparedRows) * stride, 0,
                static_cast<size_t>(end - layer_.preparedRows) * stride);
    layer_.preparedRows = end;
    return end >= h;
}

void Renderer::dropLayer(bool release) {
    if (release && layer_.surface) {
        cairo_surface_destroy(layer_.surface);
        layer_.surface = nullptr;
    }
    layer_.valid = false;
    layer_.units.clear();
    layer_.kept.clear();
}

// The background and the leading units of the draw order that stayed the same are one picture,
// copied in a single pass; everything above it is drawn as usual. Pixels come out as drawing it
// all would: the picture holds exactly what drawing those units first leaves on the output.
Rect Renderer::reach(const Ctx& cx, const Node& n, const Matrix& parentM, int depth) const {
    if (!n.visible() || depth >= kMaxDepth) return {};
    Matrix m = parentM * n.localMatrix();
    if (!finiteMatrix(m)) return {};
    Rect r;
    auto add = [&r](const Rect& b) {
        if (!b.isEmpty()) r = r.isEmpty() ? b : r.united(b);
    };
    if (auto* c = dynamic_cast<const Container*>(&n)) {
        if (!c->graphics.empty()) add(m.apply(c->graphics.bounds()));
        for (const auto& ch : c->children())
            if (ch) add(reach(cx, *ch, m, depth + 1));
    } else {
        add(m.apply(n.contentBounds()));
    }
    if (r.isEmpty()) return r;
    double padX = 1, padY = 1;  // smoothing reaches into the next pixel
    for (const auto& f : n.filters) {
        Padding p = filterPadding(f, cx.scaleX, cx.scaleY);
        padX += p.x;
        padY += p.y;
    }
    return {r.x - padX, r.y - padY, r.width + 2 * padX, r.height + 2 * padY};
}

bool Renderer::drawStageLayered(cairo_t* cr, const Stage& stage, int w, int h, uint32_t background,
                                const std::unordered_set<const Node*>& masks) {
    Matrix fit = exactFit(w, h);
    bool plainStage = stage.visible() && stage.alpha() >= 1 && stage.colorTransform.isIdentity() &&
                      stage.filters.empty() && !stage.mask;
    // Only a target whose drawable area is exactly the output: the layer covers all of it.
    Rect clip = deviceClip(cr);
    if (!cacheOn_ || !plainStage || w <= 0 || h <= 0 || static_cast<long long>(w) * h > kLayerMaxPixels ||
        !finiteMatrix(fit) || !fit.invertible() || clip.x != 0 || clip.y != 0 || clip.width != w ||
        clip.height != h) {
        dropLayer(!cacheOn_);
        lastUnits_.clear();
        unitAge_.clear();
        return false;
    }
    Digest hd;
    hd.add(static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    hd.add(static_cast<uint64_t>(background));
    for (double v : {fit.a, fit.b, fit.c, fit.d, fit.tx, fit.ty}) hd.add(v);
    hd.add(stage.graphics);
    std::vector<LayerUnit> units;
    layerUnits(stage, masks, units, 0, 1);

    // How many draws in a row each leading unit has stayed the same; the settled ones may go in.
    std::vector<uint32_t> age(units.size(), 0);
    size_t settled = 0;
    if (hd.h == lastHead_)
        for (size_t i = 0; i < units.size() && i < lastUnits_.size() && units[i].digest == lastUnits_[i]; ++i)
            age[i] = (i < unitAge_.size() ? unitAge_[i] : 0) + 1;
    while (settled < units.size() && age[settled] >= kLayerSettleDraws) ++settled;
    lastHead_ = hd.h;
    lastUnits_.resize(units.size());
    for (size_t i = 0; i < units.size(); ++i) lastUnits_[i] = units[i].digest;
    unitAge_ = std::move(age);

    bool layerOk = layer_.valid && layer_.head == hd.h && layer_.units.size() <= units.size() &&
                   std::equal(layer_.units.begin(), layer_.units.end(), lastUnits_.begin()) &&
                   cairo_image_surface_get_width(layer_.surface) == w && cairo_image_surface_get_height(layer_.surface) == h;
    if (!layerOk) dropLayer();
    if (!layer_.valid && (settled == 0 || !layerReady(w, h))) return false;
    const size_t from = layer_.valid ? layer_.units.size() : 0;  // units already in the picture
    // The layer takes settled units up to about kLayerGrowShare of the output per draw (at least
    // one), so that forming it never costs much more than a plain draw.
    size_t count = from;
    for (double used = 0; count < settled; ++count) {
        const LayerUnit& u = units[count];
        // Nor what is hidden now: it goes in once it shows (its pictures are made as it does).
        if ((occlusion_.hidden(*u.node) ||
                         (u.enter && occlusion_.hidden(static_cast<const Container*>(u.node)->graphics))))
            break;
        Rect b = u.enter ? static_cast<const Container*>(u.node)->graphics.bounds() : u.node->contentBounds();
        b = intersect(fit.apply(u.node->concatenatedMatrix().apply(b)), Rect{0, 0, double(w), double(h)});
        const double area = b.width * b.height;
        if (count > from && used + area > kLayerGrowShare * w * h) break;
        used += area;
    }

    stats_ = {};
    outputPixels_ = static_cast<long long>(w) * h;
    filledPixels_ = 0;
    Ctx cx;
    cx.stageToDevice = fit;
    cx.scaleX = std::hypot(fit.a, fit.b);
    cx.scaleY = std::hypot(fit.c, fit.d);
    cx.masks = masks;
    ++drawCount_;
    ColorTransform ct = ColorTransform{}.concat(alphaTransform(stage.alpha())).concat(stage.colorTransform);

    // Follows the units [0, to) and draws those from `first` on into `target` (none: only follows).
    // Afterwards `levels` holds the containers the run ends inside, with what of each is still to draw.
    struct Level {
        const Container* c;
        Matrix m;
        ColorTransform ct;
        size_t next;  // its first child not in the layer
        bool hidden;  // draws nothing (zero scale or no alpha)
    };
    std::vector<Level> levels;
    auto walk = [&](cairo_t* target, size_t first, size_t to) {
        levels.assign(1, Level{&stage, fit, ct, 0, false});
        for (size_t i = 0; i < to; ++i) {
            const LayerUnit& u = units[i];
            levels.resize(u.level + 1);  // containers whose children are all done are left
            const Level lv = levels.back();
            levels.back().next = u.index + 1;
            cx.depth = static_cast<int>(levels.size());
            if (u.enter) {
                Matrix m = lv.m * u.node->localMatrix();
                ColorTransform outer = lv.ct.concat(alphaTransform(u.node->alpha()));
                ColorTransform inner = outer.concat(u.node->colorTransform);
                bool hidden = lv.hidden || !m.invertible() || !finiteMatrix(m) || invisible(outer) || invisible(inner);
                auto* c = static_cast<const Container*>(u.node);
                levels.push_back({c, m, inner, 0, hidden});
                if (target && i >= first && !hidden) {
                    ++stats_.nodesDrawn;
                    drawGraphicsCached(target, *c, c->graphics, m, inner);
                }
            } else if (target && i >= first && !lv.hidden) {
                drawNode(cx, target, *u.node, lv.m, lv.ct, false, nullptr);
            }
        }
    };

    if (count > from) {
        cairo_t* lc = cairo_create(layer_.surface);
        recording_ = &layer_.kept;
        if (from == 0) {
            if (!coveredByFirstShape(stage, fit, w, h, cx.masks)) clearTo(lc, background);
            cairo_set_operator(lc, CAIRO_OPERATOR_OVER);
            cx.depth = 1;
            drawGraphicsCached(lc, stage, stage.graphics, fit, ct);
        }
        walk(lc, from, count);  // what settled since goes over what the picture holds
        recording_ = nullptr;
        cairo_destroy(lc);
        cairo_surface_flush(layer_.surface);
        layer_.head = hd.h;
        layer_.valid = true;
        ++layerSerial_;
        layer_.units.assign(lastUnits_.begin(), lastUnits_.begin() + static_cast<std::ptrdiff_t>(count));
    } else {
        walk(nullptr, 0, count);
        ++stats_.cacheHits;
    }
    // What the picture holds stays cached, so that a change inside it costs copies, not drawing.
    auto touch = [this](auto& map, const auto* key) {
        if (auto it = map.find(key); it != map.end()) it->second.lastUsed = drawCount_;
    };
    for (const auto& [kind, key] : layer_.kept) {
        if (kind == 0) touch(cache_, static_cast<const Graphics*>(key));
        else if (kind == 1) touch(textCache_, static_cast<const Node*>(key));
        else touch(filterCache_, static_cast<const Node*>(key));
    }
    ++stats_.nodesDrawn;
    stats_.layerNodes = static_cast<int>(layer_.units.size());
    // Where what is drawn over the layer may paint, and where it did in the last draw: in a target
    // that kept the last draw's pixels over the same layer, the rest already shows what this draw
    // would, so the layer is copied into those boxes only.
    std::vector<PixelBox> top;
    for (const Level& lv : levels) {
        if (lv.hidden) continue;
        const auto& kids = lv.c->children();
        for (size_t i = lv.next; i < kids.size(); ++i) {
            if (!kids[i]) continue;
            PixelBox b = toPixels(intersect(reach(cx, *kids[i], lv.m, 0), Rect{0, 0, double(w), double(h)}));
            if (b.w > 0 && b.h > 0) top.push_back(b);
        }
    }
    void* target = cairo_image_surface_get_data(cairo_get_target(cr));
    const bool partly = targetKept_ && target && lastW_ == w && lastH_ == h && lastSerial_ == layerSerial_;
    std::vector<PixelBox> damage = top;
    if (partly)
        for (const auto& b : lastTopBoxes_) damage.push_back({b[0], b[1], b[2], b[3]});
    else damage.assign(1, PixelBox{0, 0, w, h});
    lastTarget_ = target;
    lastW_ = w;
    lastH_ = h;
    lastSerial_ = layerSerial_;
    lastTopBoxes_.clear();
    for (const PixelBox& b : top) lastTopBoxes_.push_back({b.x, b.y, b.w, b.h});
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (damage.empty()) {
        cairo_restore(cr);
        sweepCache();
        return true;
    }
    // Only the layer's copy is limited to those boxes: what goes over it is drawn as always (a clip
    // would take other paths through cairo, whose roundings differ), and it stays inside them.
    cairo_save(cr);
    if (partly) {
        for (const PixelBox& b : damage) cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_clip(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, layer_.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The rest, innermost container first, then outwards: the draw order of the whole tree.
    for (size_t l = levels.size(); l-- > 0;) {
        const Level& lv = levels[l];
        if (lv.hidden) continue;
        cx.depth = static_cast<int>(l) + 1;
        const auto& kids = lv.c->children();
        for (size_t i = lv.next; i < kids.size(); ++i)
            if (kids[i]) drawNode(cx, cr, *kids[i], lv.m, lv.ct, false, nullptr);
    }
    cairo_restore(cr);
    sweepCache();
    return true;
}

void Renderer::draw(cairo_t* cr, const Node& root, const Matrix& rootToDevice) {
    stats_ = {};
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !finiteMatrix(rootToDevice)) return;
    {
        Rect target = deviceClip(cr);
        outputPixels_ = static_cast<long long>(std::max(0.0, target.width) * std::max(0.0, target.height));
        filledPixels_ = 0;
    }
    Ctx cx;
    if (dynamic_cast<const Stage*>(&root)) {
        cx.stageToDevice = rootToDevice;
    } else {
        // Stage space reaches the device through the root's own place in the tree.
        Matrix toStage = root.concatenatedMatrix();
        cx.stageToDevice = toStage.invertible() ? rootToDevice * toStage.inverted() : rootToDevice;
    }
    cx.scaleX = std::hypot(cx.stageToDevice.a, cx.stageToDevice.b);
    cx.scaleY = std::hypot(cx.stageToDevice.c, cx.stageToDevice.d);
    collectMasks(root, cx.masks, 0);
    ++drawCount_;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawNode(cx, cr, root, rootToDevice, ColorTransform{}, true, &rootToDevice);
    cairo_restore(cr);
    sweepCache();
}

// ---- shape cache ----

Renderer::CacheEntry::~CacheEntry() {
    if (surface) cairo_surface_destroy(surface);
}

void Renderer::reset() {
    bool on = cacheOn_;
    setShapeCache(false);
    cacheOn_ = on;
    drawCount_ = 0;
    lastHead_ = 0;
}

void Renderer::setShapeCache(bool on) {
    cacheOn_ = on;
    if (!on) {
        cache_.clear();
        filterCache_.clear();
        textCache_.clear();
        dropLayer(true);
        lastUnits_.clear();
        unitAge_.clear();
        cachedPixels_ = 0;
        for (auto* sp : spare_) cairo_surface_destroy(sp);
        spare_.clear();
        sparePixels_ = 0;
    }
}

namespace {
long long areaOf(cairo_surface_t* s) {
    return static_cast<long long>(cairo_image_surface_get_width(s)) * cairo_image_surface_get_height(s);
}
}  // namespace

cairo_surface_t* Renderer::newPicture(int w, int h) {
    // The smallest freed surface that holds w x h without wasting more than about as much again.
    const long long need = static_cast<long long>(w) * h;
    size_t best = spare_.size();
    for (size_t i = 0; i < spare_.size(); ++i) {
        cairo_surface_t* sp = spare_[i];
        if (cairo_image_surface_get_width(sp) < w || cairo_image_surface_get_height(sp) < h) continue;
        if (areaOf(sp) > 2 * need + 4096) continue;
        if (best == spare_.size() || areaOf(sp) < areaOf(spare_[best])) best = i;
    }
    if (best < spare_.size()) {
        cairo_surface_t* sp = spare_[best];
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(best));
        sparePixels_ -= areaOf(sp);
        cairo_surface_flush(sp);
        uint8_t* d = cairo_image_surface_get_data(sp);
        const int stride = cairo_image_surface_get_stride(sp);
        for (int y = 0; y < h; ++y) std::memset(d + static_cast<size_t>(y) * stride, 0, static_cast<size_t>(w) * 4);
        cairo_surface_mark_dirty(sp);
        return sp;
    }
    cairo_surface_t* sf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(sf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sf);
        return nullptr;
    }
    return sf;
}

void Renderer::freePicture(cairo_surface_t* sf) {
    if (!sf) return;
    const long long keep = std::max(1LL << 20, static_cast<long long>(static_cast<double>(outputPixels_) * kSpareShare));
    if (sparePixels_ + areaOf(sf) <= keep) {
        spare_.push_back(sf);
        sparePixels_ += areaOf(sf);
    } else {
        cairo_surface_destroy(sf);
    }
}

void Renderer::dropPicture(CacheEntry& e) {
    if (!e.surface && !e.pending) return;
    freePicture(e.surface);
    e.surface = nullptr;
    e.pending = false;
    cachedPixels_ -= static_cast<long long>(e.w) * e.h;
}

bool Renderer::makePicture(CacheEntry& e, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* sf = newPicture(e.w, e.h);
    if (!sf) {
        if (e.pending) dropPicture(e);
        return false;
    }
    cairo_t* c2 = cairo_create(sf);
    draw(c2);
    cairo_destroy(c2);
    e.surface = sf;
    e.pending = false;
    analyze(e);
    return true;
}

bool Renderer::pictureReady(CacheEntry& e, int x, int y, int w, int h, const std::function<void(cairo_t*)>& draw) {
    e.ox = x;
    e.oy = y;
    if (ghost_) {
        // Hidden: taken into account now, made when it is first painted (with the same pixels).
        account(e, w, h);
        e.pending = true;
        return false;
    }
    e.w = w;
    e.h = h;
    if (!makePicture(e, draw)) return false;
    account(e, w, h);
    return true;
}

bool Renderer::mayFill(double w, double h) const {
    const double area = w * h, out = static_cast<double>(outputPixels_);
    if (!(area > 0) || area > static_cast<double>(kCacheMaxPixels) || w > 8192 || h > 8192) return false;
    if (out > 0 && area > out * kDirectShare) return false;
    if (static_cast<double>(cachedPixels_) + area > static_cast<double>(kCacheBudget)) return false;
    return filledPixels_ == 0 || static_cast<double>(filledPixels_) + area <= out * kFillShare;
}

// Records a picture just drawn into e.surface: its size, the part of it that holds colour and
// whether that part is wholly opaque.
void Renderer::account(CacheEntry& e, int w, int h) {
    e.w = w;
    e.h = h;
    cachedPixels_ += static_cast<long long>(w) * h;
    filledPixels_ += static_cast<long long>(w) * h;
}

void Renderer::analyze(CacheEntry& e) {
    cairo_surface_flush(e.surface);
    const int w = e.w, h = e.h;
    const uint8_t* d = cairo_image_surface_get_data(e.surface);
    const int stride = cairo_image_surface_get_stride(e.surface);
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride); };
    int l = w, r = -1, t = h, b = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* p = row(y);
        int x0 = 0;
        while (x0 < w && !(p[x0] >> 24)) ++x0;
        if (x0 == w) continue;
        int x1 = w - 1;
        while (!(p[x1] >> 24)) --x1;
        l = std::min(l, x0);
        r = std::max(r, x1);
        t = std::min(t, y);
        b = y;
    }
    e.opaque = false;
    if (r < 0) {
        e.partX = e.partY = e.partW = e.partH = 0;
        return;
    }
    e.partX = l;
    e.partY = t;
    e.partW = r - l + 1;
    e.partH = b - t + 1;
    bool opaque = true;
    for (int y = t; y <= b && opaque; ++y) {
        const uint32_t* p = row(y);
        for (int x = l; x <= r; ++x)
            if ((p[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    e.opaque = opaque;
}

// Copies a picture's coloured part onto the target, the picture's top-left at device pixel (x, y).
void Renderer::paintEntry(cairo_t* cr, const CacheEntry& e, double x, double y) const {
    if (ghost_ || e.partW <= 0 || e.partH <= 0) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Opaque pixels over anything are themselves: a plain copy does the same without blending.
    if (e.opaque) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, e.surface, x, y);
    cairo_rectangle(cr, x + e.partX, y + e.partY, e.partW, e.partH);
    cairo_fill(cr);
    cairo_restore(cr);
}

size_t Renderer::cachedShapes() const {
    size_t n = 0;
    auto count = [&n](const auto& map) {
        for (const auto& [key, e] : map) n += e.surface != nullptr;
    };
    count(cache_);
    count(filterCache_);
    count(textCache_);
    return n;
}

void Renderer::sweepCache() {
    auto sweep = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.owner.expired() || it->second.lastUsed + kCacheKeepDraws < drawCount_) {
                dropPicture(it->second);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(cache_);
    sweep(filterCache_);
    sweep(textCache_);
}

void Renderer::drawGraphicsCached(cairo_t* cr, const Node& owner, const Graphics& g, const Matrix& m,
                                  const ColorTransform& ct) {
    if (g.empty()) return;
    const Rect bounds = g.bounds();
    if (outsideTarget(cr, m.apply(bounds))) return;  // off the output: neither drawn nor cached
    // Drawn onto the target directly (not when it is hidden there).
    auto direct = [&] {
        if (!ghost_) drawGraphics(cr, g, m, ct);
    };
    if (!cacheOn_ || cheapToDraw(g, m)) return direct();
    // The whole-pixel part of the translation moves a cached picture; the rest is drawn into it.
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    if (std::abs(ix) > 1e6 || std::abs(iy) > 1e6) return direct();
    Matrix linear = m;
    linear.tx -= ix;
    linear.ty -= iy;

    CacheEntry& e = cache_[&g];
    e.lastUsed = drawCount_;
    keep(0, &g);
    auto token = owner.lifeToken();
    bool sameOwner = sameLife(e.owner, token);
    bool same = sameOwner && sameMatrix(e.linear, linear) && e.ct == ct && e.graphics == g;
    if (!same) {
        dropPicture(e);
        e.owner = token;
        if (!(e.graphics == g)) e.graphics = g;
        e.linear = linear;
        e.ct = ct;
        return direct();
    }
    auto draw = [&](cairo_t* c2) { drawGraphics(c2, g, Matrix::translate(-e.ox, -e.oy) * linear, ct); };
    if (!e.surface && !e.pending) {
        // Cached at the second unchanged draw, so content that changes every frame is drawn directly.
        Rect b = linear.apply(bounds);
        if (b.isEmpty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.right()) ||
            !std::isfinite(b.bottom()))
            return direct();
        // One pixel round the box for antialiased edges.
        double l = std::floor(b.x) - 1, t = std::floor(b.y) - 1;
        double w = std::ceil(b.right()) + 1 - l, h = std::ceil(b.bottom()) + 1 - t;
        // Too big, or this draw has made enough new pictures: drawn directly (and tried again next time).
        if (std::abs(l) > 1e7 || std::abs(t) > 1e7 || !mayFill(w, h)) return direct();
        if (!pictureReady(e, static_cast<int>(l), static_cast<int>(t), static_cast<int>(w), static_cast<int>(h), draw))
            return direct();
    } else if (e.pending) {
        if (ghost_) return;
        if (!makePicture(e, draw)) return direct();
    } else {
        ++stats_.cacheHits;
    }
    paintEntry(cr, e, ix + e.ox, iy + e.oy);
}

void Renderer::drawNode(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const ColorTransform& parentCt,
                        bool isRoot, const Matrix* rootM) {
    if (!n.visible() || cx.depth >= kMaxDepth) return;
    // A node that masks another is drawn only as that mask (the root is drawn when asked for).
    if (!isRoot && cx.masks.count(&n)) return;
    // A hidden subtree goes through the caches as if drawn, so that they hold what they would
    // (and later draws come out the same), but paints nothing.
    const bool wasGhost = ghost_;
    if (!ghost_ && hiddenNow(cx) && occlusion_.hidden(n)) {
        ++stats_.hidden;
        ghost_ = true;
    }
    drawVisible(cx, cr, n, parentM, parentCt, isRoot, rootM);
    ghost_ = wasGhost;
}

void Renderer::drawVisible(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const ColorTransform& parentCt,
                           bool isRoot, const Matrix* rootM) {
    Matrix m = isRoot ? *rootM : parentM * n.localMatrix();
    if (!m.invertible() || !finiteMatrix(m)) return;  // zero scale: nothing to see
    ColorTransform outer = parentCt.concat(alphaTransform(n.alpha()));
    if (invisible(outer)) return;
    ++cx.depth;
    if ((!n.filters.empty() || n.mask) && cx.offDepth < kMaxOffscreenDepth) {
        drawOffscreen(cx, cr, n, parentM, m, outer);
    } else {
        ColorTransform ct = outer.concat(n.colorTransform);
        if (!invisible(ct)) drawContent(cx, cr, n, m, ct);
    }
    --cx.depth;
}

void Renderer::drawContent(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& m, const ColorTransform& ct) {
    ++stats_.nodesDrawn;
    if (auto* c = dynamic_cast<const Container*>(&n)) {
        const bool wasGhost = ghost_;
        if (!ghost_ && hiddenNow(cx) && occlusion_.hidden(c->graphics)) {
            ++stats_.hidden;
            ghost_ = true;
        }
        drawGraphicsCached(cr, n, c->graphics, m, ct);
        ghost_ = wasGhost;
        for (const auto& ch : c->children())
            if (ch) drawNode(cx, cr, *ch, m, ct, false, nullptr);
        return;
    }
    if (auto* s = dynamic_cast<const Shape*>(&n)) {
        drawGraphicsCached(cr, n, s->graphics, m, ct);
        return;
    }
    auto* bmp = dynamic_cast<const Bitmap*>(&n);
    auto* tf = bmp ? nullptr : dynamic_cast<const TextField*>(&n);
    if (!bmp && !tf) return;
    if (bmp && !bmp->bitmapData) return;
    if (tf && !tf->layout().pango()) return;
    if (outsideTarget(cr, m.apply(n.contentBounds()))) return;  // off the output
    if (tf && drawTextCached(cr, *tf, m, ct)) return;
    if (ghost_) return;

    if (alphaOnly(ct) && (bmp || ct.alphaMultiplier >= 1)) {
        if (bmp) paintBitmap(cr, *bmp, m, std::min(1.0, ct.alphaMultiplier), false);
        else paintText(cr, *tf, m);
        return;
    }
    // Colour transforms of pixel content go through an offscreen copy, transformed per pixel.
    PixelBox box = toPixels(intersect(m.apply(n.contentBounds()), deviceClip(cr)));
    if (box.w <= 0 || box.h <= 0) return;
    cairo_surface_t* s = scratch(2 * kMaxOffscreenDepth + 2, box.w, box.h, false);
    if (!s) return;
    cairo_t* c2 = clearedContext(s, box.w, box.h);
    Matrix local = Matrix::translate(-box.x, -box.y) * m;
    if (bmp) paintBitmap(c2, *bmp, local, 1, false);
    else paintText(c2, *tf, local);
    cairo_destroy(c2);
    cairo_surface_flush(s);
    applyColorTransform({cairo_image_surface_get_data(s), box.w, box.h, cairo_image_surface_get_stride(s)}, ct);
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, box.x, box.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool Renderer::drawTextCached(cairo_t* cr, const TextField& tf, const Matrix& m, const ColorTransform& ct) {
    if (!cacheOn_) return false;
    // The whole-pixel part of the translation moves the picture; the rest is drawn into it.
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    if (!(std::abs(ix) < 1e6) || !(std::abs(iy) < 1e6)) return false;
    Matrix linear = m;
    linear.tx -= ix;
    linear.ty -= iy;
    TextKey key = TextKey::of(tf);

    TextEntry& e = textCache_[&tf];
    e.lastUsed = drawCount_;
    keep(1, &tf);
    auto token = tf.lifeToken();
    bool sameOwner = sameLife(e.owner, token);
    bool same = sameOwner && sameMatrix(e.linear, linear) && e.ct == ct && e.key == key;
    if (!same) {
        dropPicture(e);
        e.owner = token;
        e.linear = linear;
        e.ct = ct;
        e.key = std::move(key);
        return false;  // drawn directly; cached at the second unchanged draw
    }
    auto draw = [&](cairo_t* c2) {
        paintText(c2, tf, Matrix::translate(-e.ox, -e.oy) * linear);
        // As drawn directly: plain text as it is, any other colour transform per pixel.
        if (!(alphaOnly(ct) && ct.alphaMultiplier >= 1)) {
            cairo_surface_t* s = cairo_get_target(c2);
            cairo_surface_flush(s);
            applyColorTransform({cairo_image_surface_get_data(s), e.w, e.h, cairo_image_surface_get_stride(s)}, ct);
            cairo_surface_mark_dirty(s);
        }
    };
    if (!e.surface && !e.pending) {
        Rect b = linear.apply(tf.contentBounds());
        if (b.isEmpty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.right()) ||
            !std::isfinite(b.bottom()))
            return false;
        double l = std::floor(b.x) - 1, t = std::floor(b.y) - 1;
        double w = std::ceil(b.right()) + 1 - l, h = std::ceil(b.bottom()) + 1 - t;
        if (std::abs(l) > 1e7 || std::abs(t) > 1e7 || !mayFill(w, h)) return false;
        if (!pictureReady(e, static_cast<int>(l), static_cast<int>(t), static_cast<int>(w), static_cast<int>(h), draw))
            return ghost_;
    } else if (e.pending) {
        if (ghost_) return true;
        if (!makePicture(e, draw)) return false;
    } else {
        ++stats_.cacheHits;
        ++stats_.textHits;
    }
    paintEntry(cr, e, ix + e.ox, iy + e.oy);
    return true;
}

void Renderer::drawOffscreen(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const Matrix& m,
                             const ColorTransform& outerCt) {
    ++stats_.offscreens;
    int padX = 0, padY = 0;
    for (const auto& f : n.filters) {
        Padding p = filterPadding(f, cx.scaleX, cx.scaleY);
        padX += p.x;
        padY += p.y;
    }
    Rect content = n.contentBounds();
    if (content.isEmpty()) return;
    Rect dev = m.apply(content);
    dev = {dev.x - padX, dev.y - padY, dev.width + 2.0 * padX, dev.height + 2.0 * padY};
    // Pixels that blur into the visible area may lie just outside it.
    Rect clip = deviceClip(cr);
    clip = {clip.x - padX, clip.y - padY, clip.width + 2.0 * padX, clip.height + 2.0 * padY};
    dev = intersect(dev, clip);

    Matrix maskM;
    const Node* maskNode = n.mask.get();
    if (maskNode) {
        // An unparented mask is placed in the masked node's parent space; a placed one where it stands.
        maskM = maskNode->parent() ? cx.stageToDevice * maskNode->concatenatedMatrix()
                                   : parentM * maskNode->localMatrix();
        if (!finiteMatrix(maskM)) return;
        Rect mb = maskNode->contentBounds();
        if (mb.isEmpty() || !maskM.invertible()) return;  // an empty mask shows nothing
        dev = intersect(dev, maskM.apply(mb));
    }
    PixelBox box = toPixels(dev);
    if (box.w <= 0 || box.h <= 0) return;

    const int slot = 2 * cx.offDepth;
    const bool plainAlpha = alphaOnly(outerCt);
    const double alpha = plainAlpha ? std::clamp(outerCt.alphaMultiplier, 0.0, 1.0) : 1.0;

    // An unchanged filtered vector subtree is copied from its cached, already filtered picture.
    CacheEntry* fe = nullptr;
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    Matrix linear = m;
    linear.tx -= ix;
    linear.ty -= iy;
    uint64_t sig = 0;
    if (cacheOn_ && !maskNode && plainAlpha && std::abs(ix) < 1e6 && std::abs(iy) < 1e6) {
        Digest d;
        if (digestSubtree(n, d, true, 0)) {
            d.add(cx.scaleX);
            d.add(cx.scaleY);
            sig = d.h;
            fe = &filterCache_[&n];
            fe->lastUsed = drawCount_;
            keep(2, &n);
            auto token = n.lifeToken();
            bool sameOwner = sameLife(fe->owner, token);
            int ox = box.x - static_cast<int>(ix), oy = box.y - static_cast<int>(iy);
            bool same = sameOwner && fe->signature == sig && sameMatrix(fe->linear, linear) && fe->ox == ox &&
                        fe->oy == oy && fe->w == box.w && fe->h == box.h;
            if (same && fe->surface) {
                ++stats_.cacheHits;
                if (ghost_) return;
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_rectangle(cr, box.x, box.y, box.w, box.h);
                cairo_clip(cr);
                cairo_set_source_surface(cr, fe->surface, box.x, box.y);
                cairo_paint_with_alpha(cr, alpha);
                cairo_restore(cr);
                return;
            }
            if (!same) {
                dropPicture(*fe);
                fe->owner = token;
                fe->signature = sig;
                fe->linear = linear;
                fe->ox = ox;
                fe->oy = oy;
                fe->w = box.w;
                fe->h = box.h;
                fe = nullptr;  // cached at the second unchanged draw
            }
        }
    }

    cairo_surface_t* s = scratch(slot, box.w, box.h, false);
    if (!s) return;
    // Hidden and not to be kept: only what is inside goes through the caches.
    const bool onlyCaches = ghost_ && !fe;
    cairo_t* c2 = onlyCaches ? cairo_create(s) : clearedContext(s, box.w, box.h);
    if (onlyCaches) {
        cairo_rectangle(c2, 0, 0, box.w, box.h);
        cairo_clip(c2);
    }
    const bool wasGhost = ghost_;
    ghost_ = onlyCaches;  // a picture to keep is drawn for real
    ++cx.offDepth;
    if (!invisible(n.colorTransform)) drawContent(cx, c2, n, Matrix::translate(-box.x, -box.y) * m, n.colorTransform);
    --cx.offDepth;
    ghost_ = wasGhost;
    cairo_destroy(c2);
    if (onlyCaches) return;
    cairo_surface_flush(s);

    PixelView pv{cairo_image_surface_get_data(s), box.w, box.h, cairo_image_surface_get_stride(s)};
    for (const auto& f : n.filters) applyFilter(pv, f, cx.scaleX, cx.scaleY);
    if (!plainAlpha) applyColorTransform(pv, outerCt);
    cairo_surface_mark_dirty(s);

    // Filtered pictures are kept whatever their share of the output: drawing them again means blurring again.
    if (fe && static_cast<long long>(box.w) * box.h <= kCacheMaxPixels &&
        cachedPixels_ + static_cast<long long>(box.w) * box.h <= kCacheBudget) {
        if (cairo_surface_t* keep = newPicture(box.w, box.h)) {
            cairo_t* ck = cairo_create(keep);
            cairo_set_operator(ck, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(ck, s, 0, 0);
            cairo_rectangle(ck, 0, 0, box.w, box.h);
            cairo_fill(ck);
            cairo_destroy(ck);
            cairo_surface_flush(keep);
            fe->surface = keep;
            cachedPixels_ += static_cast<long long>(box.w) * box.h;
        }
    }

    if (ghost_) return;
    cairo_surface_t* maskSurf = nullptr;
    if (maskNode) {
        maskSurf = scratch(slot + 1, box.w, box.h, true);
        if (!maskSurf) return;
        cairo_t* cm = cairo_create(maskSurf);
        cairo_rectangle(cm, 0, 0, box.w, box.h);
        cairo_clip(cm);
        cairo_set_operator(cm, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cm);
        cairo_set_operator(cm, CAIRO_OPERATOR_OVER);
        drawMaskShape(cx, cm, *maskNode, Matrix::translate(-box.x, -box.y) * maskM, 0);
        cairo_destroy(cm);
        cairo_surface_flush(maskSurf);
        if (alpha < 1) {
            // The node's alpha goes into the mask, so one mask operation does both.
            uint8_t* d = cairo_image_surface_get_data(maskSurf);
            int stride = cairo_image_surface_get_stride(maskSurf);
            for (int y = 0; y < box.h; ++y)
                for (int x = 0; x < box.w; ++x) {
                    uint8_t& v = d[static_cast<size_t>(y) * stride + x];
                    v = static_cast<uint8_t>(std::lround(v * alpha));
                }
            cairo_surface_mark_dirty(maskSurf);
        }
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, box.x, box.y);
    if (maskSurf) cairo_mask_surface(cr, maskSurf, box.x, box.y);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void Renderer::drawMaskShape(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& m, int depth) {
    // The mask's shape counts, not its colours, alpha or effects; its own visibility is ignored.
    if (depth > kMaxDepth || !m.invertible() || !finiteMatrix(m)) return;
    ColorTransform opaque = ColorTransform::solid(0);
    opaque.alphaOffset = 255;  // every painted pixel of the mask fully covers
    if (auto* c = dynamic_cast<const Container*>(&n)) {
        drawGraphics(cr, c->graphics, m, opaque);
        for (const auto& ch : c->children())
            if (ch && ch->visible()) drawMaskShape(cx, cr, *ch, m * ch->localMatrix(), depth + 1);
    } else if (auto* s = dynamic_cast<const Shape*>(&n)) {
        drawGraphics(cr, s->graphics, m, opaque);
    } else if (auto* b = dynamic_cast<const Bitmap*>(&n)) {
        paintBitmap(cr, *b, m, 1, true);
    } else if (auto* tf = dynamic_cast<const TextField*>(&n)) {
        paintText(cr, *tf, m);
    }
}

}  // namespace rt::render

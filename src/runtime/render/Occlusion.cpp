/*
 * Finds what need not be drawn because later opaque rectangles hide it completely. A walk in draw
 * order numbers the leaves, records a device-space box and a range of numbers for each node, and
 * collects the pixel boxes that opaque solid rectangles fill. Afterwards each recorded box is
 * tested against the covers drawn later than its whole range, and what is hidden goes into the
 * node and graphics sets. Boxes that may show are rounded outwards and covers inwards, so doubtful
 * cases count as showing.
 */
#include "runtime/render/Occlusion.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Filters.h"

namespace rt::render {

namespace {
// Deeper than this the draw order is not followed (what lies below is simply drawn).
constexpr int kMaxDepth = 200;
// A box cut into more pieces than this by the covers is taken to show.
constexpr size_t kMaxPieces = 64;

using Box = Occlusion::Box;

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Every pixel a device-space box may touch, antialiased edges included.
Box touched(const Rect& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.right()) ||
        !std::isfinite(r.bottom()))
        return {};
    // Clamped before the cast, since converting an out-of-range double to int is undefined; 1e8
    // also leaves room to add filter padding. A span of 10.2 to 20.5 becomes 9 to 22.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    return {clampInt(std::floor(r.x) - 1), clampInt(std::floor(r.y) - 1), clampInt(std::ceil(r.right()) + 1),
            clampInt(std::ceil(r.bottom()) + 1)};
}

Box meet(const Box& a, const Box& b) {
    Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? Box{} : r;
}

// An empty box is passed over, as its coordinates would otherwise stretch the union.
Box join(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Alpha cannot drop below full: an opaque paint stays opaque.
bool keepsOpacity(const ColorTransform& ct) { return ct.alphaMultiplier >= 1 && ct.alphaOffset >= 0; }

bool invisible(const ColorTransform& ct) { return !(ct.alphaMultiplier > 0) && !(ct.alphaOffset > 0); }

ColorTransform alphaOf(double alpha) {
    ColorTransform t;
    t.alphaMultiplier = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    return t;
}
}  // namespace

void Occlusion::clear() {
    entries_.clear();
    covers_.clear();
    nodes_.clear();
    graphics_.clear();
}

void Occlusion::find(const Stage& stage, const Matrix& stageToDevice, const Box& target,
                     const std::unordered_set<const Node*>& masks) {
    // Cleared before the early returns, so a stage that cannot be analysed leaves nothing marked
    // as hidden.
    clear();
    if (target.empty() || !finite(stageToDevice) || !stageToDevice.invertible() || !stage.visible() ||
        !stage.filters.empty() || stage.mask)
        return;
    masks_ = &masks;
    output_ = target;
    // Lengths of the stage's unit axes in device pixels, used to scale filter padding.
    scaleX_ = std::hypot(stageToDevice.a, stageToDevice.b);
    scaleY_ = std::hypot(stageToDevice.c, stageToDevice.d);
    order_ = 0;
    ct_ = alphaOf(stage.alpha()).concat(stage.colorTransform);
    if (invisible(ct_)) return;
    visitChildren(stage, stageToDevice, ct_, 0);
    if (covers_.empty()) return;
    // Outermost first; a hidden subtree is hidden with all it holds (the bottom layer may end inside
    // a container, whose other children are then drawn one by one).
    for (size_t k = 0; k < entries_.size();) {
        const Entry& e = entries_[k];
        if (e.box.empty() || !covered(e.box, e.last)) {
            ++k;
            continue;
        }
        const int last = e.last;
        // Entries are in preorder, so a subtree follows its root directly. A hidden container with
        // range 3 to 5 takes along the entries after it whose first number is 5 or less, and the
        // scan resumes behind them.
        do {
            if (entries_[k].node) nodes_.insert(entries_[k].node);
            else graphics_.insert(entries_[k].graphics);
        } while (++k < entries_.size() && entries_[k].first <= last);
    }
}

void Occlusion::visitChildren(const Container& c, const Matrix& m, const ColorTransform& ct, int depth) {
    if (!c.graphics.empty()) {
        Entry e;
        e.graphics = &c.graphics;
        e.first = e.last = order_;
        // The covers get this entry's own number because order_ advances only afterwards;
        // covered() wants a greater number, so graphics never hide themselves.
        e.box = addGraphics(c.graphics, m, ct);
        entries_.push_back(e);
        ++order_;
    }
    for (const auto& ch : c.children())
        if (ch) visit(*ch, m, ct, depth + 1);
}

void Occlusion::visit(const Node& n, const Matrix& parentM, const ColorTransform& parentCt, int depth) {
    if (!n.visible() || depth > kMaxDepth || masks_->count(&n)) return;
    const Matrix m = parentM * n.localMatrix();
    if (!m.invertible() || !finite(m)) return;
    const ColorTransform outer = parentCt.concat(alphaOf(n.alpha()));
    if (invisible(outer)) return;

    // The entry goes in ahead of its children to keep preorder, and is addressed by index because
    // their push_back calls may reallocate the vector.
    const size_t at = entries_.size();
    entries_.push_back(Entry{&n, nullptr, {}, order_, order_});
    if (!n.filters.empty() || n.mask) {
        // Drawn through an offscreen picture, its filters spreading round it: a leaf that covers nothing.
        int padX = 0, padY = 0;
        // Paddings add up, since each filter may spread the result of the one before: 5 and 3
        // pixels widen the box by 8 on each side.
        for (const auto& f : n.filters) {
            Padding p = filterPadding(f, scaleX_, scaleY_);
            padX += p.x;
            padY += p.y;
        }
        Box b = touched(m.apply(n.contentBounds()));
        // An empty box stays empty; padding would give it an area.
        if (!b.empty()) b = {b.x0 - padX, b.y0 - padY, b.x1 + padX, b.y1 + padY};
        entries_[at].box = meet(b, output_);
        ++order_;
        return;
    }
    const ColorTransform ct = outer.concat(n.colorTransform);
    if (invisible(ct)) {
        // Nothing was pushed since this node's own entry, so the last element is the right one to
        // drop.
        entries_.pop_back();
        return;
    }
    Box box;
    if (auto* c = dynamic_cast<const Container*>(&n)) {
        const size_t from = entries_.size();
        visitChildren(*c, m, ct, depth);
        for (size_t k = from; k < entries_.size(); ++k) box = join(box, entries_[k].box);
    } else if (auto* s = dynamic_cast<const Shape*>(&n)) {
        box = addGraphics(s->graphics, m, ct);
        ++order_;
    } else if (dynamic_cast<const TextField*>(&n) || dynamic_cast<const Bitmap*>(&n)) {
        // Text and bitmaps can be hidden but add no covers, as nothing here establishes that they
        // are opaque.
        box = meet(touched(m.apply(n.contentBounds())), output_);
        ++order_;
    }
    entries_[at].box = box;
    // order_ is already one past the last leaf inside: a container starting at 4 with three leaves
    // gets 4 to 6. The max keeps the range valid when there were no leaves.
    entries_[at].last = std::max(order_ - 1, entries_[at].first);
}

Box Occlusion::addGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    if (g.empty()) return {};
    const Box box = meet(touched(m.apply(g.bounds())), output_);
    // Under rotation or skew a rectangle no longer fills an axis-aligned box, so only the bounds
    // are returned and no cover is added.
    if (box.empty() || !keepsOpacity(ct) || m.b != 0 || m.c != 0) return box;
    for (const auto& it : g.items()) {
        if (it.kind != ShapeItem::Kind::Rect || it.fill.kind != Paint::Kind::Solid || !(it.fill.alpha >= 1)) continue;
        if (!std::isfinite(it.x) || !std::isfinite(it.y) || !std::isfinite(it.width) || !std::isfinite(it.height) ||
            !std::isfinite(it.radius))
            continue;
        // The rounded corners are left out: the cross of the two inner rectangles is wholly inside.
        const double r = std::max(0.0, std::min(it.radius, std::min(it.width, it.height) / 2));
        // A 100 x 40 rectangle with radius 10 gives 80 x 40 and 100 x 20. With radius 20 the
        // second has no height and is skipped below.
        const Rect inner[2] = {{it.x + r, it.y, it.width - 2 * r, it.height},
                               {it.x, it.y + r, it.width, it.height - 2 * r}};
        for (const Rect& q : inner) {
            if (q.isEmpty()) continue;
            double x0 = m.a * q.x + m.tx, x1 = m.a * q.right() + m.tx;
            double y0 = m.d * q.y + m.ty, y1 = m.d * q.bottom() + m.ty;
            // A negative scale mirrors the rectangle and swaps its edges.
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            // Only pixels the rectangle covers wholly.
            Box c{static_cast<int>(std::clamp(std::ceil(x0), -1e8, 1e8)), static_cast<int>(std::clamp(std::ceil(y0), -1e8, 1e8)),
                  static_cast<int>(std::clamp(std::floor(x1), -1e8, 1e8)), static_cast<int>(std::clamp(std::floor(y1), -1e8, 1e8))};
            c = meet(c, output_);
            if (!c.empty()) covers_.push_back({order_, c});
            // Without rounding both rectangles are the same, so one cover is enough.
            if (r == 0) break;
        }
    }
    return box;
}

// Cuts each later cover out of the box until nothing is left. Covers were added with rising order
// numbers, so the scan runs from the end and stops at the first one not drawn after `after`.
bool Occlusion::covered(const Box& b, int after) const {
    std::vector<Box> rest{b}, next;
    for (size_t i = covers_.size(); i-- > 0 && covers_[i].order > after;) {
        const Box& c = covers_[i].box;
        next.clear();
        for (const Box& q : rest) {
            const Box m = meet(q, c);
            if (m.empty()) {
                next.push_back(q);
                continue;
            }
            // What of q lies outside c: up to four pieces.
            if (q.y0 < m.y0) next.push_back({q.x0, q.y0, q.x1, m.y0});
            if (m.y1 < q.y1) next.push_back({q.x0, m.y1, q.x1, q.y1});
            if (q.x0 < m.x0) next.push_back({q.x0, m.y0, m.x0, m.y1});
            if (m.x1 < q.x1) next.push_back({m.x1, m.y0, q.x1, m.y1});
        }
        rest.swap(next);
        if (rest.empty()) return true;
        // Giving up bounds the work and costs only a needless draw.
        if (rest.size() > kMaxPieces) return false;
    }
    return false;
}

}  // namespace rt::render

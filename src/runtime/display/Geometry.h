#pragma once
// Points, rectangles, affine matrices, colour transforms and filter descriptions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rt {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
    // Overlap of two boxes; touching edges count as overlapping, as boxes of zero size at a point do.
    bool intersects(const Rect& o) const {
        return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
    }
    // Union; an empty box (no size at all and at the origin) is ignored.
    Rect united(const Rect& o) const {
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// Accumulates points into a box; stays "none" until a point is added.
struct BoundsBuilder {
    double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
    void add(double px, double py) {
        l = std::min(l, px); t = std::min(t, py);
        r = std::max(r, px); b = std::max(b, py);
    }
    void add(const Rect& rc) { add(rc.x, rc.y); add(rc.right(), rc.bottom()); }
    bool any() const { return l <= r && t <= b; }
    Rect rect() const { return any() ? Rect{l, t, r - l, b - t} : Rect{}; }
};

// | a c tx |
// | b d ty |
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p))
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return std::abs(determinant()) > 1e-12; }
    Matrix inverted() const {
        double det = determinant();
        if (std::abs(det) <= 1e-12) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The box of a transformed box.
    Rect apply(const Rect& r) const {
        BoundsBuilder bb;
        bb.add(apply(Point{r.x, r.y}).x, apply(Point{r.x, r.y}).y);
        Point p2 = apply(Point{r.right(), r.y}), p3 = apply(Point{r.x, r.bottom()}),
              p4 = apply(Point{r.right(), r.bottom()});
        bb.add(p2.x, p2.y); bb.add(p3.x, p3.y); bb.add(p4.x, p4.y);
        return bb.rect();
    }
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Scale, then rotate (degrees), then translate: a display object's local matrix.
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
};

// Colour transform: each channel c becomes c * mul + offset (offsets in 0..255 units).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const { return *this == ColorTransform{}; }
    // Applies `inner` first, then this.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }
    // A tint towards `rgb` by `amount` (0..1).
    static ColorTransform tint(uint32_t rgb, double amount) {
        ColorTransform t;
        double k = 1 - amount;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = k;
        t.redOffset = ((rgb >> 16) & 0xFF) * amount;
        t.greenOffset = ((rgb >> 8) & 0xFF) * amount;
        t.blueOffset = (rgb & 0xFF) * amount;
        return t;
    }
    // All colour channels set to `rgb`, alpha kept (the "color" property of a colour transform).
    static ColorTransform solid(uint32_t rgb) { return tint(rgb, 1); }
};

// Glow and drop shadow. Blur in pixels of the object's stage space, strength multiplies the alpha.
struct Filter {
    enum class Kind { Glow, DropShadow };
    Kind kind = Kind::Glow;
    uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    // Drop shadow only.
    double distance = 4;
    double angle = 45;  // degrees
    bool hideObject = false;
    bool operator==(const Filter&) const = default;

    static Filter glow(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                       double strength = 2, int quality = 1, bool inner = false, bool knockout = false) {
        Filter f;
        f.kind = Kind::Glow;
        f.color = color; f.alpha = alpha; f.blurX = blurX; f.blurY = blurY;
        f.strength = strength; f.quality = quality; f.inner = inner; f.knockout = knockout;
        return f;
    }
    static Filter dropShadow(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                             double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                             bool inner = false, bool knockout = false, bool hideObject = false) {
        Filter f;
        f.kind = Kind::DropShadow;
        f.distance = distance; f.angle = angle; f.color = color; f.alpha = alpha;
        f.blurX = blurX; f.blurY = blurY; f.strength = strength; f.quality = quality;
        f.inner = inner; f.knockout = knockout; f.hideObject = hideObject;
        return f;
    }
};

}  // namespace rt

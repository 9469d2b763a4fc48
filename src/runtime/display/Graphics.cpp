/*
 * Records drawing calls as an ordered list of styled shapes, turns those shapes into path
 * commands, and replays the commands into cairo, here for hit tests. Drawing calls end the open
 * path with flushPen, copy the current fill and stroke into a new item and append it; moveTo,
 * lineTo and the curve calls instead extend the item that pen_ points at. Bounds and hit tests
 * work from the stored items, so geometry is converted only when toPath is called. A separate
 * parser turns SVG path text into the same commands, with arcs rewritten as cubic curves.
 */
#include "runtime/display/Graphics.h"
#include "runtime/display/CairoPath.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace rt {

namespace {
// Cubic Bézier approximation of a quarter ellipse.
constexpr double kKappa = 0.5522847498307936;

// Four cubics starting at the rightmost point, going by way of (cx, cy + ry), the leftmost point
// and (cx, cy - ry) back to the start. A 100 by 50 box at the origin has its centre at (50,25), so
// the path starts at (100,25) and the first control point is about (100,38.8).
void ellipsePath(std::vector<PathCommand>& out, double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    double ox = rx * kKappa, oy = ry * kKappa;
    out.push_back({PathCommand::Op::Move, 0, 0, 0, 0, cx + rx, cy});
    out.push_back({PathCommand::Op::Cubic, cx + rx, cy + oy, cx + ox, cy + ry, cx, cy + ry});
    out.push_back({PathCommand::Op::Cubic, cx - ox, cy + ry, cx - rx, cy + oy, cx - rx, cy});
    out.push_back({PathCommand::Op::Cubic, cx - rx, cy - oy, cx - ox, cy - ry, cx, cy - ry});
    out.push_back({PathCommand::Op::Cubic, cx + ox, cy - ry, cx + rx, cy - oy, cx + rx, cy});
    out.push_back({PathCommand::Op::Close});
}

void roundRectPath(std::vector<PathCommand>& out, double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side, so opposite corners can meet but not
    // cross: a 100 by 20 box with radius 30 gets 10. A negative radius or side ends up as 0 and
    // takes the plain branch below.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    using Op = PathCommand::Op;
    if (r <= 0) {
        out.push_back({Op::Move, 0, 0, 0, 0, x, y});
        out.push_back({Op::Line, 0, 0, 0, 0, x + w, y});
        out.push_back({Op::Line, 0, 0, 0, 0, x + w, y + h});
        out.push_back({Op::Line, 0, 0, 0, 0, x, y + h});
        out.push_back({Op::Close});
        return;
    }
    // Distance from the box corner to a control point, measured along the edge. For r = 10 it is
    // about 4.48, which puts the control point 5.52 from the end of the arc.
    double k = r * (1 - kKappa);
    out.push_back({Op::Move, 0, 0, 0, 0, x + r, y});
    out.push_back({Op::Line, 0, 0, 0, 0, x + w - r, y});
    out.push_back({Op::Cubic, x + w - k, y, x + w, y + k, x + w, y + r});
    out.push_back({Op::Line, 0, 0, 0, 0, x + w, y + h - r});
    out.push_back({Op::Cubic, x + w, y + h - k, x + w - k, y + h, x + w - r, y + h});
    out.push_back({Op::Line, 0, 0, 0, 0, x + r, y + h});
    out.push_back({Op::Cubic, x + k, y + h, x, y + h - k, x, y + h - r});
    out.push_back({Op::Line, 0, 0, 0, 0, x, y + r});
    out.push_back({Op::Cubic, x, y + k, x + k, y, x + r, y});
    out.push_back({Op::Close});
}

}  // namespace

// Adds to whatever path cr already holds and neither clears, fills nor strokes it. A caller that
// wants only this path must call cairo_new_path first, as containsPoint does.
void appendCairoPath(cairo_t* cr, const std::vector<PathCommand>& path) {
    // Last end point seen, used as the start of a quadratic when cairo has no current point.
    double cx = 0, cy = 0;
    for (auto& c : path) {
        switch (c.op) {
            case PathCommand::Op::Move: cairo_move_to(cr, c.x, c.y); break;
            case PathCommand::Op::Line: cairo_line_to(cr, c.x, c.y); break;
            case PathCommand::Op::Quad: {
                // The curve starts at the pen, which a close has moved back to its subpath's start.
                if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &cx, &cy);
                // Cairo has only cubic curves, so the quadratic is raised to the identical cubic:
                // each control point lies two thirds of the way from an end point to the
                // quadratic's control point. From (0,0) by (30,60) to (60,0) gives (20,40) and
                // (40,40).
                double c1x = cx + 2.0 / 3.0 * (c.x1 - cx), c1y = cy + 2.0 / 3.0 * (c.y1 - cy);
                double c2x = c.x + 2.0 / 3.0 * (c.x1 - c.x), c2y = c.y + 2.0 / 3.0 * (c.y1 - c.y);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, c.x, c.y);
                break;
            }
            case PathCommand::Op::Cubic: cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x, c.y); break;
            case PathCommand::Op::Close: cairo_close_path(cr); break;
        }
        // Close carries no coordinates; taking its zeros would move the remembered point to the
        // origin.
        if (c.op != PathCommand::Op::Close) {
            cx = c.x;
            cy = c.y;
        }
    }
}

// Builds a new list on each call, so the caller may change the result without touching the item.
std::vector<PathCommand> ShapeItem::toPath() const {
    std::vector<PathCommand> out;
    switch (kind) {
        case Kind::Rect: roundRectPath(out, x, y, width, height, radius); break;
        case Kind::Ellipse: ellipsePath(out, x, y, width, height); break;
        case Kind::Polygon:
            for (size_t i = 0; i < points.size(); ++i)
                out.push_back({i == 0 ? PathCommand::Op::Move : PathCommand::Op::Line, 0, 0, 0, 0, points[i].x,
                               points[i].y});
            // Closes the outline back to the first point; an empty polygon yields no commands, so
            // no Close stands without a Move.
            if (!points.empty()) out.push_back({PathCommand::Op::Close});
            break;
        case Kind::Path: out = path; break;
    }
    return out;
}

Rect ShapeItem::bounds() const {
    BoundsBuilder bb;
    switch (kind) {
        case Kind::Rect:
        case Kind::Ellipse: bb.add(Rect{x, y, width, height}); break;
        case Kind::Polygon:
            for (auto& p : points) bb.add(p.x, p.y);
            break;
        case Kind::Path:
            // Control points bound the curve; close enough for boxes and far cheaper than exact extents.
            for (auto& c : path) {
                // The coordinates of a Close are unused zeros and would stretch the box to the
                // origin.
                if (c.op == PathCommand::Op::Close) continue;
                if (c.op == PathCommand::Op::Quad) bb.add(c.x1, c.y1);
                if (c.op == PathCommand::Op::Cubic) {
                    bb.add(c.x1, c.y1);
                    bb.add(c.x2, c.y2);
                }
                bb.add(c.x, c.y);
            }
            break;
    }
    // Without a point there is nothing to outline, so the stroke must not turn an empty item into
    // a box.
    if (!bb.any()) return {};
    Rect r = bb.rect();
    if (stroke.visible() && strokeWidth > 0) {
        double h = strokeWidth / 2;
        // Half the stroke lies outside the outline on each side: a box at (10,10) sized 20 by 20
        // with a stroke of 4 becomes (8,8) sized 24 by 24. That also covers the round joins and
        // caps used in containsPoint.
        r = {r.x - h, r.y - h, r.width + strokeWidth, r.height + strokeWidth};
    }
    return r;
}

// Ends the open path, so the next moveTo or lineTo begins a new item. The open path is the last
// item, because calls that append another item flush first; keep that order, or the erase below
// would shift items that follow.
void Graphics::flushPen() {
    // A path of a lone moveTo draws nothing: drop it.
    if (pen_ >= 0 && items_[static_cast<size_t>(pen_)].path.size() < 2) items_.erase(items_.begin() + pen_);
    pen_ = -1;
}

// Copies the current style into the item, so later style calls leave shapes already drawn as they
// are.
ShapeItem Graphics::styled(ShapeItem::Kind k) const {
    ShapeItem s;
    s.kind = k;
    s.fill = fill_;
    s.stroke = stroke_;
    s.strokeWidth = strokeWidth_;
    return s;
}

// An item has a single fill, so the open path must end before the fill changes. A lineTo that
// follows without a moveTo starts a new path at (0,0).
void Graphics::endFill() {
    flushPen();
    fill_ = {};
}

void Graphics::lineStyle(double width, uint32_t rgb, double alpha) {
    flushPen();
    // Written as a negation so that NaN is caught along with zero and negative widths; all of them
    // become 1. Use noLine to turn the stroke off.
    if (!(width > 0)) width = 1;
    stroke_ = Paint::solid(rgb, alpha);
    strokeWidth_ = width;
}

void Graphics::drawRect(double x, double y, double w, double h) { drawRoundRect(x, y, w, h, 0); }

// Stores the radius as given; roundRectPath limits it when the item is converted.
void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
    flushPen();
    auto s = styled(ShapeItem::Kind::Rect);
    s.x = x; s.y = y; s.width = w; s.height = h; s.radius = radius;
    items_.push_back(std::move(s));
}

// The ellipse takes a box, not a centre: centre (50,50) with radius 10 becomes the box (40,40)
// sized 20 by 20.
void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    flushPen();
    auto s = styled(ShapeItem::Kind::Ellipse);
    s.x = x; s.y = y; s.width = w; s.height = h;
    items_.push_back(std::move(s));
}

void Graphics::drawPolygon(const std::vector<Point>& pts) {
    flushPen();
    auto s = styled(ShapeItem::Kind::Polygon);
    s.points = pts;
    items_.push_back(std::move(s));
}

// With a path already open this starts another subpath in the same item, so both subpaths are
// filled and stroked as one shape.
void Graphics::moveTo(double x, double y) {
    if (pen_ < 0) {
        items_.push_back(styled(ShapeItem::Kind::Path));
        // An index survives growth of items_, where a pointer to the item could be left dangling.
        pen_ = static_cast<long>(items_.size()) - 1;
    }
    items_[static_cast<size_t>(pen_)].path.push_back({PathCommand::Op::Move, 0, 0, 0, 0, x, y});
}

void Graphics::lineTo(double x, double y) {
    // Opens an item at the origin, which also makes pen_ a valid index for the line below.
    if (pen_ < 0) moveTo(0, 0);
    items_[static_cast<size_t>(pen_)].path.push_back({PathCommand::Op::Line, 0, 0, 0, 0, x, y});
}

// The single control point goes into x1, y1; x2, y2 stay zero and are not read for a Quad.
void Graphics::curveTo(double cx, double cy, double x, double y) {
    if (pen_ < 0) moveTo(0, 0);
    items_[static_cast<size_t>(pen_)].path.push_back({PathCommand::Op::Quad, cx, cy, 0, 0, x, y});
}

void Graphics::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (pen_ < 0) moveTo(0, 0);
    items_[static_cast<size_t>(pen_)].path.push_back({PathCommand::Op::Cubic, c1x, c1y, c2x, c2y, x, y});
}

Rect Graphics::bounds() const {
    BoundsBuilder bb;
    for (auto& it : items_) {
        Rect r = it.bounds();
        // Skips items with no extent in either direction, whose position would otherwise widen the
        // box. A horizontal line without a stroke has a width and still counts.
        if (r.width > 0 || r.height > 0) bb.add(r);
    }
    return bb.rect();
}

// Takes local coordinates and stops at the first item hit, as only a yes or no is needed. Opacity
// plays no part: a paint with alpha 0 is still visible() and can be hit.
bool Graphics::containsPoint(double x, double y) const {
    if (items_.empty()) return false;
    // A 1x1 surface is enough: cairo answers fill and stroke tests on the path, not on pixels.
    static thread_local cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // The surface is kept for the thread's later calls, while the context belongs to this call and
    // is destroyed before returning.
    cairo_t* cr = cairo_create(surf);
    bool hit = false;
    auto test = [&](const ShapeItem& it) {
        // The cheap box test spares most misses the path conversion and cairo's own test.
        if (!it.bounds().contains(x, y)) return false;
        // Drops the previous item's path, since appendCairoPath only adds and cairo's hit tests
        // leave the path in place.
        cairo_new_path(cr);
        appendCairoPath(cr, it.toPath());
        // Cairo treats open subpaths as closed for filling, so an unclosed outline can be hit
        // inside too.
        if (it.fill.visible() && cairo_in_fill(cr, x, y)) return true;
        if (it.stroke.visible() && it.strokeWidth > 0) {
            // The stroke test depends on the context's width, joins and caps, so they must be set
            // before cairo_in_stroke.
            cairo_set_line_width(cr, it.strokeWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (cairo_in_stroke(cr, x, y)) return true;
        }
        return false;
    };
    for (auto& it : items_)
        if (test(it)) { hit = true; break; }
    cairo_destroy(cr);
    return hit;
}

// ---- SVG path data ----

namespace {
// Cursor over the path text, which it refers to without copying, so the string must outlive the
// reader. A failed read may skip separators but leaves i at the character that did not fit, which
// is the offset reported in errors.
struct SvgReader {
    const std::string& s;
    size_t i = 0;
    void skip() {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
    }
    bool atNumber() {
        skip();
        if (i >= s.size()) return false;
        char c = s[i];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    bool number(double& out) {
        if (!atNumber()) return false;
        const char* start = s.c_str() + i;
        char* end = nullptr;
        // Reading ends where the number does, so no separator is needed: "10-5" gives 10 and then
        // -5. A value too large, such as 1e999, comes back infinite and is refused below.
        out = std::strtod(start, &end);
        if (end == start || !std::isfinite(out)) return false;
        i += static_cast<size_t>(end - start);
        return true;
    }
    // An arc flag is one digit, 0 or 1, and needs no separator after it ("a5 5 0 011 1").
    bool flag(double& out) {
        skip();
        if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
        out = s[i++] - '0';
        return true;
    }
};

// Appends the elliptical arc from (x0,y0) to (x,y) with radii rx, ry, x axis rotated by `degrees`,
// as cubic segments of at most a quarter turn each. Radii too small to reach the end point are
// scaled up until they do; a zero radius gives a straight line, equal end points nothing.
void appendArc(std::vector<PathCommand>& out, double x0, double y0, double rx, double ry, double degrees,
               bool largeArc, bool sweep, double x, double y) {
    using Op = PathCommand::Op;
    if (x0 == x && y0 == y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    auto line = [&] { out.push_back({Op::Line, 0, 0, 0, 0, x, y}); };
    if (rx == 0 || ry == 0) return line();
    double phi = std::fmod(degrees, 360.0) * std::numbers::pi / 180.0;
    double cosP = std::cos(phi), sinP = std::sin(phi);
    // The start point in the ellipse's own axes, relative to the chord's middle.
    double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
    // The chord's middle is the origin here, so the end point is simply (-x1, -y1), which the
    // angle for delta relies on.
    double x1 = cosP * dx + sinP * dy, y1 = -sinP * dx + cosP * dy;
    // Ratios keep the squares of large radii out of the sums.
    double qx = x1 / rx, qy = y1 / ry;
    // Above 1 the ellipse cannot span the chord. From (0,0) to (20,0) with both radii 5, qx is -2
    // and lambda 4, so the radii double to 10 and the centre falls on the chord's middle.
    double lambda = qx * qx + qy * qy;
    if (lambda > 1) {
        double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
        qx = x1 / rx;
        qy = y1 / ry;
        lambda = qx * qx + qy * qy;
    }
    // After scaling, rounding can leave lambda slightly above 1; the max keeps the square root
    // away from a negative number.
    double coef = std::sqrt(std::max(0.0, (1 - lambda) / lambda));
    // Two ellipses fit through the end points; the sign picks the centre that matches the flags.
    // From (10,0) to (0,10) with radii 10, small arc and sweep set, coef stays 1 and the centre is
    // (0,0).
    if (largeArc == sweep) coef = -coef;
    double cx1 = coef * rx * qy, cy1 = -coef * ry * qx;  // centre in the ellipse's axes
    double cx = cosP * cx1 - sinP * cy1 + (x0 + x) / 2, cy = sinP * cx1 + cosP * cy1 + (y0 + y) / 2;
    double theta = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta;
    // The difference of two angles may have the wrong sign for the requested direction; a full
    // turn corrects it. With sweep set, -90 degrees becomes 270.
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    // Radii so large that the centre is out of range bend the arc by less than can be drawn.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta)) return line();

    // The small slack stops rounding from adding a segment when the angle is an exact number of
    // quarter turns: 270 degrees gives 3, not 4.
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    double step = delta / n;
    // Length of the control handles as a share of the tangent. For a quarter turn it equals
    // kKappa, about 0.5523, and it takes the sign of step, so both directions use the same
    // formula.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the ellipse at angle t and its tangent there (per radian).
    auto at = [&](double t) {
        double u = rx * std::cos(t), v = ry * std::sin(t);
        return Point{cx + cosP * u - sinP * v, cy + sinP * u + cosP * v};
    };
    auto tangent = [&](double t) {
        double u = -rx * std::sin(t), v = ry * std::cos(t);
        return Point{cosP * u - sinP * v, sinP * u + cosP * v};
    };
    Point from{x0, y0};
    for (int i = 0; i < n; ++i) {
        double t0 = theta + i * step, t1 = t0 + step;
        // The end points themselves, not the centre plus a radius, so long flat arcs stay exact.
        Point to = i + 1 == n ? Point{x, y} : at(t1);
        Point d0 = tangent(t0), d1 = tangent(t1);
        out.push_back({Op::Cubic, from.x + k * d0.x, from.y + k * d0.y, to.x - k * d1.x, to.y - k * d1.y, to.x, to.y});
        from = to;
    }
}
}  // namespace

// Appends to out without clearing it, and after a failure the commands pushed so far remain there.
// Empty or blank data succeeds and adds nothing.
bool parseSvgPath(const std::string& data, std::vector<PathCommand>& out, std::string* error) {
    using Op = PathCommand::Op;
    SvgReader r{data};
    double cx = 0, cy = 0, sx = 0, sy = 0;   // current point, subpath start
    double lcx = 0, lcy = 0;                 // last control point for S/T
    char prev = 0;
    char cmd = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " at offset " + std::to_string(r.i);
        return false;
    };
    for (;;) {
        r.skip();
        if (r.i >= data.size()) break;
        char c = data[r.i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            cmd = c;
            ++r.i;
        } else if (!cmd) {
            return fail("path data must start with a command");
        } else if (cmd == 'M') {
            // Further number pairs after a move are lines: "M 0 0 10 0" gives a move and then a
            // line to (10,0).
            cmd = 'L';
        } else if (cmd == 'm') {
            cmd = 'l';
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // Fixed before the operands are read, so each point of a relative curve is measured from
        // where the command began. At (10,10), "q 5 5 10 0" has its control point at (15,15) and
        // ends at (20,10).
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        double a[7];
        auto need = [&](int n) {
            for (int k = 0; k < n; ++k)
                if (!r.number(a[k])) return false;
            return true;
        };
        size_t added = out.size();
        switch (up) {
            case 'Z':
                out.push_back({Op::Close});
                // The pen returns to the subpath's start, from which a relative command after the
                // close is measured.
                cx = sx; cy = sy;
                // Z reads no operands, so repeating it for a stray number would loop forever; with
                // no command set, the number is reported as an error.
                cmd = 0;
                break;
            case 'M':
                if (!need(2)) return fail("move needs two numbers");
                cx = ox + a[0]; cy = oy + a[1]; sx = cx; sy = cy;
                out.push_back({Op::Move, 0, 0, 0, 0, cx, cy});
                break;
            case 'L':
                if (!need(2)) return fail("line needs two numbers");
                cx = ox + a[0]; cy = oy + a[1];
                out.push_back({Op::Line, 0, 0, 0, 0, cx, cy});
                break;
            case 'H':
                if (!need(1)) return fail("horizontal line needs a number");
                cx = ox + a[0];
                out.push_back({Op::Line, 0, 0, 0, 0, cx, cy});
                break;
            case 'V':
                if (!need(1)) return fail("vertical line needs a number");
                cy = oy + a[0];
                out.push_back({Op::Line, 0, 0, 0, 0, cx, cy});
                break;
            case 'Q':
                if (!need(4)) return fail("quadratic curve needs four numbers");
                lcx = ox + a[0]; lcy = oy + a[1]; cx = ox + a[2]; cy = oy + a[3];
                out.push_back({Op::Quad, lcx, lcy, 0, 0, cx, cy});
                break;
            case 'T': {
                if (!need(2)) return fail("smooth quadratic needs two numbers");
                char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                // Mirrors the last control point through the pen: pen (20,0) and control (10,10)
                // give (30,-10). After anything but Q or T the control point is the pen itself,
                // which draws a straight line.
                double qx = (p == 'Q' || p == 'T') ? 2 * cx - lcx : cx, qy = (p == 'Q' || p == 'T') ? 2 * cy - lcy : cy;
                lcx = qx; lcy = qy; cx = ox + a[0]; cy = oy + a[1];
                out.push_back({Op::Quad, qx, qy, 0, 0, cx, cy});
                break;
            }
            case 'C':
                if (!need(6)) return fail("cubic curve needs six numbers");
                // Keeps the second control point, the one a following S mirrors.
                lcx = ox + a[2]; lcy = oy + a[3];
                out.push_back({Op::Cubic, ox + a[0], oy + a[1], lcx, lcy, ox + a[4], oy + a[5]});
                cx = ox + a[4]; cy = oy + a[5];
                break;
            case 'S': {
                if (!need(4)) return fail("smooth cubic needs four numbers");
                char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                double c1x = (p == 'C' || p == 'S') ? 2 * cx - lcx : cx, c1y = (p == 'C' || p == 'S') ? 2 * cy - lcy : cy;
                lcx = ox + a[0]; lcy = oy + a[1];
                out.push_back({Op::Cubic, c1x, c1y, lcx, lcy, ox + a[2], oy + a[3]});
                cx = ox + a[2]; cy = oy + a[3];
                break;
            }
            case 'A': {
                if (!need(3)) return fail("arc needs seven numbers");
                // Flags need their own reader, as number would take "011" for the single value 11.
                if (!r.flag(a[3]) || !r.flag(a[4])) return fail("arc flags must be 0 or 1");
                if (!r.number(a[5]) || !r.number(a[6])) return fail("arc needs seven numbers");
                double ex = ox + a[5], ey = oy + a[6];
                appendArc(out, cx, cy, a[0], a[1], a[2], a[3] != 0, a[4] != 0, ex, ey);
                cx = ex; cy = ey;
                break;
            }
            default: return fail(std::string("unknown path command '") + cmd + "'");
        }
        // Relative steps can add up past the range of a double (an arc adds several commands).
        for (size_t k = added; k < out.size(); ++k) {
            const auto& c = out[k];
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.x1) || !std::isfinite(c.y1) ||
                !std::isfinite(c.x2) || !std::isfinite(c.y2))
                return fail("coordinates out of range");
        }
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(lcx) || !std::isfinite(lcy))
            return fail("coordinates out of range");
        // S and T look at this letter, so any command outside their own family ends the mirroring.
        prev = up == 'Z' ? 0 : cmd;
    }
    return true;
}

}  // namespace rt

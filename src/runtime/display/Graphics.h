#pragma once
// Vector content of a display object: an ordered list of filled and stroked shapes.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

struct GradientStop {
    double offset = 0;  // 0..1
    uint32_t color = 0;
    double alpha = 1;
    bool operator==(const GradientStop&) const = default;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    uint32_t color = 0;  // 0xRRGGBB for Solid
    double alpha = 1;
    std::vector<GradientStop> stops;
    // Linear: from (x0,y0) to (x1,y1). Radial: centre (x0,y0), radius r, focal point (x1,y1).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
    bool operator==(const Paint&) const = default;

    bool visible() const { return kind != Kind::None; }
    static Paint none() { return {}; }
    static Paint solid(uint32_t rgb, double a = 1) {
        Paint p;
        p.kind = Kind::Solid;
        p.color = rgb;
        p.alpha = a;
        return p;
    }
};

// One path command; points are in the owner's local space.
struct PathCommand {
    enum class Op { Move, Line, Quad, Cubic, Close };
    Op op = Op::Move;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;  // control points, then end point
    bool operator==(const PathCommand&) const = default;
};

struct ShapeItem {
    enum class Kind { Rect, Ellipse, Polygon, Path };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, width = 0, height = 0;  // Rect and Ellipse (ellipse inside the box)
    double radius = 0;                           // Rect corner radius
    std::vector<Point> points;                   // Polygon
    std::vector<PathCommand> path;               // Path
    Paint fill;
    Paint stroke;
    double strokeWidth = 0;
    bool operator==(const ShapeItem&) const = default;

    // The item as path commands (rect, ellipse and polygon converted).
    std::vector<PathCommand> toPath() const;
    // Box of the geometry, including half the stroke width.
    Rect bounds() const;
};

class Graphics {
public:
    const std::vector<ShapeItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); pen_ = -1; }
    void add(ShapeItem item) { flushPen(); items_.push_back(std::move(item)); }

    // Drawing calls in the usual style: set fill/stroke, then shapes.
    // A new fill closes the path being drawn.
    void beginFill(uint32_t rgb, double alpha = 1) { flushPen(); fill_ = Paint::solid(rgb, alpha); }
    void beginGradientFill(Paint gradient) { flushPen(); fill_ = std::move(gradient); }
    void endFill();
    void lineStyle(double width, uint32_t rgb = 0, double alpha = 1);
    void noLine() { stroke_ = {}; strokeWidth_ = 0; }
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(const std::vector<Point>& pts);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);

    Rect bounds() const;
    // Whether a filled (or stroked) area contains the local point.
    bool containsPoint(double x, double y) const;

    bool operator==(const Graphics& o) const { return items_ == o.items_; }

private:
    ShapeItem styled(ShapeItem::Kind k) const;
    void flushPen();
    std::vector<ShapeItem> items_;
    Paint fill_;
    Paint stroke_;
    double strokeWidth_ = 0;
    // Index in items_ of the path that moveTo/lineTo/curveTo extend, -1 when none is open.
    long pen_ = -1;
};

// Parses SVG path data ("M 0 0 L 10 0 Q ... C ... Z", absolute and relative, H/V/S/T, and elliptical
// arcs A, which become cubic segments).
// Returns false and a message naming the offending position on a syntax error.
bool parseSvgPath(const std::string& data, std::vector<PathCommand>& out, std::string* error = nullptr);

}  // namespace rt

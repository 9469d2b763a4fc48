#include <gtest/gtest.h>

#include "runtime/display/Graphics.h"

using namespace rt;

TEST(Graphics, PathsDrawnWithThePenCountBeforeAndAfterEndFill) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(100, 0);
    g.lineTo(100, 50);
    // Still open: the path is already part of the content.
    ASSERT_EQ(g.items().size(), 1u);
    EXPECT_EQ(g.bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_TRUE(g.containsPoint(90, 10));
    EXPECT_FALSE(g.containsPoint(10, 40));
    g.endFill();
    g.moveTo(5, 5);  // a lone move draws nothing
    g.beginFill(0x00FF00);
    EXPECT_EQ(g.items().size(), 1u);
    g.drawRect(200, 0, 10, 10);
    g.lineTo(300, 300);  // a new path after the rect, drawn above it
    ASSERT_EQ(g.items().size(), 3u);
    EXPECT_EQ(g.items()[2].kind, ShapeItem::Kind::Path);
}

TEST(Graphics, SvgPathDataAndErrors) {
    std::vector<PathCommand> out;
    ASSERT_TRUE(parseSvgPath("M10 10 h 20 v 20 H 10 z m 5 5 l 1 1 Q 3 3 4 4 T 6 6 C 1 1 2 2 3 3 S 4 4 5 5", out));
    EXPECT_EQ(out.size(), 11u);
    EXPECT_EQ(out[1].x, 30);  // relative h from 10
    EXPECT_EQ(out[5].x, 15);  // relative m after closing returns to the subpath start
    std::string err;
    for (const char* bad : {"10 10", "M 1", "M 1 1 X 3", "M 1 1 C 1 2 3"}) {
        out.clear();
        EXPECT_FALSE(parseSvgPath(bad, out, &err)) << bad;
        EXPECT_NE(err.find("at offset"), std::string::npos) << err;
    }
}

namespace {
ShapeItem filledPath(const std::string& d) {
    ShapeItem s;
    s.kind = ShapeItem::Kind::Path;
    s.fill = Paint::solid(0);
    std::string err;
    EXPECT_TRUE(parseSvgPath(d, s.path, &err)) << d << ": " << err;
    return s;
}
int differences(const std::string& a, const std::string& b) {
    Graphics ga, gb;
    ga.add(filledPath(a));
    gb.add(filledPath(b));
    int n = 0;
    for (int y = -100; y <= 200; y += 4)
        for (int x = -100; x <= 300; x += 4) n += ga.containsPoint(x, y) != gb.containsPoint(x, y);
    return n;
}
}  // namespace

TEST(Graphics, CurveAfterCloseStartsAtTheSubpathStart) {
    // After "z" the pen is back at the start of its subpath; a quadratic curve drawn from there must
    // hit like the same curve after an explicit move to that point.
    EXPECT_EQ(differences("M0 0 H100 V100 Z Q 250 50 0 150 Z", "M0 0 H100 V100 Z M0 0 Q 250 50 0 150 Z"), 0);
}

struct ArcCase {
    const char* what;
    const char* d;
    std::vector<Point> in, out;
};

TEST(Graphics, SvgArcsFollowTheirEllipse) {
    // Filled arcs closed by their chord, probed well inside and outside the curve.
    const std::vector<ArcCase> cases = {
        {"sweep 1 from left to right goes over the top", "M 0 50 A 50 50 0 0 1 100 50 Z",
         {{50, 5}, {10, 40}, {90, 40}}, {{50, 60}, {5, 5}, {95, 5}}},
        {"sweep 0 goes under", "M 0 50 A 50 50 0 0 0 100 50 Z", {{50, 95}, {10, 60}}, {{50, 40}, {5, 95}}},
        {"radii too small grow to reach the end", "M 0 50 A 10 5 0 0 1 100 50 Z", {{50, 30}, {10, 45}}, {{50, 20}, {50, 60}}},
        {"large arc takes the long way round", "M 50 0 A 50 50 0 1 0 100 50 Z",
         {{20, 50}, {50, 95}, {50, 55}}, {{90, 10}, {101, 60}}},
        {"small arc takes the short way", "M 50 0 A 50 50 0 0 1 100 50 Z", {{83, 17}}, {{50, 55}, {20, 50}}},
        {"rotated: the long axis stands upright", "M 0 0 A 50 25 90 0 1 0 100 Z", {{20, 50}, {5, 15}}, {{-5, 50}, {30, 50}}},
        {"relative with flags run together", "M0 50a50 50 0 01100 0z", {{50, 5}, {90, 40}}, {{50, 60}}},
        {"zero radius is a straight line", "M 0 0 A 0 30 0 0 1 100 0 L 100 100 Z", {{90, 10}}, {{10, 90}, {50, -5}}},
    };
    for (const auto& c : cases) {
        Graphics g;
        g.add(filledPath(c.d));
        for (auto p : c.in) EXPECT_TRUE(g.containsPoint(p.x, p.y)) << c.what << " at " << p.x << "," << p.y;
        for (auto p : c.out) EXPECT_FALSE(g.containsPoint(p.x, p.y)) << c.what << " at " << p.x << "," << p.y;
    }
    // Two half arcs make the same circle as an ellipse.
    Graphics arcs, circle;
    arcs.add(filledPath("M 0 50 A 50 50 0 0 1 100 50 A 50 50 0 0 1 0 50 Z"));
    circle.beginFill(0);
    circle.drawEllipse(0, 0, 100, 100);
    int differ = 0, inside = 0;
    for (double y = -4.5; y < 105; y += 1.5)
        for (double x = -4.5; x < 105; x += 1.5) {
            differ += arcs.containsPoint(x, y) != circle.containsPoint(x, y);
            inside += circle.containsPoint(x, y);
        }
    EXPECT_GT(inside, 3000);
    EXPECT_LE(differ, 2);
    // Arcs end exactly where they are told.
    std::vector<PathCommand> out;
    ASSERT_TRUE(parseSvgPath("M 3 4 A 7 9 33 1 1 11.5 -2.25 A 5 5 0 0 0 11.5 -2.25", out));
    EXPECT_EQ(out.back().x, 11.5);
    EXPECT_EQ(out.back().y, -2.25);
    EXPECT_GE(out.size(), 3u) << "a large arc is more than one segment";
    for (size_t i = 1; i < out.size(); ++i) EXPECT_EQ(out[i].op, PathCommand::Op::Cubic);
    std::string err;
    out.clear();
    EXPECT_FALSE(parseSvgPath("M 0 0 A 5 5 0 2 1 10 10", out, &err));
    EXPECT_NE(err.find("arc flags"), std::string::npos) << err;
}

TEST(Graphics, HostileSvgPathDataNeverCrashes) {
    // A fixed, seeded stream of path data: the grammar's commands and numbers, huge and odd
    // numbers, and bytes that do not belong.
    const char* tokens[] = {"M", "m", "L", "l", "H", "h", "V", "v", "C", "c", "S", "s", "Q", "q", "T", "t",
                            "A", "a", "Z", "z", " ", ",", "1", "-2.5", "3e1", ".5", "+4", "1e308", "-9e307",
                            "e", "#", "\xff", "nan", "inf", "0x10", "1.2.3", "--1", "\t"};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Relative steps that together leave the range of a double.
    for (const char* d : {"m 1e308 0 l 1e308 0", "M 0 -1e308 v -1e308", "M0 0 c 0 0 0 0 1e308 1e308 s 1e308 1e308 1e308 1e308"}) {
        std::vector<PathCommand> out;
        std::string err;
        EXPECT_FALSE(parseSvgPath(d, out, &err)) << d;
    }
    int parsed = 0;
    for (int n = 0; n < 5000; ++n) {
        std::string d = n % 2 ? "M 1 2 " : "";
        for (uint32_t i = 0, len = next() % 24; i < len; ++i) {
            d += tokens[(next() >> 8) % std::size(tokens)];
            d += ' ';
        }
        std::vector<PathCommand> out;
        std::string err;
        if (parseSvgPath(d, out, &err)) {
            ++parsed;
            for (auto& c : out) ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << d;
            ShapeItem s;
            s.kind = ShapeItem::Kind::Path;
            s.path = out;
            s.fill = Paint::solid(0);
            Graphics g;
            g.add(s);
            (void)g.containsPoint(1, 1);
        } else {
            EXPECT_NE(err.find("at offset"), std::string::npos) << d;
        }
    }
    EXPECT_GT(parsed, 0);
}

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

/*
 * Pixel tests of the renderer: small display trees are built on a 1280 x 768 stage, drawn to
 * memory and read back at chosen points. The earlier tests probe single features against fixed
 * colours, through a snapshot of the stage or one node drawn on a transparent bitmap. The later
 * ones keep a Renderer alive across many draws and compare it, change after change, with a second
 * renderer that has a shortcut switched off or draws whole, so a stale cache shows up as differing
 * pixels. The fixture resets the global scheduler and application around each test, so no tree
 * outlives its test through them.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>
#include <memory>
#include <string>

#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Filters.h"
#include "runtime/render/Frame.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Snapshot.h"
#include "runtime/text/Layout.h"

using namespace rt;

namespace {

// Channels are int rather than bytes, so that failure messages print numbers; a uint8_t would be
// streamed as a character.
struct Rgb {
    int r, g, b;
};
// Alpha is dropped: 0xFFFF8040 gives 255, 128, 64. Tests that care about coverage read it through
// alphaOf.
Rgb rgbOf(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}
// The shift is on an unsigned value, so the top byte arrives without sign bits and needs no mask.
int alphaOf(uint32_t argb) { return static_cast<int>(argb >> 24); }

// A macro rather than a function, so a failure is reported at the line of the test that used it.
// The pixel expression is evaluated once, into c_, which matters when it is a whole shot(). The
// do/while makes it one statement, usable after an if without braces. Three steps of slack per
// channel absorb rounding in blends such as half of 255.
#define EXPECT_RGB_NEAR(px, R, G, B)              \
    do {                                          \
        Rgb c_ = rgbOf(px);                       \
        EXPECT_NEAR(c_.r, R, 3) << "red";         \
        EXPECT_NEAR(c_.g, G, 3) << "green";       \
        EXPECT_NEAR(c_.b, B, 3) << "blue";        \
    } while (0)

// The offset goes into the geometry and the node's position stays untouched, so a later setX or
// setPosition adds to x and y. Tests that want to move a shape freely therefore pass 0, 0 here and
// position the node.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t rgb = 0xFF0000) {
    auto s = std::make_shared<Shape>();
    s->graphics.beginFill(rgb);
    s->graphics.drawRect(x, y, w, h);
    return s;
}

// A text field of the given box and text size at (x, y).
std::shared_ptr<TextField> textField(const std::string& text, double x, double y, double w, double h, double size,
                                     uint32_t color = 0x000000) {
    auto tf = std::make_shared<TextField>();
    tf->setBox(w, h);
    TextFormat f;
    f.size = size;
    f.color = color;
    tf->setDefaultTextFormat(f);
    tf->setText(text);
    tf->setPosition(x, y);
    return tf;
}

class RenderTest : public ::testing::Test {
protected:
    // The globals are reset before the stage is built, so its constructor already meets a clean
    // state, even when an earlier test in the same process failed halfway.
    void SetUp() override {
        scheduler().reset();
        Application::instance().reset();
        stage = std::make_shared<Stage>();
    }
    // Reverse order of SetUp: the fixture lets go of its tree first, while the scheduler and
    // application are still as the test left them, and resets those afterwards. The test body's
    // local nodes are already released by now.
    void TearDown() override {
        stage.reset();
        scheduler().reset();
        Application::instance().reset();
    }
    // At the default size one output pixel is one design pixel, so probes can use stage
    // coordinates directly. The check is EXPECT because ASSERT cannot be used in a function that
    // returns a value; a test that wants to stop on null asserts on the result itself.
    BitmapDataPtr shot(int w = 1280, int h = 768) {
        auto bd = render::snapshot(*stage, w, h);
        EXPECT_NE(bd, nullptr);
        return bd;
    }
    // The node drawn alone on a transparent bitmap (design pixels).
    BitmapDataPtr alone(const Node& n, int w = 600, int h = 600) {
        // The bitmap starts fully transparent, so a pixel nothing touched reads exactly 0. Passing
        // the local matrix keeps the node's own position and scale: a holder at (10, 10) lands at
        // 10, not at 0. Parents are not applied.
        auto bd = std::make_shared<BitmapData>(w, h, true, 0);
        EXPECT_TRUE(render::drawToBitmap(n, *bd, n.localMatrix()));
        return bd;
    }
    StagePtr stage;
};

TEST_F(RenderTest, RectLandsOnOutputPixelsWithExactFit) {
    stage->addChild(rect(100, 200, 200, 100));
    struct Case {
        int w, h;
        double sx, sy;
    };
    // Width and height scale independently, without letterboxing. For 640 x 768 the rectangle
    // spans x 50 to 150 and y 200 to 300; for 2560 x 384 it spans x 200 to 600 and y 100 to 150.
    for (Case c : {Case{1280, 768, 1, 1}, Case{640, 768, 0.5, 1}, Case{2560, 384, 2, 0.5}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto bd = shot(c.w, c.h);
        int l = static_cast<int>(100 * c.sx), r = static_cast<int>(300 * c.sx);
        int t = static_cast<int>(200 * c.sy), b = static_cast<int>(300 * c.sy);
        int my = (t + b) / 2, mx = (l + r) / 2;
        // The scales put the edges on whole pixels, so colours can be compared exactly: the first
        // and last pixel inside are pure red and their outer neighbours pure white. A half-pixel
        // shift in the mapping would blend an edge and fail here.
        EXPECT_EQ(bd->getPixel32(l, my), 0xFFFF0000u);
        EXPECT_EQ(bd->getPixel32(r - 1, my), 0xFFFF0000u);
        EXPECT_EQ(bd->getPixel32(mx, t), 0xFFFF0000u);
        EXPECT_EQ(bd->getPixel32(mx, b - 1), 0xFFFF0000u);
        EXPECT_EQ(bd->getPixel32(l - 1, my), 0xFFFFFFFFu);
        EXPECT_EQ(bd->getPixel32(r, my), 0xFFFFFFFFu);
        EXPECT_EQ(bd->getPixel32(mx, t - 1), 0xFFFFFFFFu);
        EXPECT_EQ(bd->getPixel32(mx, b), 0xFFFFFFFFu);
    }
}

TEST_F(RenderTest, TransformsAndDrawOrderApply) {
    auto parent = std::make_shared<Container>();
    parent->graphics.beginFill(0x0000FF);
    parent->graphics.drawRect(0, 0, 100, 100);  // below the child
    parent->setPosition(400, 100);
    parent->setScale(2);
    parent->addChild(rect(50, 0, 50, 50, 0x00FF00));
    stage->addChild(parent);
    // The parent's 100 x 100 square, doubled and moved, covers (400, 100) to (600, 300). The
    // child's local x 50 to 100 and y 0 to 50 becomes (500, 100) to (600, 200), so (550, 150) hits
    // the child and (550, 250) the parent graphics below it.
    auto bd = shot();
    EXPECT_EQ(bd->getPixel32(450, 150), 0xFF0000FFu);  // parent graphics
    EXPECT_EQ(bd->getPixel32(550, 150), 0xFF00FF00u);  // child on top, scaled with the parent
    EXPECT_EQ(bd->getPixel32(550, 250), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(650, 150), 0xFFFFFFFFu);
}

TEST_F(RenderTest, AlphaAndColorTransformChangeThePixel) {
    struct Case {
        const char* name;
        double parentAlpha, alpha;
        ColorTransform ct;
        Rgb expect;  // red square on white
    };
    ColorTransform toBlue;
    // Multiplier first, then offset: red 255 times 0 gives 0, and blue 0 plus 255 gives 255, so
    // the red square turns blue.
    toBlue.redMultiplier = 0;
    toBlue.blueOffset = 255;
    ColorTransform halfAlpha;
    halfAlpha.alphaMultiplier = 0.5;
    // Expected values are the square blended over white. Alpha 0.5 leaves green and blue at about
    // 128; 0.5 on the parent times 0.5 on the child is 0.25, which leaves 255 * 0.75, about 191.
    // The half tint stays opaque and mixes red and green to 128 each.
    const Case cases[] = {
        {"alpha", 1, 0.5, {}, {255, 128, 128}},
        {"alpha multiplied down the tree", 0.5, 0.5, {}, {255, 191, 191}},
        {"multiplier and offset", 1, 1, toBlue, {0, 0, 255}},
        {"tint", 1, 1, ColorTransform::tint(0x00FF00, 0.5), {128, 128, 0}},
        {"colour transform alpha", 1, 1, halfAlpha, {255, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage is shared by the rows, so the previous square has to go; otherwise it would
        // show through the translucent ones.
        stage->removeChildren();
        auto parent = std::make_shared<Container>();
        parent->setAlpha(c.parentAlpha);
        auto s = rect(100, 100, 100, 100);
        s->setAlpha(c.alpha);
        s->colorTransform = c.ct;
        parent->addChild(s);
        stage->addChild(parent);
        EXPECT_RGB_NEAR(shot()->getPixel32(150, 150), c.expect.r, c.expect.g, c.expect.b);
    }
}

TEST_F(RenderTest, ParentColorTransformReachesBitmapsPerPixel) {
    auto data = std::make_shared<BitmapData>(20, 20, true, 0xFFFF0000);
    data->setPixel32(0, 0, 0);  // a transparent pixel stays transparent
    auto bmp = std::make_shared<Bitmap>(data, false);
    auto holder = std::make_shared<Container>();
    holder->colorTransform = ColorTransform::solid(0x00FF00);
    holder->addChild(bmp);
    holder->setPosition(10, 10);
    // The 20 x 20 bitmap lands on pixels 10 to 29. Pixel (20, 20) takes the solid colour, (10, 10)
    // is the cleared source pixel, which must not be filled with green, and (35, 35) lies outside
    // the bitmap.
    auto bd = alone(*holder, 40, 40);
    EXPECT_EQ(bd->getPixel32(20, 20), 0xFF00FF00u);
    EXPECT_EQ(bd->getPixel32(10, 10), 0u);
    EXPECT_EQ(bd->getPixel32(35, 35), 0u);
}

TEST_F(RenderTest, GlowAndShadowFilters) {
    // A red 100 x 100 square at (200, 200), blue filter.
    struct Case {
        const char* name;
        Filter f;
        int insideAlpha;        // at the centre; -1: opaque red expected
        bool glowOutsideLeft;   // (195, 250)
        bool glowOutsideRight;  // (305, 250)
        bool bluishInsideEdge;  // (202, 250)
    };
    // The centre is 50 pixels from each edge, out of reach of a blur of 16, so it shows the source
    // alone, or nothing under knockout. The shadow is shifted 20 to the right, to x 220 to 320: it
    // covers (305, 250), leaves (195, 250) clear, and is hidden by the square at (202, 250).
    const Case cases[] = {
        {"glow", Filter::glow(0x0000FF, 1, 16, 16, 2), -1, true, true, false},
        {"knockout glow", Filter::glow(0x0000FF, 1, 16, 16, 2, 1, false, true), 0, true, true, false},
        {"inner glow", Filter::glow(0x0000FF, 1, 16, 16, 2, 1, true), -1, false, false, true},
        {"drop shadow to the right", Filter::dropShadow(20, 0, 0x0000FF, 1, 8, 8, 1), -1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = rect(200, 200, 100, 100);
        s->filters = {c.f};
        auto bd = alone(*s);
        uint32_t centre = bd->getPixel32(250, 250);
        if (c.insideAlpha < 0) EXPECT_EQ(centre, 0xFFFF0000u);
        else EXPECT_EQ(alphaOf(centre), c.insideAlpha);
        uint32_t left = bd->getPixel32(195, 250), right = bd->getPixel32(305, 250);
        // An alpha up to 20 of 255 counts as no glow, so faint blur tails do not decide a row.
        EXPECT_EQ(alphaOf(left) > 20, c.glowOutsideLeft) << std::hex << left;
        EXPECT_EQ(alphaOf(right) > 20, c.glowOutsideRight) << std::hex << right;
        // The colour is checked just where a glow is expected; a transparent pixel has no
        // meaningful colour to compare.
        if (c.glowOutsideRight) EXPECT_RGB_NEAR(right, 0, 0, 255);
        // Blue at the inner edge can only come from an effect drawn over the red square, which
        // tells the inner glow from the outer ones.
        Rgb edge = rgbOf(bd->getPixel32(202, 250));
        EXPECT_EQ(edge.b > 60, c.bluishInsideEdge) << edge.r << "," << edge.b;
        EXPECT_EQ(bd->getPixel32(20, 20), 0u);  // far away nothing
    }
}

TEST_F(RenderTest, FilterBlurScalesWithTheOutput) {
    auto s = rect(200, 200, 100, 100);
    s->filters = {Filter::glow(0x0000FF, 1, 16, 16, 2)};
    stage->addChild(s);
    // Blur sizes are in design units, so doubling the output must double the blur in pixels. On
    // the white stage a stronger blue glow lowers the red channel, which makes red a measure of
    // its strength. The slack of 12 allows for the blur being computed on two different pixel
    // grids.
    auto small = shot(1280, 768), big = shot(2560, 1536);
    // 6 design pixels outside the edge: the same glow at both sizes.
    EXPECT_NEAR(rgbOf(small->getPixel32(194, 250)).r, rgbOf(big->getPixel32(388, 500)).r, 12);
}

TEST_F(RenderTest, MaskClipsToTheMaskShape) {
    auto holder = std::make_shared<Container>();
    holder->setPosition(100, 0);
    stage->addChild(holder);
    auto content = rect(0, 0, 400, 400);
    content->setPosition(50, 50);
    holder->addChild(content);
    // Unparented: geometry in the masked node's parent (holder) space.
    auto m = std::make_shared<Shape>();
    m->graphics.beginFill(0x00FF00, 0.2);  // colour and alpha of a mask do not show
    m->graphics.drawRect(100, 100, 100, 100);
    content->mask = m;
    // The content covers stage x 150 to 550 and y 50 to 450, the mask x 200 to 300 and y 100 to
    // 200. So (190, 150) and (350, 150) would both be red if the mask were ignored.
    auto bd = shot();
    EXPECT_EQ(bd->getPixel32(250, 150), 0xFFFF0000u);  // holder (100) + mask (100..200)
    EXPECT_EQ(bd->getPixel32(190, 150), 0xFFFFFFFFu);  // content, outside the mask
    EXPECT_EQ(bd->getPixel32(350, 150), 0xFFFFFFFFu);

    // A mask placed on the stage uses its own stage transform and is not drawn itself.
    m->setPosition(300, 0);
    // The same mask object now has a parent, so its rectangle is placed by the stage: x 300 + 100
    // to 300 + 200. The visible window moves from x 200 to 300 over to x 400 to 500, and the old
    // spot must turn white again.
    stage->addChild(m);
    bd = shot();
    EXPECT_EQ(bd->getPixel32(450, 150), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(250, 150), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(450, 50), 0xFFFFFFFFu);  // the content ends at y 50; the mask is not drawn
}

TEST_F(RenderTest, HiddenNodesAreNotDrawn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*hide)(Node&);
    };
    const Case cases[] = {
        {"invisible", [](Node& n) { n.setVisible(false); }},
        {"alpha 0", [](Node& n) { n.setAlpha(0); }},
        {"zero scale", [](Node& n) { n.setScaleX(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        auto parent = std::make_shared<Container>();
        auto s = rect(100, 100, 100, 100);
        s->filters = {Filter::glow()};
        parent->addChild(s);
        stage->addChild(parent);
        // The parent is hidden, not the square, so the state has to reach the whole subtree. The
        // child has a glow because a filter takes a path of its own: the probe at x 98, two pixels
        // left of the square, would catch a glow drawn without its source.
        c.hide(*parent);
        auto bd = shot();
        EXPECT_EQ(bd->getPixel32(150, 150), 0xFFFFFFFFu);
        EXPECT_EQ(bd->getPixel32(98, 150), 0xFFFFFFFFu);
    }
}

TEST_F(RenderTest, GradientsAndStrokes) {
    auto s = std::make_shared<Shape>();
    Paint lin;
    lin.kind = Paint::Kind::Linear;
    lin.x0 = 0; lin.x1 = 200;
    // Stops are position, colour and alpha, with positions running from 0 to 1 between x0 and x1.
    lin.stops = {{0, 0xFF0000, 1}, {1, 0x0000FF, 1}};
    s->graphics.beginGradientFill(lin);
    s->graphics.drawRect(0, 0, 200, 50);
    s->graphics.endFill();
    s->graphics.lineStyle(10, 0x00FF00);
    s->graphics.moveTo(0, 100);
    s->graphics.lineTo(200, 100);
    s->graphics.endFill();
    auto bd = alone(*s, 220, 120);
    // Pixel 2 has its centre at 2.5 of 200, or 1.25 % along the gradient: red 255 * 0.9875 is
    // about 252 and blue about 3. Pixel 198 mirrors it.
    EXPECT_RGB_NEAR(bd->getPixel32(2, 25), 252, 0, 3);
    EXPECT_RGB_NEAR(bd->getPixel32(198, 25), 3, 0, 252);
    EXPECT_EQ(bd->getPixel32(100, 97), 0xFF00FF00u);
    EXPECT_EQ(bd->getPixel32(203, 100) >> 24, 255u);  // round cap past the end
    EXPECT_EQ(bd->getPixel32(100, 90), 0u);
}

TEST_F(RenderTest, SvgArcDrawsAHalfDisc) {
    // The upper half of a disc of radius 40 around (60, 60): an arc over the top, closed by its chord.
    ShapeItem half;
    half.kind = ShapeItem::Kind::Path;
    half.fill = Paint::solid(0xFF0000);
    // The end points are 80 apart, the full diameter, so both possible arcs are half circles and
    // the sweep flag alone decides. With 1 the arc runs over the top; a parser that misread the
    // flags would draw the lower half instead. A failed parse ends the test, since there would be
    // nothing to draw.
    ASSERT_TRUE(parseSvgPath("M 20 60 A 40 40 0 0 1 100 60 Z", half.path));
    auto s = std::make_shared<Shape>();
    s->graphics.add(half);
    auto bd = alone(*s, 120, 120);
    struct Probe {
        int x, y;
        bool inside;
    };
    // Probes keep clear of the antialiased rim, so alpha is exactly 255 or 0. The top of the disc
    // is at y 20, hence 23 inside and 17 outside. The points at y 30 near both sides lie about 46
    // from the centre: a bounding box would contain them, the disc does not.
    for (auto p : {Probe{60, 40, true}, Probe{60, 23, true}, Probe{25, 55, true}, Probe{95, 55, true},
                   Probe{60, 17, false}, Probe{60, 66, false}, Probe{24, 30, false}, Probe{96, 30, false}})
        EXPECT_EQ(alphaOf(bd->getPixel32(p.x, p.y)), p.inside ? 255 : 0) << p.x << "," << p.y;
}

TEST_F(RenderTest, TextDrawsInsideItsBoxWithTheNodeAlpha) {
    auto tf = std::make_shared<TextField>();
    tf->setBox(100, 60);
    TextFormat f;
    f.size = 40;
    f.color = 0x000000;
    tf->setDefaultTextFormat(f);
    tf->setText("WWWWWWWW");  // far wider than the box
    tf->setPosition(100, 100);
    stage->addChild(tf);
    // Without a Pango layout there are no glyphs to look at, so the test is skipped rather than
    // failed.
    if (!tf->layout().pango()) GTEST_SKIP() << "no text layout in this build";
    // The lowest green value in a half-open rectangle. Text is black on white, so one channel is
    // enough: 255 means no ink at all, and values near 0 mean solid glyph strokes.
    auto darkest = [](const BitmapData& bd, int x0, int y0, int x1, int y1) {
        int d = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) d = std::min(d, rgbOf(bd.getPixel32(x, y)).g);
        return d;
    };
    auto bd = shot();
    EXPECT_LT(darkest(*bd, 100, 100, 200, 160), 40);     // glyphs in the box
    EXPECT_EQ(darkest(*bd, 200, 90, 400, 170), 255);     // clipped at the box's right edge
    tf->setAlpha(0.5);
    // Black at alpha 0.5 over white gives about 128. The bounds of 100 and 160 leave room for
    // antialiased strokes, yet exclude both full black and nearly invisible text.
    int half = darkest(*shot(), 100, 100, 200, 160);
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 160);
}

TEST_F(RenderTest, LanguageTagChoosesTheGlyphForms) {
    // Han characters whose Japanese and simplified Chinese forms differ.
    auto draw = [this](const std::string& language) {
        auto tf = std::make_shared<TextField>();
        tf->setBox(320, 90);
        TextFormat f;
        f.size = 60;
        tf->setDefaultTextFormat(f);
        tf->setText("直角骨");
        tf->language = language;
        return alone(*tf, 320, 90);
    };
    // Counts pixels by alpha, which is the glyph coverage here because the background is
    // transparent; colour plays no part. Both pictures must have the same size, as the bounds are
    // taken from the first.
    auto differing = [](const BitmapData& a, const BitmapData& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += alphaOf(a.getPixel32(x, y)) != alphaOf(b.getPixel32(x, y));
        return n;
    };
    auto ja = draw("ja"), zh = draw("zh-CN"), untagged = draw("");
    if (!TextField().layout().pango()) GTEST_SKIP() << "no text layout in this build";
    // A threshold of 100 pixels asks for different glyph shapes, not a few rounding differences
    // along the edges. The untagged text must differ from the Japanese too, so the tag has a
    // visible effect against the default.
    EXPECT_GT(differing(*ja, *zh), 100);
    EXPECT_GT(differing(*ja, *untagged), 100);
    // Exactly 0 is expected here: a region subtag must not change the Japanese forms, and plain zh
    // must select the same forms as zh-CN.
    EXPECT_EQ(differing(*ja, *draw("ja-JP")), 0);
    EXPECT_EQ(differing(*zh, *draw("zh")), 0);
}

TEST_F(RenderTest, BadValuesDrawNothingAndNeverCrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // These lambdas capture nan and inf, so they need std::function; a plain function pointer
        // could not hold them.
        std::function<void(Shape&)> spoil;
    };
    const Case cases[] = {
        {"NaN position", [&](Shape& s) { s.setX(nan); }},
        {"infinite scale", [&](Shape& s) { s.setScaleY(inf); }},
        {"NaN alpha", [&](Shape& s) { s.setAlpha(nan); }},
        {"NaN geometry", [&](Shape& s) { s.graphics.clear(); s.graphics.beginFill(0xFF0000); s.graphics.drawRect(nan, 0, 100, 100); }},
        {"far away", [&](Shape& s) { s.setPosition(1e15, -1e15); s.filters = {Filter::glow()}; }},
        {"wild filter", [&](Shape& s) {
            Filter f = Filter::dropShadow(nan, inf, 0, -3, inf, -5, nan, -7, false, true);
            s.filters = {f, Filter::glow(0, 1, 1e9, 1e9, 1e9, 1000)};
        }},
        {"NaN colour transform", [&](Shape& s) { s.colorTransform.alphaMultiplier = nan; s.filters = {Filter::glow()}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        // A new shape per row, because a NaN or infinity set by one row would otherwise stay in
        // the node and blur which value is being tried.
        auto s = rect(100, 100, 100, 100);
        c.spoil(*s);
        // On top of the row's own bad value, each shape gets a mask with NaN geometry, so the
        // clipping code meets one as well.
        s->mask = rect(nan, 0, 10, 10);
        stage->addChild(s);
        // A null result ends the test at once; otherwise the renderer has coped with the values if
        // it simply returns a picture.
        for (int i = 0; i < 3; ++i) ASSERT_NE(shot(320, 192), nullptr);  // cached paths too
    }
}

TEST_F(RenderTest, SnapshotIsOpaqueAndSavesAPng) {
    stage->addChild(rect(0, 0, 10, 10));
    auto bd = shot(320, 192);
    ASSERT_NE(bd, nullptr);
    EXPECT_FALSE(bd->transparent());
    // Samples the picture on a grid of 7 pixels, 28 rows by 46 columns, which reaches the bare
    // background as well as the small square in the corner.
    for (int y = 0; y < 192; y += 7)
        for (int x = 0; x < 320; x += 7) ASSERT_EQ(alphaOf(bd->getPixel32(x, y)), 255) << x << "," << y;

    // The process id keeps test runs in parallel from writing into each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("washday-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "shot.png").string();
    std::string err;
    ASSERT_TRUE(render::snapshotToPng(*stage, 320, 192, file, &err)) << err;
    // Reading the file back with cairo checks it independently of the code that wrote it. Cairo
    // reports a failed load through the surface status instead of a null pointer, so the status is
    // what has to be tested.
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 320);
    EXPECT_EQ(cairo_image_surface_get_height(png), 192);
    cairo_surface_destroy(png);

    // Errors name what is at fault and never crash.
    std::string bad = (dir / "missing" / "shot.png").string();
    EXPECT_FALSE(render::savePng(*bd, bad, &err));
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    // A size of zero is refused with null, and the message spells the size out as 0x100. The next
    // call shows that the error string is optional, with a height of 1048576, far beyond the 32767
    // that a cairo image can have.
    EXPECT_EQ(render::snapshot(*stage, 0, 100, &err), nullptr);
    EXPECT_NE(err.find("0x100"), std::string::npos) << err;
    EXPECT_EQ(render::snapshot(*stage, 100, 1 << 20), nullptr);
    EXPECT_FALSE(render::savePng(*bd, "", &err));
    std::filesystem::remove_all(dir);
}

// Pixels of the stage drawn by `r` at 640 x 384.
std::vector<uint32_t> drawWith(render::Renderer& r, const Stage& st) {
    // The surface is new and transparent on each call while the caller keeps the renderer, so its
    // caches live on from draw to draw. The output is half the stage size: a move of 1 design
    // pixel is half an output pixel.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 384);
    cairo_t* cr = cairo_create(s);
    r.drawStage(cr, st, 640, 384);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    // The pixels are then copied out because that memory goes away with the surface.
    cairo_surface_flush(s);
    auto* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    std::vector<uint32_t> px(d, d + 640 * 384);  // stride is 640 * 4 for this width
    cairo_surface_destroy(s);
    return px;
}

// Largest difference of any channel between two pictures.
int maxDiff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Walks the four bytes of each pixel, alpha included, by shifting 0, 8, 16 and 24 bits. The
    // loop takes its length from the first picture, so both need the same size.
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int sh = 0; sh < 32; sh += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> sh) & 0xFF) - static_cast<int>((b[i] >> sh) & 0xFF)));
    return worst;
}

TEST_F(RenderTest, CachedDrawingFollowsEveryChange) {
    auto s = std::make_shared<Shape>();
    s->graphics.lineStyle(4, 0x3D3A4B);
    s->graphics.beginFill(0xFF6B6B);
    s->graphics.drawRoundRect(0, 0, 150, 100, 20);
    // The quarter pixel and the rotation make the shape's edges antialiased, so a cached picture
    // copied at a wrong sub-pixel offset gives visibly different edge values.
    s->setPosition(100.25, 80);
    s->setRotation(10);
    auto glowing = rect(0, 0, 120, 80, 0x6BCB77);
    glowing->setPosition(400, 200);
    glowing->filters = {Filter::glow(0x3D3A4B, 1, 10, 10, 2)};
    // Bottom children that stay the same are drawn from the stage's cached bottom layer.
    auto scenery = std::make_shared<Container>();
    auto hill = rect(0, 0, 300, 120, 0x3E9B55);
    hill->setRotation(5);
    scenery->addChild(hill);
    scenery->setPosition(600.5, 250);
    auto caption = std::make_shared<TextField>();
    caption->setBox(260, 70);
    TextFormat tfmt;
    tfmt.size = 30;
    tfmt.bold = true;
    tfmt.color = 0x2E2B3F;
    caption->setDefaultTextFormat(tfmt);
    caption->setText("WASH DAY");
    caption->setPosition(120.25, 260.5);
    // Changes every draw, so the layer stops below it and what lies above is copied from its own picture.
    auto blink = rect(0, 700, 20, 20, 0xFFD23F);
    // The order decides what is cached how: scenery lies below the blinking square and can join
    // the bottom layer, while the shape, the caption and the glowing box lie above it and need
    // pictures of their own.
    stage->addChild(scenery);
    stage->addChild(blink);
    stage->addChild(s);
    stage->addChild(caption);
    stage->addChild(glowing);
    const bool hasText = caption->layout().pango() != nullptr;

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on one another and are not undone unless a row does so itself: "layer
    // child shown" relies on the row before it, and "text alpha" first clears the colour transform
    // of the previous row. Keep that in mind when inserting or moving a row.
    const Change changes[] = {
        {"unchanged", [] {}},
        {"whole-pixel move", [&] { s->setX(s->x() + 3); glowing->setY(glowing->y() + 2); }},
        {"sub-pixel move", [&] { s->setX(s->x() + 0.5); glowing->setX(glowing->x() + 0.3); }},
        {"new colour", [&] { s->graphics.clear(); s->graphics.beginFill(0x3FA7D6); s->graphics.drawCircle(50, 50, 40); }},
        {"colour transform", [&] { s->colorTransform = ColorTransform::tint(0xFFD23F, 0.5); }},
        {"alpha", [&] { glowing->setAlpha(0.5); }},
        {"filter setting", [&] { glowing->filters[0].color = 0xFF0000; }},
        {"child of a filtered container", [&] {
            auto box = std::make_shared<Container>();
            box->filters = {Filter::dropShadow()};
            box->addChild(rect(0, 0, 50, 50, 0xB392F0));
            box->setPosition(300, 300);
            stage->addChild(box);
            // Another renderer draws the new box before its child moves. The cached renderer under
            // test has not seen that draw and must still notice the child's change, so tracking
            // changes cannot depend on a single renderer consuming them.
            drawWith(render::defaultRenderer(), *stage);
            std::static_pointer_cast<Shape>(box->getChildAt(0))->setX(20);
        }},
        {"text", [&] { caption->setText("SOCKS"); }},
        {"text format of a range", [&] { TextFormat f; f.color = 0xFF6B6B; caption->setTextFormat(f, 1, 3); }},
        {"default format", [&] { TextFormat f = tfmt; f.italic = true; caption->setDefaultTextFormat(f); caption->setText("SOCKS"); }},
        {"html text", [&] { caption->setHtmlText("<font color=\"#3FA7D6\">WET</font> <b>SHIRT</b>"); }},
        {"text box", [&] { caption->setBox(90, 70); }},
        {"word wrap", [&] { caption->wordWrap = true; caption->multiline = true; }},
        {"text colour transform", [&] { caption->colorTransform = ColorTransform::tint(0xFFD23F, 0.6); }},
        {"text alpha", [&] { caption->colorTransform = {}; caption->setAlpha(0.4); }},
        {"text scale", [&] { caption->setAlpha(1); caption->setScale(1.3); }},
        {"text sub-pixel move", [&] { caption->setX(caption->x() + 0.4); }},
        {"text whole-pixel move", [&] { caption->setY(caption->y() + 7); }},
        {"layer child inside a container", [&] { hill->setRotation(-8); }},
        {"layer container moves a sub-pixel", [&] { scenery->setY(scenery->y() + 0.5); }},
        {"layer child colour transform", [&] { hill->colorTransform = ColorTransform::tint(0xB392F0, 0.5); }},
        {"layer child hidden", [&] { scenery->setVisible(false); }},
        {"layer child shown", [&] { scenery->setVisible(true); }},
        {"layer order", [&] { stage->setChildIndex(s.get(), 0); }},
        {"layer child removed", [&] { stage->removeChild(scenery.get()); }},
        {"new bottom child", [&] { stage->addChildAt(rect(500, 500, 200, 100, 0xA0684A), 0); }},
        {"layer child becomes a mask", [&] { glowing->mask = s; }},
        {"mask dropped", [&] { glowing->mask = nullptr; }},
        {"stage graphics", [&] { stage->graphics.beginFill(0xFFF4E0); stage->graphics.drawCircle(900, 500, 120); }},
        {"stage background", [&] { stage->backgroundColor = 0x8FD3F4; }},
    };
    // The reference renderer has its shape cache off and so shows what the tree looks like now;
    // the other one has to agree with it after each change.
    render::Renderer cached, plain;
    plain.setShapeCache(false);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        for (int i = 0; i < 8; ++i) {  // the caches fill over the first draws, then copy
            // Moves by 1.5 design pixels, or 0.75 output pixels, so the square is different in
            // each of the eight draws.
            blink->setX(blink->x() + 1.5);
            auto got = drawWith(cached, *stage);
            // Two steps per channel are allowed because a picture composited from a cache can
            // round differently from direct drawing. A stale picture would be off by far more.
            EXPECT_LE(maxDiff(got, drawWith(plain, *stage)), 2) << "draw " << i;
        }
        // Matching pixels alone would also pass with a cache that is not used, so the counters
        // have to show hits. They are read after the eighth draw, once things have settled.
        EXPECT_GT(cached.stats().cacheHits, 0);
        if (hasText) {
            // The caption is the one text field in this tree. Exactly 1 after many draws also
            // means that the counter describes a single draw rather than a running total.
            EXPECT_EQ(cached.stats().textHits, 1);
        }
        EXPECT_GT(cached.stats().layerNodes, 0);
    }
}

// A tree shaped like a game's: a root clip holding a scene of nested containers, text among them,
// and a part that moves every frame. The layer forms inside the containers; the pixels stay those
// of a plain draw through every change.
TEST_F(RenderTest, BottomLayerFormsInsideNestedContainers) {
    auto root = std::make_shared<Container>();
    auto scene = std::make_shared<Container>();
    // At half size 10.5 becomes 5.25, so the whole scene starts at a fraction of an output pixel
    // and the layer has to reproduce that offset.
    scene->setPosition(10.5, 4);
    auto sky = rect(0, 0, 1280, 768, 0x8FD3F4);
    auto hill = rect(0, 500, 1280, 268, 0x3E9B55);
    hill->setRotation(2);
    auto panel = std::make_shared<Container>();
    panel->setPosition(300, 200);
    panel->addChild(rect(0, 0, 400, 200, 0xFFF4E0));
    auto label = textField("SOCKS", 40, 60, 300, 60, 32, 0x2E2B3F);
    panel->addChild(label);
    auto mover = rect(0, 0, 60, 60, 0xFF6B6B);
    scene->addChild(sky);
    scene->addChild(hill);
    scene->addChild(panel);
    // The mover comes last in the scene, so everything before it in drawing order is a candidate
    // for the layer, although it sits two containers below the stage.
    scene->addChild(mover);
    root->addChild(scene);
    stage->addChild(root);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The rows are cumulative here too: "mask inside" removes the filter of the row before it, and
    // the last rows hide and show the same panel.
    const Change changes[] = {
        {"settles", [] {}},
        {"text inside the layer", [&] { label->setText("SHIRTS"); }},
        {"container sub-pixel move", [&] { panel->setX(panel->x() + 0.25); }},
        {"container alpha", [&] { panel->setAlpha(0.6); }},
        {"outer container colour transform", [&] { scene->colorTransform = ColorTransform::tint(0xFFD23F, 0.3); }},
        {"child added inside", [&] { panel->addChild(rect(10, 150, 50, 30, 0xB392F0)); }},
        {"child removed", [&] { scene->removeChild(hill.get()); }},
        {"filter on a container", [&] { panel->filters = {Filter::glow(0x3D3A4B, 1, 8, 8, 2)}; }},
        {"mask inside", [&] { panel->filters.clear(); label->mask = rect(0, 0, 120, 60); }},
        {"mask gone", [&] { label->mask = nullptr; }},
        {"hidden container", [&] { panel->setVisible(false); }},
        {"shown again", [&] { panel->setVisible(true); }},
    };
    render::Renderer cached, plain;
    plain.setShapeCache(false);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        // A change can break the layer up, and it takes some draws to form again, so the best of
        // the eight draws is judged instead of the last.
        int mostInLayer = 0;
        for (int i = 0; i < 8; ++i) {
            // Half of 7.5 is 3.75 output pixels per draw. Over 12 changes of 8 draws the mover
            // travels 720 design pixels, so it is still on the stage at the end and keeps dirtying
            // the picture.
            mover->setX(mover->x() + 7.5);
            auto got = drawWith(cached, *stage);
            EXPECT_LE(maxDiff(got, drawWith(plain, *stage)), 2) << "draw " << i;
            mostInLayer = std::max(mostInLayer, cached.stats().layerNodes);
        }
        // Everything below the mover at least: the root, the scene and the sky.
        EXPECT_GE(mostInLayer, 3);
    }
}

// A target that keeps the last draw's pixels (the window's) gets only what changed over the bottom
// layer drawn again: every draw the same pixels as drawing all of it, as parts move, glow, change
// text, appear, vanish, leave the output and as the layer itself changes; a target that is not the
// one drawn last (or was cleared meanwhile and says so) is drawn whole.
TEST_F(RenderTest, KeptTargetGetsOnlyWhatChangedDrawnAgain) {
    auto scene = std::make_shared<Container>();
    scene->addChild(rect(0, 0, 1280, 768, 0x8FD3F4));
    auto hill = rect(0, 500, 1280, 268, 0x3E9B55);
    hill->setRotation(2);
    scene->addChild(hill);
    stage->addChild(scene);
    auto mover = rect(0, 0, 60, 60, 0xFF6B6B);
    auto glowing = std::make_shared<Container>();
    glowing->addChild(rect(0, 0, 80, 40, 0xFFF4E0));
    glowing->filters = {Filter::glow(0x3D3A4B, 1, 12, 12, 2)};
    glowing->setPosition(700, 300);
    auto label = textField("SOCKS", 200, 600, 300, 60, 32, 0x2E2B3F);
    stage->addChild(mover);
    stage->addChild(glowing);
    stage->addChild(label);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Unlike the tables above, each change here is applied four times in a row, so it must bear
    // repeating: the text toggles between two words, and removal first asks whether there is still
    // a parent. At (1270, 760) a corner of 10 x 8 design pixels is all that stays in view.
    const Change changes[] = {
        {"moves", [&] { mover->setX(mover->x() + 37.5); glowing->setY(glowing->y() + 11.25); }},
        {"text", [&] { label->setText(label->text() == "SOCKS" ? "SHIRTS" : "SOCKS"); }},
        {"hidden", [&] { glowing->setVisible(false); }},
        {"shown", [&] { glowing->setVisible(true); }},
        {"off the output", [&] { mover->setPosition(1270, 760); }},
        {"gone", [&] { if (mover->parent()) stage->removeChild(mover.get()); }},
        {"new part", [&] { stage->addChild(mover); mover->setPosition(40, 40); }},
        {"layer changes", [&] { hill->setRotation(hill->rotation() + 1); }},
        {"still", [] {}},
    };
    // This one surface survives the whole test. What a partial draw leaves alone must still be
    // right from the draw before.
    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 384);
    auto pixels = [](cairo_surface_t* s) {
        cairo_surface_flush(s);
        auto* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        return std::vector<uint32_t>(d, d + 640 * 384);
    };
    render::Renderer partly, whole;
    // The context is new on each draw and just the surface beneath it persists. The claim that its
    // pixels are kept is repeated before each draw, as a window would do.
    auto drawKept = [&] {
        cairo_t* cr = cairo_create(kept);
        partly.setTargetKept(true);
        partly.drawStage(cr, *stage, 640, 384);
        cairo_destroy(cr);
        return pixels(kept);
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) {
            c.apply();
            // Exact equality, without the slack used against an uncached renderer: both sides use
            // the same caches, and the one difference is that the other renderer gets a fresh
            // surface and is not told that it is kept.
            EXPECT_EQ(drawKept(), drawWith(whole, *stage)) << "draw " << i;
        }
    }
    EXPECT_GT(partly.stats().layerNodes, 0);
    // Another target that claims to be kept is drawn whole, and so is the kept one once cleared.
    EXPECT_EQ(drawWith(partly, *stage), drawWith(whole, *stage));
    cairo_t* cr = cairo_create(kept);
    // Magenta over everything stands for a window that lost its content. With the flag set to
    // false the renderer has to paint each pixel again, so no magenta may remain.
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    partly.setTargetKept(false);
    partly.drawStage(cr, *stage, 640, 384);
    cairo_destroy(cr);
    EXPECT_EQ(pixels(kept), drawWith(whole, *stage));
    cairo_surface_destroy(kept);
}

// What opaque rectangles drawn later cover wholly is not drawn: a striped curtain over a scene, the
// inner cross of a rounded panel over a caption. Covers that let anything through (translucent,
// falling short, rounded corners, rotated, under alpha, inside a filter) hide nothing of what they
// do not cover wholly, and the pixels stay those of painting everything as the curtain moves by
// sub-pixels.
TEST_F(RenderTest, WhatOpaqueRectanglesCoverIsNotDrawn) {
    auto scene = std::make_shared<Container>();
    auto under = std::make_shared<Shape>();
    under->graphics.lineStyle(3, 0x3D3A4B);
    under->graphics.beginFill(0xFF6B6B);
    under->graphics.drawEllipse(40, 40, 1200, 690);
    scene->addChild(under);
    auto label = textField("SOCKS", 500, 690, 300, 60, 32);
    scene->addChild(label);
    auto glowing = rect(900, 300, 120, 80, 0x6BCB77);
    glowing->filters = {Filter::glow(0x3D3A4B, 1, 10, 10, 2)};
    scene->addChild(glowing);
    auto curtain = std::make_shared<Shape>();
    // Changes every draw, so no bottom layer forms; the background itself hides it.
    auto blink = rect(0, 0, 10, 10, 0x000000);
    // The order is what the hidden counts rest on: the blinking corner lies under the full
    // background, the scene above that, and the curtain on top. The corner is therefore hidden in
    // each row, which gives the minimum of 1.
    stage->addChild(blink);
    stage->addChild(rect(0, 0, 1280, 768, 0x8FD3F4));
    stage->addChild(scene);
    stage->addChild(curtain);
    // Replaces the curtain's drawing and nothing else: rotation, alpha, colour transform and
    // filters set by an earlier row stay until a row resets them.
    auto cover = [&](std::function<void(Graphics&)> draw) {
        curtain->graphics.clear();
        draw(curtain->graphics);
    };
    // Twelve stripes of 110 starting at -20 reach 1300, past the stage's 1280. No single stripe
    // covers the scene, so the renderer has to join neighbours into one cover. At half size the
    // seams lie at -10 + 55 * i. The returned lambda copies alpha, because the parameter is gone
    // by the time it runs.
    auto stripes = [&](double alpha) {
        return [alpha](Graphics& g) {
            for (int i = 0; i < 12; ++i) {
                g.beginFill(i % 2 ? 0xF7A1C4 : 0xB392F0, alpha);
                g.drawRect(-20 + i * 110, 0, 110, 800);  // seams on whole output pixels
            }
        };
    };
    // Hidden parts still go through the caches, so the pixels are exactly those of painting them.
    render::Renderer cached, painted, plain;
    painted.setCulling(false);
    plain.setShapeCache(false);
    struct Case {
        const char* name;
        std::function<void()> apply;
        int hidden;  // subtrees left out: the blinking corner and the background, the scene or parts of it
    };
    // The rows run in order and lean on each other: "under alpha" and the colour transform reuse
    // the stripes drawn by "rotated". A cover 700 high hides the glowing box, which ends at y 380,
    // but not the caption, which reaches y 750; with the blinking corner that makes 2. In the
    // sub-pixel row the curtain starts below y 300, the top of the glowing box, so just the
    // caption goes.
    const Case cases[] = {
        {"stripes over the whole stage", [&] { cover(stripes(1)); }, 3},
        {"translucent stripes", [&] { cover(stripes(0.99)); }, 1},
        {"falling short of the scene: the glowing box", [&] { cover([](Graphics& g) {
             g.beginFill(0xB392F0);
             g.drawRect(0, 0, 1280, 700);
         }); }, 2},
        {"rounded corners: the caption and the glowing box", [&] { cover([](Graphics& g) {
             g.lineStyle(4, 0x3D3A4B);
             g.beginFill(0xB392F0);
             g.drawRoundRect(0, 0, 1280, 768, 60);
         }); }, 3},
        {"rotated", [&] { cover(stripes(1)); curtain->setRotation(0.5); }, 1},
        {"under alpha", [&] { curtain->setRotation(0); curtain->setAlpha(0.999); }, 1},
        {"colour transform keeping alpha", [&] {
             curtain->setAlpha(1);
             curtain->colorTransform = ColorTransform::tint(0xFFD23F, 0.5);
         }, 3},
        {"inside a filter", [&] { curtain->filters = {Filter::dropShadow()}; }, 1},
        {"moving off by sub-pixels: the caption", [&] { curtain->filters.clear(); curtain->setY(300.37); }, 2},
        {"stripes still, then gone", [&] {
             // Both renderers draw once with the curtain closed before it is hidden, so the scene
             // was last seen as covered. It has to be drawn again as soon as the cover is gone.
             curtain->setY(0);
             cover(stripes(1));
             drawWith(painted, *stage);
             drawWith(cached, *stage);
             curtain->setVisible(false);
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        int hidden = 0;
        for (int i = 0; i < 4; ++i) {
            // Only the sub-pixel row leaves the curtain at a positive y. It then slides 17.25 per
            // draw, from 317.62 in the first to 369.37 in the fourth, and still covers the caption
            // at y 690.
            if (curtain->y() > 0) {  // the scene moves too, so it stays out of the bottom layer
                curtain->setY(curtain->y() + 17.25);
                under->setX(under->x() + 0.25);
            }
            // Flips between 0.4 and 0.9, so the bottom child is different in each draw and no
            // layer can settle on it.
            blink->setAlpha(blink->alpha() > 0.5 ? 0.4 : 0.9);
            auto got = drawWith(cached, *stage);
            EXPECT_EQ(got, drawWith(painted, *stage)) << "draw " << i;
            EXPECT_LE(maxDiff(got, drawWith(plain, *stage)), 2) << "draw " << i;
            // The highest count of the four draws is compared exactly, so hiding too much fails
            // just like hiding too little.
            hidden = std::max(hidden, cached.stats().hidden);
        }
        EXPECT_EQ(hidden, c.hidden);
    }
}

// What lies outside the output is neither drawn nor cached; pictures over a share of the output are
// drawn directly; new pictures are made over several draws when many appear at once; a freed
// picture's memory serves a new one without showing what it held.
TEST_F(RenderTest, CachePicturesOnlyWhatShowsAndSpreadsTheWork) {
    render::Renderer cached, plain;
    plain.setShapeCache(false);
    // Each call is one draw of the cached renderer plus a check of its pixels, so the cache counts
    // below are always read from a state whose picture was right.
    auto same = [&] { EXPECT_LE(maxDiff(drawWith(cached, *stage), drawWith(plain, *stage)), 2); };
    // The ellipse is drawn from the local origin and placed by the node's position. Stroke and
    // curve make it costlier than a plain rectangle.
    auto blob = [](double x, double y, double size, uint32_t rgb) {
        auto s = std::make_shared<Shape>();
        s->graphics.lineStyle(3, 0x3D3A4B);
        s->graphics.beginFill(rgb);
        s->graphics.drawEllipse(0, 0, size, size);
        s->setPosition(x, y);
        return s;
    };
    auto blink = rect(0, 0, 10, 10, 0x000000);  // keeps the layer out of the way
    stage->addChild(blink);
    // The first draw meets the new shapes, and by the second a picture is expected for those that
    // qualify.
    auto drawTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            blink->setX(blink->x() + 1);
            same();
        }
    };

    stage->addChild(blob(-400, 100, 200, 0xFF6B6B));  // left of the output
    stage->addChild(blob(100, 900, 200, 0xFF6B6B));   // below it
    drawTwice();
    EXPECT_EQ(cached.cachedShapes(), 0u);
    // The circle spans x -150 to 50, so a part of it shows and it earns a picture. The count of 1
    // also confirms that the two shapes outside still have none.
    stage->addChild(blob(-150, 100, 200, 0x6BCB77));  // partly inside
    drawTwice();
    EXPECT_EQ(cached.cachedShapes(), 1u);

    stage->removeChildren();
    stage->addChild(blink);
    stage->addChild(blob(0, 0, 900, 0x3FA7D6));  // about half the output
    drawTwice();
    // Back from 1 to 0: the large circle is not cached, and the picture of the shape just removed
    // has been dropped.
    EXPECT_EQ(cached.cachedShapes(), 0u);

    // Forty new shapes of about 2 % of the output each: not all pictured in the same draw.
    stage->removeChildren();
    stage->addChild(blink);
    // Eight columns by five rows, ending at x 1220 and y 730, so all forty lie inside the stage
    // and none is left out for being out of sight.
    for (int i = 0; i < 40; ++i) stage->addChild(blob(30 + (i % 8) * 150, 30 + (i / 8) * 140, 140, 0xFFD23F));
    drawTwice();
    const size_t afterOne = cached.cachedShapes();
    EXPECT_GT(afterOne, 0u);
    EXPECT_LT(afterOne, 40u);
    // Four more draws must be enough to finish the rest, while the pixels stay right in between,
    // when some shapes are pictured and others are still drawn directly.
    for (int i = 0; i < 4; ++i) {
        blink->setX(blink->x() + 1);
        same();
    }
    EXPECT_EQ(cached.cachedShapes(), 40u);

    // The old pictures are freed and their memory taken for new, smaller ones.
    stage->removeChildren();
    stage->addChild(blink);
    // These circles are 60 across instead of 140. If a reused picture were larger than needed and
    // not cleared, remains of the yellow circles would show up in the comparison.
    for (int i = 0; i < 6; ++i) stage->addChild(blob(100 + i * 120, 300, 60, 0xB392F0));
    for (int i = 0; i < 8; ++i) {
        blink->setX(blink->x() + 1);
        same();
    }
    // Six and not forty-six: the pictures of the removed shapes no longer count after eight draws.
    EXPECT_EQ(cached.cachedShapes(), 6u);
}

// The clear before drawing is left out only when the first thing drawn covers the whole output
// with opaque paint: drawing over left-over pixels then gives what a snapshot on the stage colour does.
TEST_F(RenderTest, ClearIsSkippedOnlyUnderAnOpaqueFullStageBackground) {
    // Runs across the full stage width. The first stop is opaque and the alpha of the second is
    // the parameter, so a single translucent stop can be tested.
    auto gradient = [](double alpha) {
        Paint p;
        p.kind = Paint::Kind::Linear;
        p.x1 = 1280;
        p.stops = {{0, 0x8FD3F4, 1}, {1, 0x3FA7D6, alpha}};
        return p;
    };
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        double alpha;
    };
    // The first three rows may skip the clear, the others may not. "A pixel short" is the closest
    // call: at half size the last output column is only half covered, so the stage colour has to
    // be blended in there.
    const Case cases[] = {
        {"opaque", [](Graphics& g) { g.beginFill(0x8FD3F4); g.drawRect(0, 0, 1280, 768); }, 1},
        {"larger than the stage", [](Graphics& g) { g.beginFill(0x8FD3F4); g.drawRect(-50, -50, 1400, 900); }, 1},
        {"opaque gradient", [&](Graphics& g) { g.beginGradientFill(gradient(1)); g.drawRect(0, 0, 1280, 768); }, 1},
        {"a pixel short", [](Graphics& g) { g.beginFill(0x8FD3F4); g.drawRect(0, 0, 1279, 768); }, 1},
        {"translucent fill", [](Graphics& g) { g.beginFill(0x8FD3F4, 0.9); g.drawRect(0, 0, 1280, 768); }, 1},
        {"translucent gradient stop", [&](Graphics& g) { g.beginGradientFill(gradient(0.5)); g.drawRect(0, 0, 1280, 768); }, 1},
        {"rounded corners", [](Graphics& g) { g.beginFill(0x8FD3F4); g.drawRoundRect(0, 0, 1280, 768, 40); }, 1},
        {"node alpha", [](Graphics& g) { g.beginFill(0x8FD3F4); g.drawRect(0, 0, 1280, 768); }, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        // Magenta occurs in none of the drawings, so wherever the background lets something
        // through, the expected picture differs clearly from one blended over left-over pixels.
        stage->backgroundColor = 0xFF00FF;
        auto holder = std::make_shared<Container>();
        auto bg = std::make_shared<Shape>();
        c.draw(bg->graphics);
        bg->setAlpha(c.alpha);
        holder->addChild(bg);
        holder->addChild(rect(100, 100, 50, 50, 0x6BCB77));
        stage->addChild(holder);
        auto expected = shot(640, 384);
        render::Renderer r;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 384);
        auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        for (int frame = 0; frame < 6; ++frame) {
            // The surface is filled by hand behind cairo's back, so cairo has to be told through
            // mark_dirty before it draws on it again.
            std::fill(px, px + 640 * 384, 0xFF123456u);  // what the last frame left
            cairo_surface_mark_dirty(s);
            cairo_t* cr = cairo_create(s);
            // Six draws with the same renderer, so the decision about the clear is also checked
            // after its caches have filled, not just in the first draw.
            r.drawStage(cr, *stage, 640, 384);
            cairo_destroy(cr);
            cairo_surface_flush(s);
            int wrong = 0;
            // Mismatches are counted and reported once per draw, instead of one failure for each
            // of 245760 pixels. The output is opaque, so the raw cairo words can be compared
            // directly with what getPixel32 returns.
            for (int y = 0; y < 384; ++y)
                for (int x = 0; x < 640; ++x)
                    if (px[y * 640 + x] != expected->getPixel32(x, y)) ++wrong;
            EXPECT_EQ(wrong, 0) << "draw " << frame;
        }
        cairo_surface_destroy(s);
    }
}

// The box blur against a plain sum over each window: the same values for small, odd and huge radii
// and either edge value, in 16 and in 32 bits.
TEST_F(RenderTest, BoxBlurMatchesAPlainWindowAverage) {
    // Both sides are odd and much smaller than the largest radii, so many windows stick out over
    // both ends at once and take most of their sum from the edge value.
    const int w = 37, h = 23;
    std::vector<uint8_t> source(static_cast<size_t>(w) * h);
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The top byte is
    // used because the low bits of such a generator repeat after few steps.
    uint32_t seed = 7;
    for (auto& v : source) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    auto reference = [&](std::vector<uint8_t> p, int rx, int ry, int passes, uint8_t edge) {
        // Cells outside the picture count as the edge value, not as a copy of the nearest pixel.
        auto at = [&](const std::vector<uint8_t>& q, int x, int y) -> uint32_t {
            return (x < 0 || y < 0 || x >= w || y >= h) ? edge : q[static_cast<size_t>(y) * w + x];
        };
        // One pass blurs the rows and then the columns, rounding to a byte after each. The order
        // of these steps affects the result, so boxBlur has to follow it to match. A radius of 0
        // leaves that direction untouched.
        for (int pass = 0; pass < passes; ++pass) {
            if (rx > 0) {
                // The window must read values from before this step, so they are copied first;
                // reading from p would mix in pixels already blurred.
                std::vector<uint8_t> q = p;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint32_t sum = 0;
                        for (int i = -rx; i <= rx; ++i) sum += at(q, x + i, y);
                        uint32_t win = 2 * rx + 1;
                        // Adding half the window rounds to nearest. With a window of 7, a sum of
                        // 10 gives 13 / 7 = 1 and a sum of 11 gives 14 / 7 = 2.
                        p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((sum + win / 2) / win);
                    }
            }
            if (ry > 0) {
                std::vector<uint8_t> q = p;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint32_t sum = 0;
                        for (int i = -ry; i <= ry; ++i) sum += at(q, x, y + i);
                        uint32_t win = 2 * ry + 1;
                        p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((sum + win / 2) / win);
                    }
            }
        }
        return p;
    };
    struct Case {
        int rx, ry, passes;
        uint8_t edge;
    };
    // Every radius the 16-bit path takes and the first ones past it (sums of 2^16 and more).
    std::vector<Case> cases = {Case{3, 0, 2, 0}, Case{0, 5, 1, 255}, Case{7, 2, 3, 255}, Case{2, 2, 4, 0}, Case{256, 9, 2, 255}};
    // The two radii always add up to 131, so each direction runs through 1 to 130. The widest sums
    // cross the 16-bit limit near the end: radius 127 gives at most 255 * 255 = 65025, radius 129
    // gives 259 * 255 = 66045. The edge value alternates, so both occur among small and large
    // radii.
    for (int r = 1; r <= 130; ++r) cases.push_back(Case{r, 131 - r, 1, static_cast<uint8_t>(r % 2 ? 255 : 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rx) + "x" + std::to_string(c.ry) + " passes " + std::to_string(c.passes));
        // The blur works in place, so each case starts from a fresh copy of the noise.
        std::vector<uint8_t> got = source;
        render::boxBlur(got, w, h, c.rx, c.ry, c.passes, c.edge);
        EXPECT_EQ(got, reference(source, c.rx, c.ry, c.passes, c.edge));
    }
}

TEST_F(RenderTest, FrameKeepsAWindowSurface) {
    stage->addChild(rect(0, 0, 640, 384, 0x0000FF));
    render::Frame frame(640, 384);
    frame.render(*stage);
    ASSERT_NE(frame.pixels(), nullptr);
    EXPECT_GE(frame.stride(), 640 * 4);
    // Rows are found through the stride, which may be larger than the width times 4. Pixel pointer
    // and stride are asked for on each call, so the helper stays valid after a resize has replaced
    // the surface.
    auto px = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(frame.pixels() + static_cast<size_t>(y) * frame.stride() + x * 4);
    };
    EXPECT_EQ(px(100, 100), 0xFF0000FFu);  // the stage's top-left quarter, at half size
    EXPECT_EQ(px(400, 100), 0xFFFFFFFFu);
    const uint8_t* before = frame.pixels();
    frame.resize(640, 384);
    EXPECT_EQ(frame.pixels(), before);  // same size keeps the surface
    // A real change of size is followed by a new render before pixels are read. At full size the
    // blue rectangle ends at x 640 and y 384: (600, 300) is now inside it, though at half size the
    // blue stopped at 320.
    frame.resize(1280, 768);
    frame.render(*stage);
    EXPECT_EQ(frame.width(), 1280);
    EXPECT_EQ(px(700, 100), 0xFFFFFFFFu);
    EXPECT_EQ(px(600, 300), 0xFF0000FFu);
}

}  // namespace

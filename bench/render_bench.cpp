// Drawing cost of a typical busy screen: 200 mixed shapes, 20 text fields and 5 filtered objects.
// Run: bench_render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/core/Random.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Frame.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/Layout.h"

namespace {

// Fifteen entries, indexed 0 to 14 by the random colour picker, while the filtered objects take 4
// to 8 directly. A shorter table needs both of those ranges changed.
const uint32_t kPalette[] = {0x3D3A4B, 0xFFF4E0, 0x8FD3F4, 0x3FA7D6, 0xFFD23F, 0xFF6B6B, 0x6BCB77, 0x3E9B55,
                             0xB392F0, 0xF7A1C4, 0xFFB4A2, 0xA0684A, 0xC68B59, 0xB8C4CF, 0x2E2B3F};

// The seed is fixed and local, so each call builds the same scene and the benchmark variants draw
// the same picture. The order in which children are added matters: drawScene expects the
// background at index 0.
std::shared_ptr<rt::Stage> buildScene() {
    auto stage = std::make_shared<rt::Stage>();
    unsigned seed = 12345;
    // A linear congruential generator on a 32-bit unsigned that wraps on overflow. Bits 8 to 23
    // give 0 to 65535, so both lo and hi can be returned. The first draw yields 56342, which for
    // the range 40 to 160 gives a width of about 143.2. Each call advances the shared seed, so one
    // more or one fewer call changes all the shapes after it.
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    // The cast truncates, so the upper bound of 14.99 gives at most 14, the last palette index; 15
    // could read past the end.
    auto colour = [&] { return kPalette[static_cast<int>(rnd(0, 14.99))]; };

    // A background: sky and floor.
    auto bg = std::make_shared<rt::Shape>();
    bg->graphics.beginFill(0x8FD3F4);
    bg->graphics.drawRect(0, 0, 1280, 500);
    bg->graphics.beginFill(0xC68B59);
    bg->graphics.drawRect(0, 500, 1280, 268);
    stage->addChild(bg);

    // 200 shapes in 10 groups, some groups with alpha or a tint.
    for (int g = 0; g < 10; ++g) {
        auto group = std::make_shared<rt::Container>();
        // Groups 1, 4 and 7 get the alpha and groups 2 and 6 the tint, so no group has both and
        // five have neither.
        if (g % 3 == 1) group->setAlpha(0.8);
        if (g % 4 == 2) group->colorTransform = rt::ColorTransform::tint(0x3FA7D6, 0.3);
        stage->addChild(group);
        for (int i = 0; i < 20; ++i) {
            auto s = std::make_shared<rt::Shape>();
            auto& gr = s->graphics;
            gr.lineStyle(4, 0x3D3A4B);
            double w = rnd(40, 160), h = rnd(40, 160);
            // A group holds 20 shapes, a multiple of 5, so each group gets four of each form and
            // the scene 40 of each.
            switch ((g * 20 + i) % 5) {
                case 0: gr.beginFill(colour()); gr.drawRoundRect(0, 0, w, h, 16); break;
                case 1: gr.beginFill(colour()); gr.drawEllipse(0, 0, w, h); break;
                case 2: gr.beginFill(colour()); gr.drawPolygon({{0, h}, {w / 2, 0}, {w, h}}); break;
                case 3: {
                    rt::Paint p;
                    p.kind = rt::Paint::Kind::Linear;
                    p.x1 = w;
                    p.stops = {{0, colour(), 1}, {1, colour(), 1}};
                    gr.beginGradientFill(p);
                    gr.drawRoundRect(0, 0, w, h, 12);
                    break;
                }
                case 4:
                    gr.beginFill(colour());
                    gr.moveTo(0, h / 2);
                    // The control point lies above the shape, but the curve itself only reaches y
                    // = 0 at its middle. The cubic then returns along the bottom to the starting
                    // point, reaching down to 0.875 h.
                    gr.curveTo(w / 2, -h / 2, w, h / 2);
                    gr.cubicTo(w, h, 0, h, 0, h / 2);
                    gr.endFill();
                    break;
            }
            // A shape can be 160 wide and start at x = 1180, so some may extend past the 1280 by
            // 768 background.
            s->setPosition(rnd(0, 1180), rnd(0, 680));
            s->setRotation(rnd(-30, 30));
            group->addChild(s);
        }
    }
    // 20 captions.
    for (int i = 0; i < 20; ++i) {
        auto tf = std::make_shared<rt::TextField>();
        tf->setBox(220, 50);
        rt::TextFormat f;
        f.size = 28;
        f.bold = true;
        f.color = 0xFFFFFF;
        tf->setDefaultTextFormat(f);
        tf->setText("WASH DAY " + std::to_string(i));
        // Five columns and four rows, using integer division: caption 7 is in column 2, row 1, at
        // x = 520, y = 210.
        tf->setPosition(40 + (i % 5) * 240, 40 + (i / 5) * 170);
        stage->addChild(tf);
    }
    // 5 filtered objects: glows and soft shadows.
    for (int i = 0; i < 5; ++i) {
        auto s = std::make_shared<rt::Shape>();
        s->graphics.lineStyle(4, 0x3D3A4B);
        s->graphics.beginFill(kPalette[4 + i]);
        s->graphics.drawRoundRect(0, 0, 140, 120, 20);
        s->setPosition(100 + i * 220, 560);
        // Objects 1 and 3 glow; 0, 2 and 4 cast a shadow.
        s->filters = {i % 2 ? rt::Filter::glow(0x3D3A4B, 1, 8, 8, 2, 2)
                            : rt::Filter::dropShadow(6, 90, 0x2E2B3F, 0.2, 10, 10, 1, 2)};
        stage->addChild(s);
    }
    return stage;
}

// range(2): 1 = shape cache on (the default; static art is copied from cached pictures), 0 = every
// shape rasterised every frame (what a frame costs when everything moves).
// range(3): 1 = the background shape moves a pixel each frame, so no stage child sits in the
// unchanged bottom layer and every other picture is copied on its own.
void drawScene(benchmark::State& state) {
    rt::scheduler().reset();
    // The default renderer is shared by the variants and keeps this setting, so each run must set
    // it, including those that want the cache on.
    rt::render::defaultRenderer().setShapeCache(state.range(2) != 0);
    auto stage = buildScene();
    rt::render::Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    frame.render(*stage);  // warm the scratch surfaces and font caches
    const bool moveBackground = state.range(3) != 0;
    // This relies on buildScene adding the background before anything else.
    auto background = stage->getChildAt(0);
    for (auto _ : state) {
        // Switching between 0 and -1 changes the picture on each pass without letting the
        // background drift away as the number of passes grows.
        if (moveBackground) background->setX(background->x() == 0 ? -1 : 0);
        frame.render(*stage);
        benchmark::DoNotOptimize(frame.pixels());
    }
    state.counters["nodes"] = rt::render::defaultRenderer().stats().nodesDrawn;
    state.counters["offscreens"] = rt::render::defaultRenderer().stats().offscreens;
    int texts = 0;
    // Looks only at direct children of the stage, where the 20 captions are, and counts those
    // whose layout holds a Pango object.
    for (const auto& c : stage->children())
        if (auto tf = std::dynamic_pointer_cast<rt::TextField>(c); tf && tf->layout().pango()) ++texts;
    state.counters["textsDrawn"] = texts;
    state.counters["cacheHits"] = rt::render::defaultRenderer().stats().cacheHits;
    state.counters["layerNodes"] = rt::render::defaultRenderer().stats().layerNodes;
}

}  // namespace

// Arguments follow the order of the names. The larger size doubles both sides, so it has four
// times the pixels. A moving background is measured only with the cache on.
BENCHMARK(drawScene)
    ->ArgNames({"w", "h", "cache", "moving"})
    ->Args({1280, 768, 1, 0})
    ->Args({2560, 1536, 1, 0})
    ->Args({1280, 768, 1, 1})
    ->Args({2560, 1536, 1, 1})
    ->Args({1280, 768, 0, 0})
    ->Args({2560, 1536, 0, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

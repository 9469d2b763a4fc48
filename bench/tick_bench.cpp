// One tick of a display tree of 1,000 objects, 100 of them playing clips.
#include <benchmark/benchmark.h>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"

namespace {

// In the spinner, d moves from x = 0 towards 20 over frames 1 to 6 and stays there for 7 to 12.
// blink exists only in frames 1 to 4, so playing also adds and removes a child.
const char* kArt = R"({"symbols": [
  {"name": "dot", "layers": [{"keyframes": [{"start": 1, "shapes": [{"type": "circle", "r": 4, "fill": "ink"}]}]}]},
  {"name": "spinner", "frames": 12, "layers": [
    {"keyframes": [{"start": 1, "duration": 6, "placements": [{"symbol": "dot", "name": "d", "x": 0, "tween": true}]},
                   {"start": 7, "duration": 6, "placements": [{"symbol": "dot", "name": "d", "x": 20}]}]},
    {"keyframes": [{"start": 1, "duration": 4, "placements": [{"symbol": "dot", "name": "blink"}]}]}]}
]})";

void BM_Tick1000Objects100Clips(benchmark::State& state) {
    rt::log::setEcho(false);
    rt::scheduler().reset();
    rt::art::Library::instance().clear();
    // The art must be loaded before the clips are created from it below.
    if (!rt::art::Library::instance().loadText(kArt, "bench/tick.json")) {
        state.SkipWithError("art did not load");
        return;
    }
    auto stage = std::make_shared<rt::Stage>();
    int objects = 0;
    // 100 clips (each with up to two dots of its own) under 10 containers, plus plain shapes up to 1,000.
    for (int g = 0; g < 10; ++g) {
        auto group = stage->add(std::make_shared<rt::Container>());
        ++objects;
        for (int i = 0; i < 10; ++i) {
            auto clip = rt::art::create<rt::Clip>("spinner");
            group->addChild(clip);
            // Counts the clip and the dots it holds at this moment. With both dots present that is
            // 3, so 10 groups and 100 clips make 310 and the loop below adds 690 shapes.
            objects += 1 + clip->numChildren();
        }
    }
    while (objects < 1000) {
        // The remainder deals the shapes out to the groups in turn. The cast holds because the
        // stage's children are exactly the ten containers added above.
        auto group = std::static_pointer_cast<rt::Container>(stage->getChildAt(objects % 10));
        auto s = std::make_shared<rt::Shape>();
        s->graphics.drawCircle(0, 0, 3);
        group->addChild(s);
        ++objects;
    }
    for (auto _ : state) rt::scheduler().tick();
    state.counters["objects"] = objects;
    // Drops the stage before the library is emptied, so its clips do not outlast the art they came
    // from.
    stage.reset();
    rt::art::Library::instance().clear();
    rt::scheduler().reset();
}
BENCHMARK(BM_Tick1000Objects100Clips);

}  // namespace

BENCHMARK_MAIN();

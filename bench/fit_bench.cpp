// Fitting a text into a field (writeInArea): a caption, and long texts of 200 and 800 characters
// that need many lines, each fitted from a size well above the one that fits.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "localization/LocalizationGAMETITLE.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/Harness.h"

namespace {

void BM_FitText(benchmark::State& state) {
    rt::log::setEcho(false);
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.language = "en";
    rt::testing::Harness h(o);
    localization::LocalizationGAMETITLE loc;
    const size_t length = static_cast<size_t>(state.range(0));
    std::string text;
    while (text.size() < length) text += "wash the socks, hang them on the line ";
    text.resize(length);
    int size = 0, passes = 0;
    for (auto _ : state) {
        auto tf = std::make_shared<rt::TextField>();
        tf->setBox(400, 300);
        rt::TextFormat f;
        f.size = 60;
        tf->setDefaultTextFormat(f);
        h.stage().addChild(tf);
        loc.writeInArea(tf, text, 999);
        size = static_cast<int>(tf->getTextFormat().size.value_or(0));
        passes = loc.fitPasses();
        h.stage().removeChild(tf.get());
    }
    state.counters["size"] = size;
    state.counters["passes"] = passes;
}
BENCHMARK(BM_FitText)->Arg(20)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace

#include "ProductMain.h"

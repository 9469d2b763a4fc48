/*
 * Loads small symbol tables from JSON text and ticks the scheduler to check that clips halt on the
 * frames listed under "stops". A table with a stop outside its symbol's frames must fail to load,
 * and a valid one then feeds two clips on a stage. The library and scheduler are shared by the
 * process, so both are cleared at each end.
 */
#include <gtest/gtest.h>

#include "runtime/art/Art.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"

using namespace rt;

TEST(ArtStops, AClipStopsOnTheFramesItsArtNames) {
    scheduler().reset();
    auto& lib = art::Library::instance();
    lib.clear();
    auto res = lib.loadText(R"({"symbols": [
        {"name": "icon", "frames": 2, "stops": [1]},
        {"name": "walk", "frames": 4, "stops": [3]},
        {"name": "bad", "frames": 2, "stops": [3]}]})", "stops.json");
    ASSERT_FALSE(res.ok());
    EXPECT_NE(res.text().find("stops.json: symbol 'bad': field 'stops' holds 3, not a frame number from 1 to 2"),
              std::string::npos) << res.text();
    lib.clear();
    ASSERT_TRUE(lib.loadText(R"({"symbols": [
        {"name": "icon", "frames": 2, "stops": [1]},
        {"name": "walk", "frames": 4, "stops": [3]}]})", "stops.json").ok());
    auto stage = std::make_shared<Stage>();
    auto icon = art::create<Clip>("icon");
    auto walk = art::create<Clip>("walk");
    stage->addChild(icon);
    stage->addChild(walk);
    // The first tick leaves a clip on frame 1, so walk reaches frame 3 on the third tick. The last
    // two ticks show that it stays there.
    for (int i = 0; i < 5; ++i) scheduler().tick();
    EXPECT_EQ(icon->currentFrame(), 1);
    EXPECT_FALSE(icon->isPlaying());
    EXPECT_EQ(walk->currentFrame(), 3);
    // Code may still play on from a stop frame.
    walk->play();
    scheduler().tick();
    EXPECT_EQ(walk->currentFrame(), 4);
    // Frame 2 is icon's last, so the next tick wraps to frame 1 and the stop there halts it again.
    icon->playFrom(2);
    scheduler().tick();
    EXPECT_EQ(icon->currentFrame(), 1);  // looped back onto its stop
    EXPECT_FALSE(icon->isPlaying());
    lib.clear();
    scheduler().reset();
}

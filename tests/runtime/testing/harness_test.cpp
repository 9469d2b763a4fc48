/*
 * Drives the runtime through its test harness: taps by display path and by coordinates, a restart,
 * the clock, lifecycle notices and a refused start-up. The first two tests switch asset loading
 * off and require ok() before going further, while the last points WASHDAY_ASSETS at unusable
 * folders and expects ok() to be false. The button's handler writes its count to the store, which
 * lets a test read presses from outside the stage and again after a restart. The scheduler and
 * Application are reached through global accessors, so tests and harness act on the same ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/device/Application.h"
#include "runtime/input/Events.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"

using namespace rt;

namespace {
// A stage with one button "panel.button" that counts presses into the store "counts".
void bootButton(Stage& stage) {
    auto panel = std::make_shared<Container>();
    panel->setName("panel");
    panel->setPosition(100, 100);
    // Offset and scale sit on the parent, so finding the button's centre has to go through the
    // parent's transform.
    panel->setScale(2);
    auto button = std::make_shared<Container>();
    button->setName("button");
    button->graphics.beginFill(0xFFD23F);
    button->graphics.drawRect(0, 0, 60, 40);
    panel->addChild(button);
    stage.addChild(panel);
    button->on(PointerEvent::MOUSE_DOWN, [](Event&) {
        auto st = store::Store::open("counts");
        // There is no count before the first press, so it starts from 0.
        double n = st.get("presses").value_or(store::StoreValue(0.0)).asNumber();
        st.set("presses", n + 1);
        st.flush();
    });
}
}  // namespace

TEST(Harness, TapByPathAndCoordinatesAndRestartKeepsStore) {
    rt::testing::HarnessOptions o;
    o.boot = bootButton;
    o.loadAssets = false;
    rt::testing::Harness h(o);
    ASSERT_TRUE(h.ok()) << h.error();
    auto c = h.centreOf("panel.button");
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->x, 160);  // 100 + 2 * 30
    // 100 + 2 * 20, half of the button's height of 40 at scale 2.
    EXPECT_DOUBLE_EQ(c->y, 140);
    EXPECT_TRUE(h.tap("panel.button"));
    // The button covers x 100 to 220 and y 100 to 180 on the stage, so this is the second press.
    h.tap(110, 110);
    h.tap(10, 10);  // misses
    EXPECT_FALSE(h.tap("panel.nothing"));
    EXPECT_EQ(store::Store::open("counts").get("presses")->asNumber(), 2);
    ASSERT_TRUE(h.restart());
    EXPECT_EQ(store::Store::open("counts").get("presses")->asNumber(), 2);
    // The panel must be on the stage again after the restart, with the scale set at boot.
    EXPECT_EQ(h.property("panel.scaleX")->toNumber(), 2);
    EXPECT_FALSE(h.property("panel.nothing.x"));
    EXPECT_FALSE(h.property("panel.noSuchProperty"));
}

TEST(Harness, ClockKeysAndLifecycle) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    rt::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    double t0 = scheduler().now();
    h.advance(1000);
    EXPECT_GE(scheduler().now() - t0, 1000);
    // Time may run past the request by less than one frame, but must not fall short of it.
    EXPECT_LT(scheduler().now() - t0, 1000 + scheduler().frameMs());
    bool fired = false;
    scheduler().setTimeout([&] { fired = true; }, 300);
    EXPECT_TRUE(h.runUntil([&] { return fired; }, 1000));
    // The condition never holds, so the limit of 100 ms has to end the wait.
    EXPECT_FALSE(h.runUntil([] { return false; }, 100));

    std::vector<std::string> seen;
    Application::instance().on(Application::DEACTIVATE, [&](Event&) { seen.push_back("deactivate"); });
    Application::instance().on(Application::ACTIVATE, [&](Event&) { seen.push_back("activate"); });
    h.deactivate();
    h.deactivate();  // no change, no second notice
    h.activate();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));

    Application::instance().on(Application::KEY_DOWN, [](Event& e) { e.preventDefault(); }, 5);
    // The listener above prevents the default action, so back reports false and no exit is
    // requested.
    EXPECT_FALSE(h.back());
    EXPECT_FALSE(Application::instance().exitRequested());
}

TEST(Harness, AMissingOrForeignAssetFolderStopsStartUpNamingIt) {
    const char* before = std::getenv("WASHDAY_ASSETS");
    // A later setenv may invalidate the pointer from getenv, so the text is copied now. Afterwards
    // the pointer only tells whether the variable was set.
    const std::string kept = before ? before : "";
    auto dir = std::filesystem::temp_directory_path() / ("washday-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "art");  // art only: sounds and strings are missing
    // One folder exists but lacks most of its content, the other does not exist; both must give
    // the same message with their own path.
    for (const auto& where : {dir, dir / "nothing-here"}) {
        ::setenv("WASHDAY_ASSETS", where.c_str(), 1);
        rt::testing::Harness h;
        EXPECT_FALSE(h.ok()) << where;
        EXPECT_NE(h.error().find("the asset folder " + where.string() + " is missing or is not the game's"),
                  std::string::npos)
            << h.error();
    }
    if (before) ::setenv("WASHDAY_ASSETS", kept.c_str(), 1);
    else ::unsetenv("WASHDAY_ASSETS");
    std::filesystem::remove_all(dir);
}

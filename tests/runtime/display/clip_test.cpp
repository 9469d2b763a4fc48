/*
 * Plays clips built from a small art table and checks which frame they show, which frame scripts
 * run and which children exist after each tick or jump. Ticks move clips that are on the stage,
 * while jumps and steps act at once, even off it. A clip's first tick runs frame 1's script
 * without moving on, which shifts every tick count below by one. Scripts and listeners write into
 * logs, so order and repetition are checked along with the final state.
 */
#include <gtest/gtest.h>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/Stage.h"

namespace {

// "anim": 5 frames, labels start/mid; "dot" is placed on frames 2-3 only; "outer" holds an "anim".
const char* kArt = R"({"symbols": [
  {"name": "dot", "layers": [{"keyframes": [{"start": 1, "shapes": [{"type": "circle", "r": 5, "fill": "ink"}]}]}]},
  {"name": "anim", "frames": 5, "labels": {"start": 1, "mid": 3}, "layers": [
    {"name": "dots", "keyframes": [{"start": 2, "duration": 2, "placements": [{"symbol": "dot", "name": "d", "x": 7}]}]}]},
  {"name": "still", "layers": []},
  {"name": "outer", "frames": 2, "layers": [{"keyframes": [{"start": 1, "duration": 2,
    "placements": [{"symbol": "anim", "name": "inner"}]}]}]}
]})";

// Gives each test a fresh stage and the art above, with scheduler, application, log, library and
// class links cleared first. Clearing the links matters because a test may link a class to a
// symbol and leave it so.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
        rt::log::clear();
        rt::art::Library::instance().clear();
        rt::art::clearLinks();
        auto r = rt::art::Library::instance().loadText(kArt, "tests/clip_test.json");
        ASSERT_TRUE(r.ok()) << r.text();
        stage = std::make_shared<rt::Stage>();
    }
    void TearDown() override {
        stage.reset();
        rt::art::Library::instance().clear();
        rt::scheduler().reset();
    }
    // A clip of `symbol` whose frame scripts write their frame numbers into `seen`.
    rt::ClipPtr recording(const std::string& symbol = "anim") {
        auto c = rt::art::create<rt::Clip>(symbol);
        // The frame number is captured by value because f changes with the loop. The fixture is
        // captured by pointer, so these clips must not run scripts after the test ends.
        for (int f = 1; f <= c->totalFrames(); ++f) c->addFrameScript(f, [this, f] { seen.push_back(f); });
        return c;
    }
    std::shared_ptr<rt::Stage> stage;
    std::vector<int> seen;
};

TEST_F(ClipTest, TickRunsTimersPostedEventsClipsThenTickListeners) {
    std::vector<std::string> order;
    auto c = rt::art::create<rt::Clip>("anim");
    c->addFrameScript(1, [&] { order.push_back("clip1"); });
    c->addFrameScript(2, [&] { order.push_back("clip2"); });
    stage->addChild(c);
    // Registered after the clip's scripts and still heard later, because clips advance before tick
    // listeners are told, whatever the order of setup.
    rt::scheduler().ticker().on(rt::events::TICK, [&](rt::Event&) { order.push_back("tick"); });
    rt::scheduler().ticker().on(rt::events::TICK_END, [&](rt::Event&) { order.push_back("tickEnd"); });
    rt::setTimeout([&] { order.push_back("timer"); }, 0);
    rt::scheduler().post([&] { order.push_back("posted"); });
    rt::scheduler().tick();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "posted", "clip1", "tick", "tickEnd"}));
    EXPECT_EQ(c->currentFrame(), 1) << "the first tick runs frame 1's script instead of moving on";
    order.clear();
    rt::scheduler().tick();
    EXPECT_EQ(order, (std::vector<std::string>{"clip2", "tick", "tickEnd"}));
}

// One jump to try on a new clip of "anim", with the frame, the scripts run in order and the
// playing state expected afterwards.
struct JumpCase {
    const char* what;
    std::function<void(rt::Clip&)> act;
    int frame;
    std::vector<int> scripts;
    bool playing;
};

TEST_F(ClipTest, JumpsChangeTheFrameAtOnceAndRunItsScript) {
    // Frame numbers are clamped, so 99 lands on 5 and -4 on 1, but an unknown label changes
    // nothing and the clip plays on. A jump to the frame already shown does not repeat its script;
    // frame 1 is the exception on a new clip, as its script has not run yet.
    const std::vector<JumpCase> cases = {
        {"goTo number", [](rt::Clip& c) { c.goTo(3); }, 3, {3}, false},
        {"playFrom label", [](rt::Clip& c) { c.playFrom("mid"); }, 3, {3}, true},
        {"past the end", [](rt::Clip& c) { c.goTo(99); }, 5, {5}, false},
        {"before the start", [](rt::Clip& c) { c.playFrom(-4); }, 1, {1}, true},
        {"missing label", [](rt::Clip& c) { c.goTo("nope"); }, 1, {}, true},
        {"first jump to frame 1 runs it", [](rt::Clip& c) { c.goTo(1); }, 1, {1}, false},
        {"jump to the frame on show", [](rt::Clip& c) { c.goTo(2); c.goTo(2); }, 2, {2}, false},
        {"steps", [](rt::Clip& c) { c.step(); c.step(); c.stepBack(); }, 2, {2, 3, 2}, false},
        {"step past the last", [](rt::Clip& c) { c.goTo(5); c.step(); }, 5, {5}, false},
        {"step back on frame 1", [](rt::Clip& c) { c.stepBack(); }, 1, {1}, false},
        {"label then frame", [](rt::Clip& c) { c.goTo("mid"); c.playFrom("start"); }, 1, {3, 1}, true},
    };
    for (auto& jc : cases) {
        seen.clear();
        // Never added to the stage, which shows that jumps run scripts without any tick.
        auto c = recording();
        jc.act(*c);
        EXPECT_EQ(c->currentFrame(), jc.frame) << jc.what;
        EXPECT_EQ(seen, jc.scripts) << jc.what;
        EXPECT_EQ(c->isPlaying(), jc.playing) << jc.what;
    }
    EXPECT_TRUE(rt::log::contains("no label 'nope'"));
}

TEST_F(ClipTest, GotoInsideAFrameScriptWins) {
    auto c = recording();
    // Replaces the script that recording() put on frame 3, so the frame is logged once.
    c->addFrameScript(3, [&] { seen.push_back(3); c->goTo(5); });
    c->playFrom(3);
    // The jump made inside the script is the later order. When the outer playFrom(3) finishes, it
    // must neither move the clip back to 3 nor set it playing again.
    EXPECT_EQ(c->currentFrame(), 5);
    EXPECT_EQ(seen, (std::vector<int>{3, 5}));
    EXPECT_FALSE(c->isPlaying());
    // The same when reached by playing on in a tick.
    auto p = recording();
    p->addFrameScript(2, [&] { seen.push_back(2); p->playFrom(4); });
    stage->addChild(p);
    seen.clear();
    rt::scheduler().tick();  // frame 1's script
    rt::scheduler().tick();  // 2, which jumps to 4
    EXPECT_EQ(p->currentFrame(), 4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
    // The script used playFrom, so the clip keeps running and moves from 4 to 5.
    rt::scheduler().tick();
    EXPECT_EQ(p->currentFrame(), 5);
}

TEST_F(ClipTest, ChildrenExistBeforeTheScriptAndAreRebuiltAfterAnAbsence) {
    auto c = rt::art::create<rt::Clip>("anim");
    rt::NodePtr atScript;
    // The script looks up the child by name, so it finds "d" only if the frame's children are
    // built before its script runs.
    c->addFrameScript(2, [&] { atScript = c->getChildByName("d"); });
    stage->addChild(c);
    EXPECT_EQ(c->getChildByName("d"), nullptr);
    rt::scheduler().tick();
    rt::scheduler().tick();  // frame 2
    ASSERT_TRUE(atScript);
    // Moves the dot away from its drawn x of 7, so the checks below can tell a kept object from a
    // rebuilt one.
    atScript->setX(50);
    rt::scheduler().tick();  // frame 3: same object, the code change kept
    EXPECT_EQ(c->getChildByName("d"), atScript);
    EXPECT_EQ(atScript->x(), 50);
    rt::scheduler().tick();  // 4: gone
    EXPECT_EQ(c->getChildByName("d"), nullptr);
    rt::scheduler().tick();  // 5
    rt::scheduler().tick();  // loops to 1
    EXPECT_EQ(c->currentFrame(), 1);
    // Frame 2's script will overwrite atScript on the next pass. Holding the old object here
    // allows the comparison and keeps its address from being reused.
    auto first = atScript;
    rt::scheduler().tick();  // 2 again: a new object in its drawn state
    auto d = c->getChildByName("d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d, atScript) << "built before frame 2's script ran";
    EXPECT_NE(d, first);
    EXPECT_EQ(d->x(), 7);
}

TEST_F(ClipTest, PlayingLoopsAndOneFrameClipsRunTheirScriptOnce) {
    auto c = recording();
    auto one = recording("still");
    // A clip made in code, without a symbol. It still has a frame 1 whose script can run.
    auto code = std::make_shared<rt::Clip>();
    int codeRuns = 0;
    code->addFrameScript(1, [&] { ++codeRuns; });
    stage->addChild(c);
    stage->addChild(one);
    stage->addChild(code);
    // Seven ticks take "anim" through all five frames and on to frame 2 again. The one-frame clips
    // have nowhere to go, so they must not run their script again on each tick.
    for (int i = 0; i < 7; ++i) rt::scheduler().tick();
    // anim: 1 (first tick), 2, 3, 4, 5, 1, 2; still: 1 once.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_EQ(codeRuns, 1);
}

TEST_F(ClipTest, StopInFrameOneScriptKeepsTheClipThere) {
    auto c = rt::art::create<rt::Clip>("anim");
    c->addFrameScript(1, [&] { c->stop(); });
    stage->addChild(c);
    for (int i = 0; i < 3; ++i) rt::scheduler().tick();
    EXPECT_EQ(c->currentFrame(), 1);
    // Frame 1's script has already run, so playing on goes straight to frame 2 on the next tick
    // and does not stop again.
    c->play();
    rt::scheduler().tick();
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(ClipTest, OffStageClipWaitsAndClipsMadeInATickStartNextTick) {
    auto c = recording();
    rt::scheduler().tick();
    EXPECT_TRUE(seen.empty()) << "not on stage: frame 1's script waits";
    rt::ClipPtr late;
    // Timers run before clips within a tick, so a clip made and staged here still runs its frame 1
    // script in the same tick. It comes after c, which was staged earlier, hence 1 and then 100.
    rt::setTimeout([&] {
        late = rt::art::create<rt::Clip>("anim");
        late->addFrameScript(1, [&] { seen.push_back(100); });
        stage->addChild(late);
    }, 0);
    stage->addChild(c);
    rt::scheduler().tick();
    EXPECT_EQ(seen, (std::vector<int>{1, 100}));
    EXPECT_EQ(late->currentFrame(), 1);
    rt::scheduler().tick();
    EXPECT_EQ(c->currentFrame(), 2);
    // Both clips had their first script in the same tick, so they now move on together.
    EXPECT_EQ(late->currentFrame(), 2);
}

TEST_F(ClipTest, NestedClipsAdvanceOnTheirOwn) {
    auto outer = rt::art::create<rt::Clip>("outer");
    auto inner = outer->child<rt::Clip>("inner");
    ASSERT_TRUE(inner);
    stage->addChild(outer);
    rt::scheduler().tick();
    for (int i = 0; i < 3; ++i) rt::scheduler().tick();
    // After the tick that runs frame 1, the two-frame parent goes 2, 1, 2 while the child goes 2,
    // 3, 4.
    EXPECT_EQ(outer->currentFrame(), 2);  // 2, 1, 2
    EXPECT_EQ(inner->currentFrame(), 4);
    // The placement covers both of the parent's frames, so looping never removes the child or sets
    // it back to frame 1.
    EXPECT_EQ(outer->child<rt::Clip>("inner"), inner) << "kept across the looping parent's frames";
    // Stopping a parent holds only its own frame. The child keeps playing and reaches 5.
    outer->stop();
    rt::scheduler().tick();
    EXPECT_EQ(inner->currentFrame(), 5);
}

TEST_F(ClipTest, LabelLookups) {
    auto c = rt::art::create<rt::Clip>("anim");
    EXPECT_EQ(c->frameOf("mid"), 3);
    // Frames count from 1, so 0 can stand for an unknown label.
    EXPECT_EQ(c->frameOf("nope"), 0);
    c->goTo(4);
    // currentLabel gives the last label at or before the frame, here "mid" from frame 3.
    // currentFrameLabel wants a label on the very frame, so it is empty on 4.
    EXPECT_EQ(c->currentLabel(), "mid");
    EXPECT_EQ(c->currentFrameLabel(), "");
    c->goTo("mid");
    EXPECT_EQ(c->currentFrameLabel(), "mid");
    rt::Value v;
    ASSERT_TRUE(c->getProperty("totalFrames", v));
    EXPECT_EQ(v.toNumber(), 5);
}

}  // namespace

namespace {
// A linked "dot" that notes where it stands when it joins the stage.
struct SeenDot : rt::Clip {
    // Shared by the whole class because the art code creates these dots and the test never holds
    // them. Clear it before use, or values from earlier dots remain.
    static inline std::vector<double> xs;
    SeenDot() {
        // Reads x at the moment of joining, so a position applied only afterwards would be logged
        // as something other than 7.
        on(rt::events::ADDED_TO_STAGE, [this](rt::Event&) { xs.push_back(x()); });
    }
};
}  // namespace

TEST_F(ClipTest, ChildBuiltOnStageJoinsInItsDrawnState) {
    // From here on the "dot" placed by "anim" is built as a SeenDot. Linking has to come before
    // the clip creates its child.
    rt::art::link<SeenDot>("dot");
    SeenDot::xs.clear();
    auto c = rt::art::create<rt::Clip>("anim");
    stage->addChild(c);
    // Played into frame 2, and jumped into it again from outside its span.
    while (c->currentFrame() != 2) rt::scheduler().tick();
    // Frame 5 lies outside the dot's span of frames 2 to 3, so the dot is removed. The jump to
    // "mid", frame 3, then builds a second one, which must also join at x 7.
    c->goTo(5);
    c->goTo("mid");
    EXPECT_EQ(SeenDot::xs, (std::vector<double>{7, 7}));
}

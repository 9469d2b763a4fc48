/*
 * Drives the stage with pointer moves, presses and releases and compares the exact order of the
 * events that listeners hear. The tests go from the path of one event through the tree, to over
 * and out events, clicks and touch points, and end with a target that is destroyed while its own
 * event runs. Most scenes place boxes at known stage ranges, so each coordinate picks its target.
 */
#include "InputFixture.h"
#include "runtime/input/Events.h"

using namespace rt;
using namespace inputtest;
using Log = std::vector<std::string>;

namespace {

// stage > a > b > c, c drawn at 0..100 of the stage.
struct Chain : InputTest {
    // The groups stay at (0,0) and draw nothing, so a press at (10,10) targets c and passes
    // through a and b on its way down and back up.
    void SetUp() override {
        InputTest::SetUp();
        a = stage->add(group("a"));
        b = a->add(group("b"));
        c = b->add(box("c", 0, 0, 100, 100));
    }
    std::shared_ptr<Container> a, b;
    std::shared_ptr<Shape> c;
};

struct StopCase {
    const char* name;
    // Label of the listener that stops the event; an empty string matches none of them.
    const char* stopAt;
    bool immediate;
    Log expected;
};

class Propagation : public Chain, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Propagation, CaptureTargetBubbleWithStops) {
    const auto& p = GetParam();
    auto listen = [&](const std::shared_ptr<Node>& n, const std::string& label, bool capture) {
        n->on(PointerEvent::MOUSE_DOWN, [this, label, &p](Event& e) {
            log.push_back(label);
            // A plain stop lets the remaining listeners of the same node run; an immediate stop
            // cuts those off too.
            if (label == p.stopAt) p.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        }, 0, capture);
    };
    listen(stage, "stage:capture", true);
    // Two capture listeners on one node tell the stops apart: after a plain stop in the first, the
    // second still runs but b does not; after an immediate stop the second is silent as well.
    listen(a, "a:capture1", true);
    listen(a, "a:capture2", true);
    listen(b, "b:capture", true);
    listen(c, "c:target", false);
    listen(b, "b:bubble", false);
    listen(a, "a:bubble", false);
    listen(stage, "stage:bubble", false);
    input::pointerDown(*stage, {10, 10});
    EXPECT_EQ(log, p.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Propagation, ::testing::Values(
    StopCase{"none", "", false,
             {"stage:capture", "a:capture1", "a:capture2", "b:capture", "c:target", "b:bubble", "a:bubble",
              "stage:bubble"}},
    StopCase{"stop_in_capture_finishes_the_node", "a:capture1", false,
             {"stage:capture", "a:capture1", "a:capture2"}},
    StopCase{"immediate_in_capture", "a:capture1", true, {"stage:capture", "a:capture1"}},
    StopCase{"stop_at_target", "c:target", false,
             {"stage:capture", "a:capture1", "a:capture2", "b:capture", "c:target"}},
    StopCase{"stop_while_bubbling", "b:bubble", false,
             {"stage:capture", "a:capture1", "a:capture2", "b:capture", "c:target", "b:bubble"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chain, EventCarriesStageAndLocalPointOfCurrentTarget) {
    b->setPosition(20, 30);
    // c now covers 20..220 by 30..230 of the stage, so the press at (60,90) still hits it.
    b->setScale(2);
    std::vector<Point> locals;
    const PointerEvent* seen = nullptr;
    auto grab = [&](Event& e) {
        auto& pe = dynamic_cast<PointerEvent&>(e);
        // Kept only to show that a listener ran; it is not followed after the dispatch, when the
        // event may be gone.
        seen = &pe;
        // The local point depends on the node whose listener is running, so the same event gives
        // one value at c and another once it has bubbled to the stage.
        locals.push_back(pe.localPoint());
        EXPECT_EQ(pe.stagePoint(), (Point{60, 90}));
        EXPECT_TRUE(pe.buttonDown);
        EXPECT_EQ(pe.target(), c.get());
    };
    c->on(PointerEvent::MOUSE_DOWN, grab);
    stage->on(PointerEvent::MOUSE_DOWN, grab);
    input::pointerDown(*stage, {60, 90});
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(locals.size(), 2u);
    EXPECT_EQ(locals[0], (Point{20, 30}));  // (60-20)/2, (90-30)/2
    EXPECT_EQ(locals[1], (Point{60, 90}));
}

// Over/out with two siblings and a child inside one of them.
struct Hover : InputTest {
    // left draws its own 0..100 square and inner covers its corner from 60 to 100, so the pointer
    // can pass from parent to child without leaving left.
    void SetUp() override {
        InputTest::SetUp();
        left = stage->add(group("left"));
        left->graphics.beginFill(0xff0000);
        left->graphics.drawRect(0, 0, 100, 100);
        inner = left->add(box("inner", 60, 60, 40, 40));
        right = stage->add(box("right", 200, 0, 100, 100));
        for (auto& n : std::vector<std::shared_ptr<Node>>{left, inner, right})
            record(n, {PointerEvent::MOUSE_OVER, PointerEvent::MOUSE_OUT, PointerEvent::ROLL_OVER,
                       PointerEvent::ROLL_OUT});
    }
    std::shared_ptr<Container> left;
    std::shared_ptr<Shape> inner, right;
};

TEST_F(Hover, OverAndOutFollowThePointer) {
    // Held weakly, so the test does not keep the object alive; it should name the object the
    // pointer came from.
    std::weak_ptr<Node> related;
    right->on(PointerEvent::MOUSE_OVER, [&](Event& e) { related = dynamic_cast<PointerEvent&>(e).relatedObject; });

    input::pointerMove(*stage, {10, 10});
    EXPECT_EQ(take(), (Log{"mouseOver@left", "rollOver@left"}));
    input::pointerMove(*stage, {20, 20});
    EXPECT_EQ(take(), Log{}) << "same object: nothing";
    // Into the child: mouseOut/mouseOver bubble through left, but left is not rolled out.
    input::pointerMove(*stage, {70, 70});
    EXPECT_EQ(take(), (Log{"mouseOut@left", "mouseOver@inner", "mouseOver@left", "rollOver@inner"}));
    input::pointerMove(*stage, {250, 50});
    // Leaving both at once, the out events come before the over events, and the roll-outs go from
    // the child to its parent.
    EXPECT_EQ(take(), (Log{"mouseOut@inner", "mouseOut@left", "rollOut@inner", "rollOut@left", "mouseOver@right",
                           "rollOver@right"}));
    EXPECT_EQ(related.lock(), inner);
    input::pointerMove(*stage, {900, 700});
    EXPECT_EQ(take(), (Log{"mouseOut@right", "rollOut@right"}));
    // With nothing drawn under the pointer, the stage itself counts as the object under it.
    EXPECT_EQ(stage->overTarget.lock(), stage);
}

TEST_F(Hover, RefreshSeesTreeChangesUnderAStillPointer) {
    // Refresh repeats the hit test at the last known position, so before the first move it has
    // nothing to do.
    input::refresh(*stage);
    EXPECT_EQ(take(), Log{}) << "no pointer yet";
    input::pointerMove(*stage, {250, 50});
    take();
    // Covers 150..350 by 0..200, which includes the resting pointer at (250,50), and lies above
    // right because it was added later.
    auto cover = stage->add(box("cover", 150, 0, 200, 200));
    // ROLL_OVER is not recorded here, which is why only mouseOver@cover appears below.
    record(cover, {PointerEvent::MOUSE_OVER, PointerEvent::MOUSE_OUT, PointerEvent::ROLL_OUT});
    input::refresh(*stage);
    EXPECT_EQ(take(), (Log{"mouseOut@right", "rollOut@right", "mouseOver@cover"}));
    input::refresh(*stage);
    EXPECT_EQ(take(), Log{});
    // The cover's listeners for out events are still attached, but it has left the tree before the
    // refresh, so the log shows only right.
    cover->removeFromParent();
    input::refresh(*stage);
    EXPECT_EQ(take(), (Log{"mouseOver@right", "rollOver@right"})) << "a removed object hears nothing more";
}

struct ClickCase {
    const char* name;
    std::vector<Point> downMoveUp;  // down at the first, moves in between, up at the last
    bool clicked;
    const char* upTarget;
};

class Click : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Click, OnlyForDownAndUpOnTheSameObject) {
    auto a = stage->add(box("a", 0, 0, 100, 100));
    stage->add(box("b", 200, 0, 100, 100));
    std::string upOn;
    stage->on(PointerEvent::MOUSE_UP, [&](Event& e) {
        upOn = static_cast<Node*>(e.target())->name();
        log.push_back("mouseUp");
    });
    // Listening on the stage works for each case because the click bubbles up from its target.
    stage->on(PointerEvent::CLICK, [&](Event&) { log.push_back("click"); });
    const auto& pts = GetParam().downMoveUp;
    input::pointerDown(*stage, pts.front());
    // Sends only the points between the first and the last; with two points there are none, and
    // the release itself carries the new position.
    for (size_t i = 1; i + 1 < pts.size(); ++i) input::pointerMove(*stage, pts[i]);
    input::pointerUp(*stage, pts.back());
    // The release is heard before the click it causes.
    EXPECT_EQ(log, GetParam().clicked ? (Log{"mouseUp", "click"}) : Log{"mouseUp"});
    EXPECT_EQ(upOn, GetParam().upTarget);
}

// Only the two ends decide: "away_and_back" crosses b and the empty stage but is released on a, so
// it clicks. The empty stage counts as an object too, so pressing and releasing on it is a click.
INSTANTIATE_TEST_SUITE_P(Cases, Click, ::testing::Values(
    ClickCase{"same_object", {{10, 10}, {20, 20}}, true, "a"},
    ClickCase{"other_object", {{10, 10}, {250, 10}}, false, "b"},
    ClickCase{"away_and_back", {{10, 10}, {250, 10}, {600, 600}, {50, 50}}, true, "a"},
    ClickCase{"released_outside_goes_to_stage", {{10, 10}, {600, 600}}, false, "stage"},
    ClickCase{"empty_stage_down_and_up", {{600, 600}, {700, 600}}, true, "stage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TouchPointModeAddsTouchEventsAfterMouseEvents) {
    auto a = stage->add(box("a", 0, 0, 100, 100));
    const Log pointerTypes{PointerEvent::MOUSE_DOWN, PointerEvent::MOUSE_MOVE, PointerEvent::MOUSE_UP,
                           PointerEvent::CLICK, PointerEvent::TOUCH_BEGIN, PointerEvent::TOUCH_MOVE,
                           PointerEvent::TOUCH_END, PointerEvent::TOUCH_TAP};
    record(a, pointerTypes);
    std::vector<std::pair<int, bool>> ids;
    // The stage hears these by bubbling, so one pair is noted for each begin and each end.
    for (auto& t : {PointerEvent::TOUCH_BEGIN, PointerEvent::TOUCH_END})
        stage->on(t, [&](Event& e) {
            auto& pe = dynamic_cast<PointerEvent&>(e);
            ids.emplace_back(pe.touchPointID, pe.isPrimaryTouchPoint);
        });

    input::pointerMove(*stage, {10, 10});
    input::pointerDown(*stage, {10, 10});
    input::pointerUp(*stage, {10, 10});
    EXPECT_EQ(take(), (Log{"mouseMove@a", "mouseDown@a", "mouseUp@a", "click@a"})) << "touch mode off";

    stage->touchPointMode = true;
    input::pointerMove(*stage, {10, 10});  // button up: no touchMove
    input::pointerDown(*stage, {10, 10});
    input::pointerMove(*stage, {20, 20});
    input::pointerUp(*stage, {20, 20});
    // Each touch event follows its mouse counterpart, and the tap comes last, after the click. The
    // first move has no touchMove since the button was still up.
    EXPECT_EQ(take(), (Log{"mouseMove@a", "mouseDown@a", "touchBegin@a", "mouseMove@a", "touchMove@a", "mouseUp@a",
                           "touchEnd@a", "click@a", "touchTap@a"}));
    EXPECT_EQ(ids, (std::vector<std::pair<int, bool>>{{0, true}, {0, true}}));

    // A second finger gets touch events only.
    ids.clear();
    // The last argument is the touch point's id. Left out, it is 0, the primary point, which also
    // sends mouse events; id 1 sends none.
    input::pointerDown(*stage, {30, 30}, 1);
    input::pointerUp(*stage, {30, 30}, 1);
    EXPECT_EQ(take(), (Log{"touchBegin@a", "touchEnd@a", "touchTap@a"}));
    EXPECT_EQ(ids, (std::vector<std::pair<int, bool>>{{1, false}, {1, false}}));
}

TEST_F(InputTest, ListenerRemovingTheTargetDuringMouseDown) {
    stage->touchPointMode = true;
    auto a = stage->add(box("a", 0, 0, 100, 100));
    std::weak_ptr<Node> weakA = a;
    // The listener belongs to a, so capturing a shared pointer would make a own itself and weakA
    // would never expire.
    a->on(PointerEvent::MOUSE_DOWN, [weakA](Event&) {
        if (auto n = weakA.lock()) n->removeFromParent();
    });
    record(a, {PointerEvent::TOUCH_BEGIN, PointerEvent::CLICK});
    record(stage, {PointerEvent::MOUSE_DOWN, PointerEvent::MOUSE_UP, PointerEvent::CLICK});
    a.reset();  // the stage held the only other reference

    input::pointerDown(*stage, {10, 10});
    EXPECT_TRUE(weakA.expired()) << "destroyed once dispatch let go of it";
    // The object that was under the pointer no longer exists, so this has to work from the tree as
    // it is now.
    input::refresh(*stage);
    input::pointerUp(*stage, {10, 10});
    // The stage still hears the press, although a left the tree in the middle of it. The release
    // then lands on the bare stage, but the pressed object is gone, so no click follows, and a
    // never hears touchBegin.
    EXPECT_EQ(take(), (Log{"mouseDown@stage", "mouseUp@stage"}));
}

}  // namespace

// Clicks where the press changes what is under the pointer: a button whose pressed frame rebuilds
// its face still clicks, and a slide between two objects clicks only the object holding both.
#include "InputFixture.h"
#include "runtime/art/Art.h"
#include "runtime/display/Clip.h"
#include "runtime/input/Events.h"

using namespace rt;
using namespace inputtest;
using Log = std::vector<std::string>;

namespace {

// "button": frame 1 "up" and frame 2 "down" draw their own face (one shape child per frame, so the
// press swaps the child under the pointer); "row" holds two buttons side by side, 0..100 and 200..300.
const char* kArt = R"({"symbols": [
  {"name": "button", "frames": 2, "labels": {"up": 1, "down": 2}, "layers": [{"name": "face", "keyframes": [
    {"start": 1, "shapes": [{"type": "rect", "x": 0, "y": 0, "width": 100, "height": 100, "fill": "ink"}]},
    {"start": 2, "shapes": [{"type": "rect", "x": 0, "y": 4, "width": 100, "height": 96, "fill": "ink"}]}]}]},
  {"name": "row", "layers": [{"keyframes": [{"start": 1, "placements": [
    {"symbol": "button", "name": "left", "x": 0, "y": 0},
    {"symbol": "button", "name": "right", "x": 200, "y": 0}]}]}]}
]})";

struct PressedFace : InputTest {
    void SetUp() override {
        InputTest::SetUp();
        art::Library::instance().clear();
        art::clearLinks();
        auto r = art::Library::instance().loadText(kArt, "tests/click_test.json");
        ASSERT_TRUE(r.ok()) << r.text();
        row = art::create<Clip>("row");
        row->setName("row");
        stage->addChild(row);
        for (const char* name : {"left", "right"}) {
            auto b = row->child<Clip>(name);
            ASSERT_TRUE(b);
            b->stop();
            // The pressed face shows while held; the up face comes back on release.
            std::weak_ptr<Clip> weak = b;
            b->on(PointerEvent::MOUSE_DOWN, [weak](Event&) { if (auto c = weak.lock()) c->goTo(2); });
            b->on(PointerEvent::MOUSE_UP, [weak](Event&) { if (auto c = weak.lock()) c->goTo(1); });
            record(b, {PointerEvent::CLICK, PointerEvent::TOUCH_TAP});
        }
        record(row, {PointerEvent::CLICK});
        record(stage, {PointerEvent::CLICK});
    }
    void TearDown() override {
        row.reset();
        InputTest::TearDown();
        art::Library::instance().clear();
    }
    std::shared_ptr<Node> faceOf(const char* name, Point stagePt) {
        auto t = input::hitTest(*stage, stagePt);
        EXPECT_EQ(t->parent(), row->child<Node>(name).get());
        return t;
    }
    ClipPtr row;
};

TEST_F(PressedFace, SwappedFaceStillClicksTheButton) {
    auto upFace = faceOf("left", {50, 50});
    input::pointerDown(*stage, {50, 50});
    auto downFace = faceOf("left", {50, 50});
    EXPECT_NE(upFace, downFace) << "the pressed frame rebuilt the face";
    input::pointerUp(*stage, {50, 50});
    EXPECT_EQ(take(), (Log{"click@left", "click@row", "click@stage"}));
    EXPECT_EQ(row->child<Clip>("left")->currentFrame(), 1);

    // In touch-point mode the tap follows the click; a secondary touch point taps the same way.
    stage->touchPointMode = true;
    input::pointerDown(*stage, {60, 60});
    input::pointerUp(*stage, {60, 60});
    EXPECT_EQ(take(), (Log{"click@left", "click@row", "click@stage", "touchTap@left"}));
    auto right = row->child<Clip>("right");
    input::pointerDown(*stage, {250, 50}, 1);
    right->goTo(2);
    input::pointerUp(*stage, {250, 50}, 1);
    EXPECT_EQ(take(), (Log{"touchTap@right"}));
}

struct SlideCase {
    const char* name;
    Point down, up;
    Log clicks;
};

class Slide : public PressedFace, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slide, ClicksTheNearestObjectUnderBoth) {
    input::pointerDown(*stage, GetParam().down);
    input::pointerMove(*stage, GetParam().up);
    input::pointerUp(*stage, GetParam().up);
    EXPECT_EQ(take(), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slide, ::testing::Values(
    SlideCase{"within_one_button", {10, 10}, {90, 90}, {"click@left", "click@row", "click@stage"}},
    SlideCase{"to_the_sibling_button", {50, 50}, {250, 50}, {"click@row", "click@stage"}},
    SlideCase{"off_onto_the_stage", {50, 50}, {600, 600}, {}},
    SlideCase{"from_the_stage_onto_a_button", {600, 600}, {50, 50}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressedFace, AnAncestorSwitchedOffForThePointerIsPassedOver) {
    row->setMouseEnabled(false);
    input::pointerDown(*stage, {50, 50});
    input::pointerUp(*stage, {250, 50});
    EXPECT_EQ(take(), Log{}) << "the row never answers the pointer itself, and the stage does not join";

    // A group holding the row joins the slide in its place.
    auto holder = group("holder");
    stage->addChild(holder);
    holder->addChild(row);
    record(holder, {PointerEvent::CLICK});
    input::pointerDown(*stage, {50, 50});
    input::pointerUp(*stage, {250, 50});
    EXPECT_EQ(take(), (Log{"click@holder", "click@stage"}));
}

TEST_F(PressedFace, ButtonRemovedBeforeTheReleaseGetsNoClick) {
    auto left = row->child<Clip>("left");
    left->on(PointerEvent::MOUSE_UP, [this](Event&) { row->removeFromParent(); }, -1);
    input::pointerDown(*stage, {50, 50});
    input::pointerUp(*stage, {50, 50});
    EXPECT_EQ(take(), Log{});
}

}  // namespace

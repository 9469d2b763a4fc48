#include <cmath>

#include "InputFixture.h"

using namespace rt;
using namespace inputtest;

namespace {

#define EXPECT_POINT_NEAR(p, ex, ey)         \
    do {                                     \
        EXPECT_NEAR((p).x, (ex), 1e-9);      \
        EXPECT_NEAR((p).y, (ey), 1e-9);      \
    } while (0)

struct Drag : InputTest {
    void SetUp() override {
        InputTest::SetUp();
        parent = stage->add(group("parent", 100, 100));
        item = parent->add(group("item", 10, 10));
        item->graphics.beginFill(0x00ff00);
        item->graphics.drawRect(-20, -20, 40, 40);
    }
    Point origin() const { return item->localToGlobal({0, 0}); }
    std::shared_ptr<Container> parent, item;
};

TEST_F(Drag, LockedCentreKeepsOriginUnderPointerInScaledRotatedParent) {
    parent->setScale(2);
    parent->setRotation(30);
    input::pointerDown(*stage, origin());
    item->beginDrag(true);
    // The move listeners already see the new position.
    std::vector<Point> seen;
    stage->on(PointerEvent::MOUSE_MOVE, [&](Event&) { seen.push_back(origin()); });
    for (Point p : {Point{300, 260}, Point{50, 400}, Point{640, 10}}) {
        input::pointerMove(*stage, p);
        EXPECT_POINT_NEAR(origin(), p.x, p.y);
        ASSERT_FALSE(seen.empty());
        EXPECT_POINT_NEAR(seen.back(), p.x, p.y);
    }
    EXPECT_TRUE(item->dragging());
    item->endDrag();
    input::pointerMove(*stage, {0, 0});
    EXPECT_POINT_NEAR(origin(), 640, 10);
}

TEST_F(Drag, UnlockedKeepsTheGrabOffset) {
    parent->setScale(2);  // the offset is kept in the parent's space
    input::pointerDown(*stage, {125, 130});  // item origin at (120,120): parent-space offset (-2.5,-5)
    item->beginDrag(false);
    input::pointerMove(*stage, {225, 330});
    EXPECT_POINT_NEAR(item->localToGlobal({0, 0}), 220, 320);
    EXPECT_NEAR(item->x(), 60, 1e-9);
    EXPECT_NEAR(item->y(), 110, 1e-9);
    // The up event moves it too, before its listeners.
    input::pointerUp(*stage, {245, 330});
    EXPECT_NEAR(item->x(), 70, 1e-9);
}

TEST_F(Drag, BoundsClampTheOriginInParentSpace) {
    struct Case { Point to; Point expected; };
    input::pointerDown(*stage, origin());
    item->beginDrag(true, Rect{0, 0, 100, 50});
    for (auto c : {Case{{150, 120}, {50, 20}}, Case{{600, -40}, {100, 0}}, Case{{-300, 900}, {0, 50}}}) {
        input::pointerMove(*stage, c.to);
        EXPECT_NEAR(item->x(), c.expected.x, 1e-9) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(item->y(), c.expected.y, 1e-9) << c.to.x << "," << c.to.y;
    }
}

}  // namespace

// The washing machine's drags: in touch-point mode the mouse with its button down is the primary
// touch, and a stage listener hears each move as touchMove once the dragged piece has followed the
// pointer, even though the piece lets the pointer pass through to what lies beneath it.
TEST_F(Drag, AMouseDragIsThePrimaryTouchInTouchPointMode) {
    stage->touchPointMode = true;
    item->setMouseEnabled(false);
    std::vector<Point> moved;
    std::vector<std::string> seen;
    stage->on(PointerEvent::TOUCH_MOVE, [&](Event& e) {
        moved.push_back(origin());
        seen.push_back(static_cast<Node*>(e.target())->name());
    });
    int ends = 0;
    stage->on(PointerEvent::TOUCH_END, [&](Event&) { ++ends; });
    input::pointerMove(*stage, origin());  // button up: no touch yet
    EXPECT_TRUE(moved.empty());
    input::pointerDown(*stage, origin());
    item->beginDrag(true);
    for (Point p : {Point{300, 260}, Point{50, 400}}) input::pointerMove(*stage, p);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_POINT_NEAR(moved[0], 300, 260);
    EXPECT_POINT_NEAR(moved[1], 50, 400);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage", "stage"})) << "the piece lets the pointer through";
    item->endDrag();
    input::pointerUp(*stage, {50, 400});
    EXPECT_EQ(ends, 1);
    input::pointerMove(*stage, {60, 400});
    EXPECT_EQ(moved.size(), 2u);
}

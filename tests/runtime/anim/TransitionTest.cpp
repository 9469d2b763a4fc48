/*
 * Runs wipe, iris and fade transitions frame by frame on a 400 x 300 box and compares mask, alpha
 * and visibility with worked values. A wipe or iris draws a mask on the node and removes it at the
 * end; a fade changes alpha instead. The clock makes 30 ticks a second, so with linear easing a 1
 * s transition is halfway after 15 ticks and finished after 30, when its callback runs once. The
 * loops over cases call SetUp() again so that no tween or clock time carries over.
 */
#include <memory>

#include "AnimFixture.h"
#include "runtime/anim/Transition.h"
#include "runtime/display/Container.h"

using namespace rt::anim;

namespace {
// A 400 x 300 box drawn at (100, 200) in its parent's space.
std::shared_ptr<rt::Shape> box() {
    auto s = std::make_shared<rt::Shape>();
    s->graphics.beginFill(0x336699);
    s->graphics.drawRect(0, 0, 400, 300);
    s->graphics.endFill();
    s->setPosition(100, 200);
    return s;
}

// The reference points into the mask's own drawing list, so callers fetch the item anew after
// ticks instead of keeping an old one.
const rt::ShapeItem& maskItem(const rt::Node& n) {
    auto* m = dynamic_cast<const rt::Shape*>(n.mask.get());
    EXPECT_TRUE(m);
    EXPECT_EQ(m->graphics.items().size(), 1u);
    return m->graphics.items().front();
}

void expectRect(const rt::Rect& got, const rt::Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.width, want.width, 1e-6) << what;
    EXPECT_NEAR(got.height, want.height, 1e-6) << what;
}
}  // namespace

using Transitions = AnimTest;

TEST_F(Transitions, WipeStartPointsAtStartAndHalfway) {
    const rt::Rect b{100, 200, 400, 300};
    // Start points run row by row from top left (1) to bottom right (9), with the centre at 5.
    // Corners and centre grow in both directions, edge points in one. Point 9 halfway is 200 x 150
    // and stays in its corner: x = 500 - 200 = 300 and y = 500 - 150 = 350.
    struct Case {
        int point;
        rt::Rect atStart, halfway;
    } cases[] = {
        {1, {100, 200, 0, 0}, {100, 200, 200, 150}},
        {2, {100, 200, 400, 0}, {100, 200, 400, 150}},
        {3, {500, 200, 0, 0}, {300, 200, 200, 150}},
        {4, {100, 200, 0, 300}, {100, 200, 200, 300}},
        {5, {300, 350, 0, 0}, {200, 275, 200, 150}},
        {6, {500, 200, 0, 300}, {300, 200, 200, 300}},
        {7, {100, 500, 0, 0}, {100, 350, 200, 150}},
        {8, {100, 500, 400, 0}, {100, 350, 400, 150}},
        {9, {500, 500, 0, 0}, {300, 350, 200, 150}},
    };
    for (auto& c : cases) {
        SetUp();
        std::string what = "start point " + std::to_string(c.point);
        expectRect(wipeGeometry(b, c.point, 0), c.atStart, what.c_str());
        expectRect(wipeGeometry(b, c.point, 0.5), c.halfway, what.c_str());
        expectRect(wipeGeometry(b, c.point, 1), b, what.c_str());

        // The same geometry on a node's mask, in the node's parent space, over a linear 1 s wipe.
        auto n = box();
        int done = 0;
        transition(n, {.type = TransitionType::Wipe, .direction = Direction::In, .duration = 1, .ease = ease::linear, .startPoint = c.point}, [&] { ++done; });
        ASSERT_TRUE(n->mask);
        // The mask hangs on the node without being a child of anything, and its rectangle is given
        // in the node's parent space, hence the offset of (100, 200).
        EXPECT_EQ(n->mask->parent(), nullptr);
        const auto& start = maskItem(*n);
        EXPECT_EQ(start.kind, rt::ShapeItem::Kind::Rect);
        expectRect({start.x, start.y, start.width, start.height}, c.atStart, what.c_str());
        ticks(15);
        const auto& mid = maskItem(*n);
        expectRect({mid.x, mid.y, mid.width, mid.height}, c.halfway, what.c_str());
        ticks(15);
        EXPECT_FALSE(n->mask) << what;
        EXPECT_TRUE(n->visible());
        EXPECT_EQ(done, 1);
    }
}

TEST_F(Transitions, IrisRadiusGrowsAndShrinksFromCentre) {
    // Half the diagonal of 400 x 300 is 250.
    struct Case {
        Direction dir;
        // The radii are for the box at full scale. The node is shown at half scale, so the checks
        // halve them: Out starts at 125 and is at 62.5 halfway.
        double r0, rMid;
    } cases[] = {{Direction::In, 0, 125}, {Direction::Out, 250, 125}};
    for (auto& c : cases) {
        SetUp();
        auto n = box();
        n->setScale(0.5);  // parent-space bounds: (100, 200) 200 x 150, half diagonal 125
        int done = 0;
        transition(n, {.type = TransitionType::Iris, .direction = c.dir, .duration = 1, .ease = ease::linear}, [&] { ++done; });
        const auto& start = maskItem(*n);
        EXPECT_EQ(start.kind, rt::ShapeItem::Kind::Ellipse);
        EXPECT_NEAR(start.width / 2, c.r0 / 2, 1e-6);
        // The centre is that of the scaled bounds: 100 + 200 / 2 = 200 across and 200 + 150 / 2 =
        // 275 down.
        EXPECT_NEAR(start.x + start.width / 2, 200, 1e-6);
        EXPECT_NEAR(start.y + start.height / 2, 275, 1e-6);
        ticks(15);
        const auto& mid = maskItem(*n);
        EXPECT_NEAR(mid.width / 2, c.rMid / 2, 1e-6);
        // The mask is a true circle and not an ellipse fitted to the box; half the diagonal is the
        // smallest radius that uncovers the corners.
        EXPECT_EQ(mid.width, mid.height);
        ticks(15);
        EXPECT_FALSE(n->mask);
        EXPECT_EQ(n->visible(), c.dir == Direction::In);
        EXPECT_EQ(done, 1);
    }
    IrisGeometry g = irisGeometry({0, 0, 400, 300}, 1);
    EXPECT_DOUBLE_EQ(g.radius, 250);
}

TEST_F(Transitions, FadeInAndOut) {
    auto n = box();
    n->setVisible(false);
    int done = 0;
    transition(n, {.type = TransitionType::Fade, .direction = Direction::In, .duration = 1, .ease = ease::linear}, [&] { ++done; });
    // Node and alpha are set before the first tick, so the box is not seen at full strength for a
    // frame.
    EXPECT_TRUE(n->visible());
    EXPECT_EQ(n->alpha(), 0);
    ticks(15);
    EXPECT_NEAR(n->alpha(), 0.5, 1e-6);
    ticks(15);
    EXPECT_EQ(n->alpha(), 1);
    EXPECT_EQ(done, 1);

    // A fade out starts from the node's own alpha: halfway from 0.8 is 0.4.
    n->setAlpha(0.8);
    transition(n, {.type = TransitionType::Fade, .direction = Direction::Out, .duration = 1, .ease = ease::linear}, [&] { ++done; });
    ticks(15);
    EXPECT_NEAR(n->alpha(), 0.4, 1e-6);
    ticks(15);
    EXPECT_FALSE(n->visible());
    EXPECT_EQ(n->alpha(), 0.8);  // restored for the next show
    EXPECT_FALSE(n->mask);
    EXPECT_EQ(done, 2);
}

TEST_F(Transitions, ReplacedOrOrphanedTransitionsEndQuietly) {
    auto n = box();
    int first = 0, second = 0;
    transition(n, {.type = TransitionType::Iris, .direction = Direction::Out, .duration = 1}, [&] { ++first; });
    ticks(10);
    // Holding the old mask keeps it alive, so the new one cannot get the same address and the
    // comparison below means something.
    auto oldMask = n->mask;
    transition(n, {.type = TransitionType::Wipe, .direction = Direction::In, .duration = 0.5, .startPoint = 42}, [&] { ++second; });
    EXPECT_TRUE(rt::log::contains("start point must be 1..9, not 42"));
    EXPECT_NE(n->mask, oldMask);
    EXPECT_EQ(maskItem(*n).kind, rt::ShapeItem::Kind::Rect);
    // By now the iris would have had 40 ticks and needed 30, so a first of 0 shows that it was
    // ended and not just late. It would also have hidden the node.
    ticks(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(n->visible());
    EXPECT_FALSE(n->mask);

    // The node goes away mid-transition: nothing more is called, nothing crashes.
    std::weak_ptr<rt::Node> w = n;
    auto t = transition(n, {.type = TransitionType::Wipe, .direction = Direction::Out, .duration = 1}, [&] { ++first; });
    ticks(5);
    // n was the last owner. That w expires here shows that the running transition does not keep
    // its node alive.
    n.reset();
    EXPECT_TRUE(w.expired());
    ticks(40);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(t->isActive());

    // A null node still gives a handle that can be asked, one that is not active.
    auto none = transition(nullptr, {.type = TransitionType::Fade});
    EXPECT_FALSE(none->isActive());
}

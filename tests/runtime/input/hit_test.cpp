/*
 * Checks which object a stage point lands on, and when the hand cursor shows. Each table case
 * starts from the same small scene, changes one or two properties, then compares the name of the
 * object that input::hitTest returns. The cursor test works on the last pointer position instead,
 * so it has to move the pointer first.
 */
#include <functional>

#include "InputFixture.h"
#include "runtime/display/TextField.h"

using namespace rt;
using namespace inputtest;

namespace {

// stage > back (0,0 400x400), grp at (50,50) > front (0,0 50x50 local), plus a tiny far shape.
struct Scene {
    std::shared_ptr<Shape> back, front;
    std::shared_ptr<Container> grp;
};

struct HitCase {
    const char* name;
    // Runs once the scene is on the stage and before the hit test.
    std::function<void(Scene&, Stage&)> setup;
    Point at;
    const char* expected;
};

class HitTest : public InputTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TopmostEligibleObject) {
    Scene s;
    s.back = stage->add(box("back", 0, 0, 400, 400));
    s.grp = stage->add(group("grp", 50, 50));
    s.front = s.grp->add(box("front", 0, 0, 50, 50));
    GetParam().setup(s, *stage);
    auto hit = input::hitTest(*stage, GetParam().at);
    // A point over nothing still gives the stage, so a null result is a failure in every case.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), GetParam().expected);
}

// In grp this is (25,25), inside front, which covers 50..100 of the stage. Back lies beneath, so a
// front that drops out gives "back" and not the stage.
const Point kIn{75, 75};

// Turning grp by 90 degrees sends local (x,y) to stage (50-y, 50+x): local (25,25) lands on
// (25,75), and front now covers x 0..50, so kIn misses it. The hit area is in grp's own space,
// 150..200 on the stage. The masks have no parent and are read in stage coordinates: 70..80 holds
// 75, while 300..310 does not.
INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::Values(
    HitCase{"topmost_wins", [](Scene&, Stage&) {}, kIn, "front"},
    HitCase{"below_the_top", [](Scene&, Stage&) {}, {300, 300}, "back"},
    HitCase{"nothing_gives_stage", [](Scene&, Stage&) {}, {900, 600}, "stage"},
    HitCase{"alpha_zero_hits", [](Scene& s, Stage&) { s.front->setAlpha(0); }, kIn, "front"},
    HitCase{"invisible", [](Scene& s, Stage&) { s.front->setVisible(false); }, kIn, "back"},
    HitCase{"invisible_parent_hides_subtree", [](Scene& s, Stage&) { s.grp->setVisible(false); }, kIn, "back"},
    HitCase{"zero_scale", [](Scene& s, Stage&) { s.front->setScaleX(0); }, kIn, "back"},
    HitCase{"zero_scale_parent", [](Scene& s, Stage&) { s.grp->setScale(0); }, {50, 50}, "back"},
    HitCase{"mouse_disabled_passes_through", [](Scene& s, Stage&) { s.front->setMouseEnabled(false); }, kIn,
            "back"},
    HitCase{"disabled_container_children_still_hit",
            [](Scene& s, Stage&) { s.grp->setMouseEnabled(false); }, kIn, "front"},
    HitCase{"mouse_children_off_answers_as_container",
            [](Scene& s, Stage&) { s.grp->setMouseChildren(false); }, kIn, "grp"},
    HitCase{"mouse_children_off_still_needs_a_drawn_hit",
            [](Scene& s, Stage&) { s.grp->setMouseChildren(false); }, {150, 150}, "back"},
    HitCase{"mouse_children_off_and_disabled_passes_through",
            [](Scene& s, Stage&) { s.grp->setMouseChildren(false); s.grp->setMouseEnabled(false); }, kIn,
            "back"},
    HitCase{"rotated_parent",
            [](Scene& s, Stage&) { s.grp->setRotation(90); }, {25, 75}, "front"},  // local (25,25)
    HitCase{"rotated_parent_miss", [](Scene& s, Stage&) { s.grp->setRotation(90); }, kIn, "back"},
    HitCase{"hit_area_replaces_content",
            [](Scene& s, Stage&) { s.grp->hitArea = Rect{100, 100, 50, 50}; }, {175, 175}, "grp"},
    HitCase{"hit_area_excludes_children_outside_it",
            [](Scene& s, Stage&) { s.grp->hitArea = Rect{100, 100, 50, 50}; }, kIn, "back"},
    HitCase{"mask_outside_blocks",
            [](Scene& s, Stage&) { s.front->mask = box("m", 300, 300, 10, 10); }, kIn, "back"},
    HitCase{"mask_inside_allows",
            [](Scene& s, Stage&) { s.front->mask = box("m", 70, 70, 10, 10); }, kIn, "front"},
    HitCase{"text_field_is_a_target",
            [](Scene& s, Stage&) {
                auto t = std::make_shared<TextField>();
                t->setName("label");
                // With grp at (50,50) the field covers 110..210 by 110..140 on the stage, so
                // (150,120) is inside it and clear of front. No text is set; the box alone makes
                // it a target.
                t->setBox(100, 30);
                t->setPosition(60, 60);
                s.grp->addChild(t);
            },
            {150, 120}, "label"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, HandCursorFollowsButtonModeOfTargetOrAncestor) {
    auto grp = stage->add(group("grp", 0, 0));
    grp->add(box("child", 0, 0, 100, 100));
    stage->add(box("plain", 200, 0, 100, 100));
    // The pointer will be over "child", which has no button mode of its own, so the cursor has to
    // come from the parent.
    grp->setButtonMode(true);
    EXPECT_FALSE(input::handCursor(*stage)) << "no pointer seen yet";
    input::pointerMove(*stage, {50, 50});
    EXPECT_TRUE(input::handCursor(*stage));
    // Button mode stays on; this switch alone removes the hand, without another pointer move.
    grp->setUseHandCursor(false);
    EXPECT_FALSE(input::handCursor(*stage));
    grp->setUseHandCursor(true);
    input::pointerMove(*stage, {250, 50});
    EXPECT_FALSE(input::handCursor(*stage));
}

}  // namespace

/*
 * Checks the notices nodes get when they join, leave or move within the stage tree, and that a
 * node ends up under a single parent even when a listener moves it midway. Two sibling containers
 * on a fresh stage serve as the places to move between.
 */
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"

namespace {

struct Counts {
    int added = 0, removed = 0;
    // The listeners keep a pointer to this object, so it must stay in place while the node can
    // still send notices.
    void watch(rt::Node& n) {
        n.on(rt::events::ADDED_TO_STAGE, [this](rt::Event&) { ++added; });
        n.on(rt::events::REMOVED_FROM_STAGE, [this](rt::Event&) { ++removed; });
    }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::log::clear();
        stage = std::make_shared<rt::Stage>();
        a = stage->add(std::make_shared<rt::Container>());
        b = stage->add(std::make_shared<rt::Container>());
    }
    std::shared_ptr<rt::Stage> stage;
    rt::ContainerPtr a, b;
};

TEST_F(TreeTest, StageNoticesOncePerJoinAndLeaveWhenMoving) {
    auto n = std::make_shared<rt::Container>();
    auto inner = n->add(std::make_shared<rt::Container>());
    Counts c;
    // Watches the grandchild, so the counts also show that notices reach below the node being
    // moved.
    c.watch(*inner);
    a->addChild(n);
    EXPECT_EQ(c.added, 1);
    b->addChild(n);  // leaves and joins again
    EXPECT_EQ(c.added, 2);
    EXPECT_EQ(c.removed, 1);
    b->addChildAt(n, 0);  // a new depth in the same parent: no notice
    EXPECT_EQ(c.added, 2);
    EXPECT_EQ(c.removed, 1);
    stage->removeChild(b.get());
    EXPECT_EQ(c.removed, 2);
    EXPECT_FALSE(inner->onStage());
}

TEST_F(TreeTest, ChildMovedByItsRemovedListenerEndsUpInOneParentOnly) {
    auto n = std::make_shared<rt::Container>();
    a->addChild(n);
    bool moved = false;
    n->on(rt::events::REMOVED, [&](rt::Event&) {
        // The outer addChild takes n out of its old parent, and this listener puts it into b
        // meanwhile. The flag stops a second removal from moving it again.
        if (!moved) {
            moved = true;
            b->addChild(n);
        }
    });
    auto c = stage->add(std::make_shared<rt::Container>());
    c->addChild(n);
    EXPECT_EQ(n->parent(), c.get());
    EXPECT_EQ(a->numChildren() + b->numChildren(), 0);
    EXPECT_EQ(c->numChildren(), 1);
}

}  // namespace

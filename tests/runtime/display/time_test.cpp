/*
 * Checks how long the time-based work that a display node starts (timers, tweens, sequences, tick
 * handlers, listeners, transitions) goes on when its owner leaves the stage, is destroyed or is
 * told to outlive the stage. The fixture puts two clips on a stage: node owns the work, and other
 * is what the tweens and transitions act on. Callbacks append names to one shared list while the
 * tests step the scheduler by hand, so the list shows what fired and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/anim/Tween.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"

namespace {

class NodeTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        stage = std::make_shared<rt::Stage>();
        node = std::make_shared<rt::Clip>();
        other = std::make_shared<rt::Clip>();
        stage->addChild(node);
        stage->addChild(other);
    }
    // The callbacks capture the fixture, so the scheduler is emptied here, while the list they
    // write to still exists.
    void TearDown() override {
        stage.reset();
        rt::scheduler().reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt::scheduler().tick();
    }
    // Starts one of each kind of owned time on `node`, each writing its name into `seen`.
    void startEverything() {
        // after and every count in milliseconds, tween and wait in seconds: 100 here and 0.1 in
        // the sequence are the same span.
        node->after(100, [this] { seen.push_back("after"); });
        node->every(100, [this] { seen.push_back("every"); });
        node->tween(other, 0.2, {{"x", 100}}, [this] { seen.push_back("tween"); });
        node->sequence()->wait(0.1).call([this] { seen.push_back("sequence"); });
        node->onTick([this] { seen.push_back("tick"); });
        node->listen(*stage, "ping", [this](rt::Event&) { seen.push_back("listen"); });
    }

    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Clip> node, other;
    std::vector<std::string> seen;
};

TEST_F(NodeTimeTest, EverythingANodeOwnsStopsWhenItLeavesTheStage) {
    startEverything();
    // One for each call in startEverything; the sequence counts once although it has two steps.
    EXPECT_EQ(node->ownedTimeCount(), 6u);
    stage->removeChild(node.get());
    EXPECT_EQ(node->ownedTimeCount(), 0u);
    frames(30);
    // The stage is still alive, so silence here shows that the listener itself was taken off it.
    stage->dispatch("ping");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(other->x(), 0) << "the tween of another node stopped with its owner";
}

TEST_F(NodeTimeTest, EverythingANodeOwnsStopsWhenItIsDestroyed) {
    startEverything();
    stage->removeChild(node.get());
    node->setTimeOutlivesStage(true);
    // Leaving the stage has already ended the first batch. This second one is started off stage
    // and may outlive it, so just the loss of the last reference to node can end it.
    startEverything();
    node.reset();
    frames(30);
    stage->dispatch("ping");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(rt::anim::activeCount(), 0u);
}

TEST_F(NodeTimeTest, TimeMadeOffStageRunsUntilTheFirstLeave) {
    auto fresh = std::make_shared<rt::Clip>();
    fresh->after(50, [this] { seen.push_back("made off stage"); });
    stage->addChild(fresh);
    frames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"made off stage"});
    // Removed before its 50 ms are over, so this one must not fire.
    fresh->after(50, [this] { seen.push_back("late"); });
    stage->removeChild(fresh.get());
    frames(3);
    EXPECT_EQ(seen.size(), 1u);
    // Back on the stage it can make new time.
    stage->addChild(fresh);
    fresh->after(0, [this] { seen.push_back("again"); });
    frames(1);
    EXPECT_EQ(seen.back(), "again");
}

TEST_F(NodeTimeTest, TimeCanOutliveTheStageWhenAsked) {
    node->setTimeOutlivesStage(true);
    startEverything();
    stage->removeChild(node.get());
    frames(4);
    stage->dispatch("ping");
    // The tween is left out because its 0.2 s are not over yet; it gets four more ticks below.
    for (const char* kind : {"after", "every", "sequence", "tick", "listen"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << kind;
    frames(4);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "tween"), seen.end());
}

TEST_F(NodeTimeTest, ASequenceRunsItsStepsInOrderAndGoesOnWhenStepsAreAdded) {
    auto seq = node->sequence();
    seq->call([this] { seen.push_back("start"); })
        .to(other, 0.1, {{"x", 10}})
        .call([this] { seen.push_back("x=" + std::to_string(static_cast<int>(other->x()))); })
        .wait(0.1)
        .call([this] { seen.push_back("waited"); });
    // A call step at the head of an idle chain runs at once, before any tick.
    EXPECT_EQ(seen, std::vector<std::string>{"start"});
    frames(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "x=10"}));
    frames(4);
    EXPECT_EQ(seen.back(), "waited");
    EXPECT_FALSE(seq->isActive());
    // A chain that has run out starts again with a new step.
    seq->call([this] { seen.push_back("more"); });
    EXPECT_EQ(seen.back(), "more");
}

TEST_F(NodeTimeTest, ASequenceEndsWhereItsTweenIsTakenOver) {
    auto seq = node->sequence();
    seq->to(other, 0.5, {{"x", 10}}).call([this] { seen.push_back("after the tween"); });
    frames(2);
    // Both tweens drive x of the same clip, so the newer one takes over. The chain ends there
    // instead of skipping ahead to its next step, and x settles at -10, not 10.
    node->tween(other, 0.1, {{"x", -10}});
    frames(30);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(seq->isActive());
    EXPECT_EQ(other->x(), -10);
}

TEST_F(NodeTimeTest, ATransitionStopsWithItsOwnersTime) {
    rt::anim::TransitionSettings wipe{.type = rt::anim::TransitionType::Wipe, .duration = 0.2, .startPoint = 8};
    auto t = node->transition(other, wipe, [this] { seen.push_back("wiped"); });
    EXPECT_EQ(node->ownedTimeCount(), 1u);
    // The mask is set as soon as the transition starts, and a run that reaches its end clears it.
    EXPECT_TRUE(other->mask);
    stage->removeChild(node.get());
    frames(30);
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(seen.empty());
    // One that runs to its end reveals the node whole.
    stage->addChild(node);
    node->transition(other, wipe, [this] { seen.push_back("wiped"); });
    frames(30);
    EXPECT_EQ(seen, std::vector<std::string>{"wiped"});
    EXPECT_FALSE(other->mask);
}

TEST_F(NodeTimeTest, WeakReferencesForgetADestroyedObject) {
    rt::Weak<rt::Clip> weak = other.get();
    EXPECT_EQ(weak.get(), other.get());
    // The stage and the fixture both hold the clip, so both must let go before the weak reference
    // reads null.
    stage->removeChild(other.get());
    other.reset();
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak);
}

}  // namespace

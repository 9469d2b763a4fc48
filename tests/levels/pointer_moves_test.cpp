#include <gtest/gtest.h>

#include "HostedScene.h"
#include "levels/common/PointerMoves.h"

using levels::common::PointerMoves;
using levels::testing::HostedScene;

namespace {

// A 200 x 200 pad at (0, 0) on top of the scene.
std::shared_ptr<rt::Clip> pad(HostedScene& s) {
    auto p = std::make_shared<rt::Clip>();
    p->graphics.beginFill(0xFFFFFF);
    p->graphics.drawRect(0, 0, 200, 200);
    p->graphics.endFill();
    s.level->addChild(p);
    return p;
}

}  // namespace

TEST(PointerMoves, EveryMoveEventIsOneMoveAndOnlyThoseThatCountAreCounted) {
    HostedScene s("level7");
    auto p = pad(s);
    PointerMoves moves(*s.level);
    bool counts = false;
    std::vector<int> heard, counted;
    moves.over(p, {.onMove = [&](int n) { heard.push_back(n); },
                   .counts = [&] { return counts; },
                   .onCounted = [&](int k) { counted.push_back(k); }});
    s.h->move(50, 50);
    s.h->move(50, 50);  // no distance: still a move
    counts = true;
    s.h->move(60, 60);
    s.h->move(400, 400);  // not over the pad
    s.h->move(70, 70);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(counted, (std::vector<int>{1, 2}));
    EXPECT_EQ(moves.moves(), 4);
    EXPECT_EQ(moves.counted(), 2);
    // Anywhere on the stage, counts start again.
    moves.anywhere({});
    s.h->move(400, 400);
    s.h->move(60, 60);
    EXPECT_EQ(moves.moves(), 2);
    EXPECT_EQ(moves.counted(), 2);
}

TEST(PointerMoves, AHandlerThatStopsDropsTheRestOfItsMove) {
    HostedScene s("level7");
    auto p = pad(s);
    PointerMoves moves(*s.level);
    int counted = 0;
    moves.over(p, {.onMove = [&](int n) {
                       if (n == 2) moves.stop();
                   },
                   .onCounted = [&](int) { ++counted; }});
    s.h->move(50, 50);
    s.h->move(60, 60);
    s.h->move(70, 70);
    EXPECT_EQ(counted, 1);
    EXPECT_FALSE(moves.active());
    // A taken-down scene hears nothing, even over a pad that stays on the stage: its listening
    // ended with it.
    s.shell->addChild(p);
    moves.over(p, {.onCounted = [&](int) { ++counted; }});
    s.h->move(50, 50);
    EXPECT_EQ(counted, 2);
    s.shell->container->removeChild(s.level.get());
    s.h->move(60, 60);
    EXPECT_EQ(counted, 2);
    EXPECT_FALSE(moves.active());
}

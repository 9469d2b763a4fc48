#include <gtest/gtest.h>

#include "HostedScene.h"
#include "RandomInput.h"
#include "levels/level3/level3.h"
#include "runtime/anim/Tween.h"

using levels::level3::level3;
using levels::testing::HostedScene;

namespace {

level3& scene(HostedScene& s) { return static_cast<level3&>(*s.level); }

int frameOf(HostedScene& s, const std::string& path) {
    auto c = s.at<rt::Clip>(path);
    EXPECT_TRUE(c) << path;
    return c ? c->currentFrame() : -1;
}
int door(HostedScene& s) { return frameOf(s, "washing.openDoor"); }
int machineDrawer(HostedScene& s) { return frameOf(s, "washing.liquid"); }
int zoomDrawer(HostedScene& s) { return frameOf(s, "panel.washing.liquid"); }

std::string num(const char* prefix, int n) { return prefix + std::to_string(n); }
std::string basketZone(int n) { return num("item", n) + (n == 1 ? ".pi" : n == 2 ? ".pi1" : ".pi2"); }

// Drags from the centre of one child onto the centre of another, one touch-move a tick.
void dragOnto(HostedScene& s, const std::string& from, const std::string& to, int steps = 8) {
    auto a = s.centre(from);
    auto b = s.centre(to);
    s.h->drag(a.x, a.y, b.x, b.y, steps);
}

// Help, the intro (5 s after the tap), the baskets growing in (0.8 s + 3 s).
void startPlay(HostedScene& s) {
    s.h->advance(1100);
    s.tapAt("help_bt.hp");
    s.h->advance(5100);
    ASSERT_EQ(scene(s).currentFrame(), 2);
    s.h->advance(3900);
}

// Load n from the open door to the clean garment home, as a player does it.
void playLoad(HostedScene& s, int n) {
    SCOPED_TRACE("load " + std::to_string(n));
    if (n == 1) s.tapAt("washing.openDoor.click1");
    s.tapAt(num("item", n));
    s.h->advance(1100);
    dragOnto(s, num("item", n) + "." + num("obj", n), "washing.openDoor." + num("f", n));
    s.tapAt(n == 1 ? "washing.openDoor.click2" : n == 2 ? "washing.openDoor.click6" : "washing.openDoor.click11");
    s.tapAt("washing.liquid");  // the zoom panel opens
    s.h->advance(2100);
    s.tapAt("panel.washing.liquid");  // the holder comes in
    s.h->advance(2100);
    dragOnto(s, num("lp", n) + "." + num("liquid", n), "panel.washing.liquid." + num("l", n), 12);
    s.h->advance(1000 + 1200 + 300);  // tilt, pour, the bottle back
    s.tapAt(std::string("panel.washing.liquid.") + (n == 1 ? "click4" : n == 2 ? "click8" : "click13"));
    s.tapAt("panel.washing.but");
    s.h->advance(500 + 1500 + 300 + 10 + 150);
    s.tapAt(n == 1 ? "washing.openDoor.click5" : n == 2 ? "washing.openDoor.click10" : "washing.openDoor.click18");
    dragOnto(s, "washing.openDoor." + num("obj", n), basketZone(n));
    s.h->advance(1200);
}

}  // namespace

TEST(Level3, OnTheIntroOnlyHelpAnswers) {
    HostedScene s("level3");
    ASSERT_TRUE(s.level);
    s.h->tick();
    EXPECT_EQ(scene(s).currentFrame(), 1);
    EXPECT_TRUE(s.h->stage().touchPointMode) << "the scene switches touch-point input on";
    EXPECT_FALSE(s.at("anipanel")->visible());
    EXPECT_FALSE(s.at("next_bt")->visible());
    // Before 1 s the help does not answer either; presses anywhere else never do.
    s.tapAt("help_bt.hp");
    for (auto p : {rt::Point{840, 560}, {300, 680}, {640, 384}}) s.h->tap(p.x, p.y);
    s.h->advance(8000);
    EXPECT_EQ(scene(s).currentFrame(), 1);
    EXPECT_FALSE(s.at("anipanel")->visible());
    EXPECT_TRUE(s.at("hand_mc2")->visible());
    EXPECT_EQ(s.at("hand_mc2")->x(), 185);
    EXPECT_EQ(s.at("hand_mc2")->y(), 156);
    // The first help tap: play 5 s later, whether the tutorial has ended or not, and reopening does
    // not move that time.
    s.tapAt("help_bt.hp");
    EXPECT_FALSE(s.at("hand_mc2")->visible());
    s.h->advance(4900);
    EXPECT_EQ(scene(s).currentFrame(), 1);
    EXPECT_FALSE(s.at("black")->visible());
    s.h->advance(200);
    EXPECT_EQ(scene(s).currentFrame(), 2);
    EXPECT_TRUE(scene(s).onevar1);
    // The tutorial closes itself at frame 73 (hidden at once, help armed again).
    s.h->advance(3000);
    EXPECT_FALSE(s.at("anipanel")->visible());
    s.tapAt("help_bt.hp");
    s.h->advance(1100);
    EXPECT_TRUE(s.at("anipanel")->visible());
    EXPECT_EQ(s.at("anipanel")->x(), 224);
    EXPECT_EQ(s.at("anipanel")->y(), 128);
}

TEST(Level3, LoadOnePlayedThroughStepByStep) {
    HostedScene s("level3");
    startPlay(s);
    auto& sc = scene(s);
    EXPECT_FALSE(s.at("panelstop")->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), 840);
    // Basket 1 before the door is open, a drawer before the door is shut: nothing.
    s.tapAt("item1");
    s.tapAt("washing.liquid");
    s.h->advance(1100);
    EXPECT_EQ(s.at("item1")->x(), 297);
    EXPECT_EQ(sc.pc, 0);
    s.tapAt("washing.openDoor.click1");
    EXPECT_EQ(door(s), 2);
    EXPECT_EQ(s.countOf("playSound:dooropen"), 1);
    EXPECT_EQ(s.at("hand_mc")->x(), 288);
    s.tapAt("item1");
    s.h->advance(1100);
    EXPECT_EQ(s.at("item1")->x(), 548);
    EXPECT_EQ(s.at("item1")->y(), 677);
    EXPECT_EQ(s.at("hand_mc")->x(), 541);

    // Into the drum by touch-move; the proxy stays behind in the container, hidden.
    dragOnto(s, "item1.obj1", "washing.openDoor.f1");
    EXPECT_EQ(door(s), 3);
    EXPECT_FALSE(s.at("item1.obj1")->visible());
    EXPECT_FALSE(sc.objjc1->visible());
    EXPECT_EQ(sc.objjc1->parent(), s.shell->container.get());
    EXPECT_EQ(s.at("hand_mc")->x(), 707);
    s.tapAt("washing.openDoor.click2");
    EXPECT_EQ(door(s), 4);
    EXPECT_EQ(s.countOf("playSound:doorclose"), 1);
    EXPECT_EQ(s.at("hand_mc")->x(), 925);

    // First drawer tap: the zoom panel only.
    s.tapAt("washing.liquid");
    EXPECT_TRUE(s.at("panelstop")->visible());
    s.h->advance(2100);
    EXPECT_EQ(sc.pc, 1);
    EXPECT_EQ(s.at("panel")->scaleX(), 4);
    EXPECT_EQ(s.at("panel")->x(), 491);
    EXPECT_FALSE(s.at("panelstop")->visible());
    EXPECT_EQ(machineDrawer(s), 1);
    // Second: the holder and the drawers open; a third finds the drawer moved on.
    s.tapAt("panel.washing.liquid");
    EXPECT_EQ(zoomDrawer(s), 2);
    EXPECT_EQ(machineDrawer(s), 2);
    EXPECT_EQ(s.countOf("playSound:buttonSnd"), 1);
    s.h->advance(2100);
    EXPECT_EQ(s.at("lp1")->x(), 977);
    EXPECT_EQ(s.at("hand_mc")->y(), 250);
    s.tapAt("panel.washing.liquid");
    EXPECT_EQ(s.countOf("playSound:buttonSnd"), 1);
    EXPECT_FALSE(s.at("lp2.liquid2")->mouseEnabled());

    // The wrong compartment refuses; the bottle comes back and can be taken again.
    dragOnto(s, "lp1.liquid1", "panel.washing.liquid.l3", 12);
    EXPECT_EQ(zoomDrawer(s), 2);
    s.h->advance(300);
    EXPECT_TRUE(s.at("lp1.liquid1")->visible());
    EXPECT_FALSE(sc.lq1->visible());
    EXPECT_TRUE(sc.lq1->filters.empty());
    // The right one: the bottle tilts for 1 s, then the pour steps every 300 ms.
    dragOnto(s, "lp1.liquid1", "panel.washing.liquid.l1", 12);
    EXPECT_FALSE(s.at("lp1.liquid1")->visible());
    EXPECT_EQ(sc.lq1->x(), 491);
    EXPECT_EQ(sc.lq1->y(), 368);
    s.h->advance(1050);
    EXPECT_EQ(zoomDrawer(s), 3);
    EXPECT_EQ(machineDrawer(s), 3);
    EXPECT_EQ(s.countOf("playSound:liquid"), 1);
    EXPECT_FALSE(s.at("hand_mc")->visible());
    s.h->advance(1200);
    EXPECT_EQ(zoomDrawer(s), 7);
    EXPECT_EQ(machineDrawer(s), 7);
    s.h->advance(1300);
    EXPECT_FALSE(sc.lq1->visible());
    EXPECT_EQ(sc.lq1->x(), 977);
    EXPECT_EQ(s.at("lp1")->x(), 1600);
    EXPECT_EQ(s.at("hand_mc")->x(), 500);

    // Shut the drawer, start, wash.
    s.tapAt("panel.washing.liquid.click4");
    EXPECT_EQ(zoomDrawer(s), 8);
    EXPECT_EQ(machineDrawer(s), 8);
    EXPECT_EQ(s.countOf("playSound:buttonSnd"), 2) << "the zoomed drawer sounds its shutting tap";
    EXPECT_EQ(s.at("hand_mc")->x(), 265);
    s.tapAt("panel.washing.but");
    EXPECT_EQ(frameOf(s, "washing"), 4);
    EXPECT_EQ(frameOf(s, "washing.green"), 2);
    s.h->advance(520);
    EXPECT_EQ(s.countOf("playSound:washing"), 1);
    EXPECT_EQ(s.at("hand_mc")->x(), -600);
    // During the wash the door, the drawers and the starts do nothing.
    for (auto p : {"washing.openDoor", "washing.liquid", "washing.but"}) s.tapAt(p);
    s.h->advance(1500 + 300 + 10 + 120);
    EXPECT_EQ(sc.count1, 1);
    EXPECT_EQ(s.at("panel")->scaleX(), 0);
    EXPECT_EQ(s.countOf("stopSound"), 1);
    EXPECT_EQ(frameOf(s, "washing"), 1);
    EXPECT_EQ(door(s), 5);
    EXPECT_EQ(machineDrawer(s), 9);
    EXPECT_EQ(zoomDrawer(s), 8);

    // Open, and the clean garment home; the next load is armed 100 ms later.
    s.tapAt("washing.openDoor.click5");
    EXPECT_EQ(door(s), 6);
    EXPECT_EQ(s.at("hand_mc")->y(), 500);
    dragOnto(s, "washing.openDoor.obj1", basketZone(1));
    EXPECT_EQ(frameOf(s, "item1"), 2);
    EXPECT_EQ(door(s), 7);
    EXPECT_EQ(s.at("hand_mc")->x(), 424);
    s.h->advance(1100);
    EXPECT_EQ(s.at("item1")->x(), 297);
    EXPECT_EQ(s.at("item1")->y(), 686);
    EXPECT_EQ(sc.th, 2);
    EXPECT_EQ(s.countOf("incFun"), 0);
}

TEST(Level3, AReleaseWithoutAMoveReturnsTheItem) {
    HostedScene s("level3");
    startPlay(s);
    s.tapAt("washing.openDoor.click1");
    s.tapAt("item1");
    s.h->advance(1100);
    // A release over the drum with no move before it: the garment comes back.
    auto drum = s.centre("washing.openDoor.f1");
    auto from = s.centre("item1.obj1");
    s.h->press(from.x, from.y);
    s.h->release(drum.x, drum.y);
    s.h->advance(250);
    EXPECT_EQ(door(s), 2);
    EXPECT_TRUE(s.at("item1.obj1")->visible());
    EXPECT_FALSE(scene(s).objjc1->visible());
    EXPECT_EQ(s.at("hand_mc")->x(), 541);
    // Taken again only after 500 ms.
    s.h->drag(from.x, from.y, drum.x, drum.y, 8);
    EXPECT_EQ(door(s), 2);
    s.h->advance(600);
    dragOnto(s, "item1.obj1", "washing.openDoor.f1");
    EXPECT_EQ(door(s), 3);
}

TEST(Level3, WithoutTouchMovesNothingLands) {
    HostedScene s("level3");
    startPlay(s);
    s.h->stage().touchPointMode = false;  // a mouse alone
    s.tapAt("washing.openDoor.click1");
    s.tapAt("item1");
    s.h->advance(1100);
    dragOnto(s, "item1.obj1", "washing.openDoor.f1");
    s.h->advance(300);
    EXPECT_EQ(door(s), 2);
    EXPECT_TRUE(s.at("item1.obj1")->visible());
}

TEST(Level3, LoadsTwoAndThreeStartOnlyFromTheZoomedButton) {
    HostedScene s("level3");
    startPlay(s);
    playLoad(s, 1);
    EXPECT_EQ(frameOf(s, "washing.but"), 1);
    // Load 2 up to the shut drawer.
    s.tapAt("item2");
    s.h->advance(1100);
    dragOnto(s, "item2.obj2", "washing.openDoor.f2");
    EXPECT_EQ(machineDrawer(s), 9);
    s.tapAt("washing.openDoor.click6");
    s.tapAt("washing.liquid");
    s.h->advance(2100);
    s.tapAt("panel.washing.liquid");
    s.h->advance(2100);
    dragOnto(s, "lp2.liquid2", "panel.washing.liquid.l1", 12);  // not its compartment
    s.h->advance(300);
    EXPECT_EQ(zoomDrawer(s), 10);
    dragOnto(s, "lp2.liquid2", "panel.washing.liquid.l2", 12);
    s.h->advance(2500);
    s.tapAt("panel.washing.liquid.click8");
    EXPECT_EQ(zoomDrawer(s), 16);
    EXPECT_EQ(machineDrawer(s), 16);
    // The machine's own button, uncovered: disarmed since the first start.
    s.at("panel")->setVisible(false);
    s.tapAt("washing.but");
    s.h->advance(600);
    EXPECT_EQ(s.countOf("playSound:washing"), 1);
    EXPECT_EQ(frameOf(s, "washing"), 1);
    s.at("panel")->setVisible(true);
    s.tapAt("panel.washing.but");
    EXPECT_EQ(frameOf(s, "washing.but"), 2) << "the second start turns the machine's button";
    s.h->advance(600);
    EXPECT_EQ(s.countOf("playSound:washing"), 2);
    // A second tap on the zoomed button does nothing: it was disarmed by the first.
    s.at("panel")->setScale(4);
    s.tapAt("panel.washing.but");
    s.h->advance(2000);
    EXPECT_EQ(scene(s).count1, 2);
    EXPECT_EQ(door(s), 10);
    EXPECT_EQ(s.countOf("playSound:washing"), 2);
}

TEST(Level3, PlayedTwiceRaisesProgressOnceAndLeavesAtOnce) {
    for (int share : {1, 2}) {
        SCOPED_TRACE(share);
        HostedScene s("level3", true, share);
        startPlay(s);
        for (int n = 1; n <= 3; ++n) playLoad(s, n);
        // playLoad waited 1.2 s after the third garment landed: the scene has left.
        EXPECT_EQ(door(s), 18);
        EXPECT_EQ(frameOf(s, "item3"), 2);
        EXPECT_EQ(s.at("item3")->x(), 560.85);
        EXPECT_EQ(s.countOf("removefun2"), 1);
        EXPECT_EQ(s.countOf("incFun"), share == 1 ? 1 : 0);
        EXPECT_EQ(s.shell->lev, 4);
        EXPECT_EQ(s.shell->share[3], 2);
        EXPECT_FALSE(s.at("next_bt")->visible());
        s.h->advance(5000);
        EXPECT_EQ(s.countOf("removefun2"), 1);
    }
}

TEST(Level3, TheSceneLeavesOnePointOneSecondsAfterTheLastGarment) {
    HostedScene s("level3");
    startPlay(s);
    playLoad(s, 1);
    playLoad(s, 2);
    // Load 3 up to the clean garment, then home by hand to time the leaving.
    s.tapAt("item3");
    s.h->advance(1100);
    EXPECT_EQ(s.at("item3")->x(), 574);
    auto& sc = scene(s);
    EXPECT_EQ(s.level->getChildIndex(s.at("item3").get()), s.level->numChildren() - 1) << "raised to the top";
    dragOnto(s, "item3.obj3", "washing.openDoor.f3");
    EXPECT_EQ(machineDrawer(s), 17);
    s.tapAt("washing.openDoor.click11");
    s.tapAt("washing.liquid");
    s.h->advance(2100);
    s.tapAt("panel.washing.liquid");
    s.h->advance(2100);
    dragOnto(s, "lp3.liquid3", "panel.washing.liquid.l3", 12);
    s.h->advance(2500);
    s.tapAt("panel.washing.liquid.click13");
    EXPECT_EQ(zoomDrawer(s), 24);
    EXPECT_EQ(machineDrawer(s), 24);
    s.tapAt("panel.washing.but");
    s.h->advance(2600);
    EXPECT_EQ(door(s), 15);
    s.tapAt("washing.openDoor.click18");
    // Every tap and drag a child might try meanwhile changes nothing.
    for (auto p : {"item1", "item2", "washing.liquid", "washing.but", "help_bt.hp"}) s.tapAt(p);
    // Carried towards the basket until it lands, the finger still down.
    auto from = s.centre("washing.openDoor.obj3");
    auto to = s.centre(basketZone(3));
    s.h->press(from.x, from.y);
    for (int i = 1; i <= 20 && door(s) != 18; ++i) s.h->move(from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20);
    EXPECT_EQ(door(s), 18);
    s.h->release(to.x, to.y);
    EXPECT_EQ(s.level->getChildIndex(s.at("item3").get()), sc.sd) << "back at its depth";
    s.h->advance(1050);
    EXPECT_EQ(s.countOf("removefun2"), 0);
    s.h->advance(100);
    EXPECT_EQ(s.countOf("removefun2"), 1);
    EXPECT_EQ(s.countOf("incFun"), 1);
}

TEST(Level3, ClipCallsReachOnlyTheRunningSceneAndTakeDownStopsAll) {
    {
        HostedScene s("level3");
        startPlay(s);
        s.tapAt("washing.openDoor.click1");
        s.tapAt("item1");
        s.h->advance(1100);
        s.shell->bgClip = std::make_shared<rt::Clip>();  // another scene runs now
        dragOnto(s, "item1.obj1", "washing.openDoor.f1");
        s.tapAt("washing.openDoor.click2");
        EXPECT_EQ(door(s), 4);
        EXPECT_NE(s.at("hand_mc")->x(), 925) << "liqhandFun does not reach a scene that is not running";
        EXPECT_EQ(s.countOf("playSound:doorclose"), 0);
    }
    {
        HostedScene s("level3");
        startPlay(s);
        playLoad(s, 1);
        s.tapAt("item2");
        s.h->advance(1100);
        // Taken down in the middle of a drag: the drag ends, the proxy hides, all time stops.
        auto from = s.centre("item2.obj2");
        s.h->press(from.x, from.y);
        s.h->move(from.x + 60, from.y - 20);
        ASSERT_TRUE(scene(s).dragging());
        ASSERT_TRUE(scene(s).objjc2->visible());
        s.level->removeFromParent();
        EXPECT_TRUE(s.level->takenDown());
        EXPECT_FALSE(s.h->stage().drag.target.lock());
        EXPECT_FALSE(scene(s).objjc2->visible());
        EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u);
        EXPECT_EQ(rt::anim::activeCount(), 0u);
        auto calls = s.calls().size();
        s.h->move(840, 560);
        s.h->release(840, 560);
        s.h->advance(5000);
        EXPECT_EQ(s.calls().size(), calls);
    }
    {
        // Taken down during a wash: the interval stops with it.
        HostedScene s("level3");
        startPlay(s);
        s.tapAt("washing.openDoor.click1");
        s.tapAt("item1");
        s.h->advance(1100);
        dragOnto(s, "item1.obj1", "washing.openDoor.f1");
        s.tapAt("washing.openDoor.click2");
        s.tapAt("washing.liquid");
        s.h->advance(2100);
        s.tapAt("panel.washing.liquid");
        s.h->advance(2100);
        dragOnto(s, "lp1.liquid1", "panel.washing.liquid.l1", 12);
        s.h->advance(2500);
        s.tapAt("panel.washing.liquid.click4");
        s.tapAt("panel.washing.but");
        s.h->advance(900);
        s.level->removeFromParent();
        EXPECT_EQ(HostedScene::ownedTime(*s.level), 0u);
        s.h->advance(3000);
        EXPECT_EQ(scene(s).count1, 0);
        EXPECT_EQ(s.countOf("stopSound"), 1) << "the looping wash sound stops with the scene";
    }
}

namespace {

// A player who always knows the next step, among presses, drags and releases at random places and
// moments. Returns false when the scene did not leave within the time limit.
bool playAmongRandomInput(HostedScene& s, unsigned seed) {
    levels::testing::RandomInput stray(s, seed, {"item1", "item2", "item3", "washing.liquid", "washing.but",
                                                 "panel.washing.but", "panel.washing.liquid", "help_bt.hp",
                                                 "washing.openDoor", "lp1.liquid1", "lp2.liquid2", "lp3.liquid3"});
    auto& sc = scene(s);
    auto has = [&](const std::string& path) {
        auto n = s.level->find(path);
        return n && n->onStage() && n->visible();
    };
    for (int step = 0; step < 2000 && s.countOf("removefun2") == 0; ++step) {
        stray.some();
        if (s.countOf("removefun2")) break;
        if (sc.currentFrame() == 1) {
            s.tapAt("help_bt.hp");
            s.h->advance(300);
            continue;
        }
        int th = sc.th, d = door(s);
        const int waiting[] = {0, 2, 7, 12}, loaded[] = {0, 3, 8, 13}, shut[] = {0, 4, 9, 14}, washed[] = {0, 5, 10, 15},
                  offered[] = {0, 6, 11, 16};
        const char* shutTap[] = {"", "click2", "click6", "click11"};
        const char* openTap[] = {"", "click5", "click10", "click18"};
        const char* doseTap[] = {"", "click4", "click8", "click13"};
        int open = th == 1 ? 2 : th == 2 ? 10 : 18;  // both drawers, open for the dose
        int ready = th == 1 ? 1 : th == 2 ? 9 : 17;  // the machine's drawer before the dose
        if (d == 1 && has("washing.openDoor.click1")) s.tapAt("washing.openDoor.click1");
        else if (d == waiting[th] && s.at("item" + std::to_string(th))->x() < 540) s.tapAt(num("item", th));
        else if (d == waiting[th] && has(num("item", th) + "." + num("obj", th)))
            dragOnto(s, num("item", th) + "." + num("obj", th), "washing.openDoor." + num("f", th));
        else if (d == loaded[th]) s.tapAt(std::string("washing.openDoor.") + shutTap[th]);
        else if (d == shut[th] && machineDrawer(s) == ready)
            s.tapAt(s.at("panel")->scaleX() > 3.9 ? "panel.washing.liquid" : "washing.liquid");
        else if (d == shut[th] && machineDrawer(s) == open && has(num("lp", th) + "." + num("liquid", th)) &&
                 s.at(num("lp", th))->x() < 1000)
            dragOnto(s, num("lp", th) + "." + num("liquid", th), "panel.washing.liquid." + num("l", th), 10);
        else if (d == shut[th] && has(std::string("panel.washing.liquid.") + doseTap[th]))
            s.tapAt(std::string("panel.washing.liquid.") + doseTap[th]);
        else if (d == shut[th] && (zoomDrawer(s) == open + 6) && s.at("panel")->scaleX() > 3.9)
            s.tapAt("panel.washing.but");
        else if (d == washed[th] && has(std::string("washing.openDoor.") + openTap[th]))
            s.tapAt(std::string("washing.openDoor.") + openTap[th]);
        else if (d == offered[th] && has("washing.openDoor." + num("obj", th)))
            dragOnto(s, "washing.openDoor." + num("obj", th), basketZone(th));
        s.h->advance(stray.any(50, 400));
    }
    s.h->advance(1500);
    return s.countOf("removefun2") == 1;
}

}  // namespace

TEST(Level3, RandomInputAtAnyMomentNeverBreaksTheScene) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        HostedScene s("level3");
        ASSERT_TRUE(playAmongRandomInput(s, seed)) << "door " << door(s) << " load " << scene(s).th;
        EXPECT_EQ(s.countOf("incFun"), 1);
        EXPECT_EQ(s.shell->lev, 4);
        EXPECT_EQ(frameOf(s, "item1"), 2);
        EXPECT_EQ(frameOf(s, "item2"), 2);
        EXPECT_EQ(frameOf(s, "item3"), 2);
        EXPECT_EQ(scene(s).count1, 3);
        s.h->advance(5000);
        EXPECT_EQ(s.countOf("removefun2"), 1);
        EXPECT_EQ(s.countOf("incFun"), 1);
    }
}

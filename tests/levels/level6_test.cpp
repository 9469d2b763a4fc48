#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HostedScene.h"
#include "levels/level6/GarmentClip.h"
#include "levels/level6/level6.h"
#include "runtime/art/Art.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Runtime.h"
#include "runtime/display/Stage.h"

using levels::level6::GarmentClip;
using levels::level6::GarmentKind;
using levels::level6::level6;
using levels::testing::HostedScene;

namespace {

// The ironing scene under the recording shell, with the shell's own help button and panel (whose
// tutorial is this scene's help animation) where the shell keeps them on its play frame.
struct Ironing {
    explicit Ironing(int share = 1) : s("level6", true, share) {
        auto& lib = rt::art::Library::instance();
        // The shell's captions and rating art are loaded with the scenes' art already.
        auto r = lib.loadFile(rt::assetDirectory() + "/art/shell/main.json");
        EXPECT_TRUE(r.ok()) << r.text();
        panel = rt::art::create<rt::Clip>("ShellHelpPanelMc");
        panel->setName("anipanel");
        panel->setPosition(237, -214);
        help = rt::art::create<rt::Clip>("ShellHelpBtnMc");
        help->setName("help_bt");
        help->setPosition(-212, 110);
        s.shell->addChild(panel);
        s.shell->addChild(help);
    }
    level6& l() { return static_cast<level6&>(*s.level); }
    rt::testing::Harness& h() { return *s.h; }
    std::shared_ptr<rt::Clip> clip(const std::string& path) { return s.at<rt::Clip>(path); }
    std::shared_ptr<rt::Clip> dd() { return clip("place.dd"); }
    rt::Point at(const std::string& path) { return s.centre(path); }
    std::string last() const { return s.calls().empty() ? "" : s.calls().back(); }
    void drag(const std::string& from, rt::Point to, int steps = 8) {
        auto p = at(from);
        h().drag(p.x, p.y, to.x, to.y, steps);
    }
    // Garment n from the basket onto the board.
    void toBoard() {
        drag("item" + std::to_string(l().n), {515, 520});
        h().tick();
    }
    // Takes the iron and strokes it over the board (one counted stroke a move), keeping hold.
    void takeIron() {
        auto p = at("ironbox");
        h().move(p.x, p.y);
        h().press(p.x, p.y);
    }
    void strokes(int count) {
        for (int i = 0; i < count; ++i) {
            h().move(i % 2 ? 470 : 560, 520);
            h().tick();
        }
    }
    void ironAll() {
        takeIron();
        strokes(50);
        h().release(560, 520);
        h().advance(1100);  // the iron glides home from under the board
    }
    // Taps the garment on the board until it is folded; the number of taps.
    int fold() {
        int taps = 0;
        while (!clip("place.dd.obj" + std::to_string(l().n)) && taps < 10) {
            auto p = at("place.dd.hit1");
            h().tap(p.x, p.y);
            h().tick();
            ++taps;
        }
        return taps;
    }
    void toPile() {
        drag("place.dd.obj" + std::to_string(l().n), at("dress"));
        h().advance(50);
    }
    void pileToCup() {
        drag("dress.dr" + std::to_string(l().dn), at("cup"));
        h().tick();
    }
    // One garment from the basket to the pile.
    void garment() {
        const GarmentKind* g = GarmentClip::kindOf(l().n);
        toBoard();
        if (g->toIron) ironAll();
        fold();
        toPile();
    }
    // The whole ironing, to the wardrobe on frame 3.
    void ironing() {
        h().advance(5600);
        for (int k = 1; k <= 5; ++k) garment();
        pileToCup();
        h().advance(6200);
        for (int k = 6; k <= 10; ++k) garment();
        pileToCup();
        h().advance(1100);
        s.tapAt("next_bt");
        h().advance(300);
    }
    // Places the six wardrobe items; zoomed when the picture is.
    void wardrobe() {
        for (int k = 11; k <= 16; ++k) {
            drag("baseImage.item" + std::to_string(k), at("baseImage.boc.d" + std::to_string(k)), 6);
            h().advance(50);
        }
    }

    HostedScene s;
    std::shared_ptr<rt::Clip> panel, help;
};

}  // namespace

TEST(Level6, ArtGivesTheGarmentsAndPiecesTheirFrames) {
    Ironing t;
    ASSERT_TRUE(t.s.level);
    // Children and frame scripts are checked with every class's contract (tests/app).
    EXPECT_EQ(t.clip("place")->totalFrames(), 11);
    EXPECT_GE(t.clip("loader")->totalFrames(), 50);
    EXPECT_EQ(t.clip("dress")->totalFrames(), 11);
    EXPECT_EQ(t.clip("cup")->totalFrames(), 3);
    EXPECT_EQ(t.clip("hitboxx")->totalFrames(), 2);
    EXPECT_EQ(t.panel->child<rt::Clip>("ani")->totalFrames(), 67);
    for (const auto& g : GarmentClip::family()) {
        auto c = rt::art::create<GarmentClip>(g.symbol);
        ASSERT_TRUE(c) << g.symbol;
        EXPECT_EQ(c->totalFrames(), g.frames) << g.symbol;
        EXPECT_EQ(c->getChildByName("sh") != nullptr, g.toIron) << g.symbol;
    }
    EXPECT_EQ(t.l().dragCopies().size(), 12u);
}

TEST(Level6, TheFirstGarmentIsArmedAtFiveAndAHalfSecondsAndOnlyOneAnswers) {
    Ironing t;
    EXPECT_FALSE(t.clip("hitboxx")->visible());
    EXPECT_FALSE(t.clip("loader")->visible());
    EXPECT_EQ(t.clip("item1")->alpha(), 0);
    t.h().advance(2000 + 1100);
    // The shell's help button slid in at 2 s; the first basket arrives at 4 s and fades its garments in.
    EXPECT_TRUE(t.help->visible());
    EXPECT_EQ(t.help->x(), 68);
    EXPECT_EQ(t.help->y(), 110);
    t.h().advance(1000);
    EXPECT_EQ(t.clip("pa1")->x(), 1114);
    EXPECT_EQ(t.clip("pa2")->x(), 1500);
    t.h().runUntil([&] { return t.clip("item1")->mouseEnabled(); }, 3000);
    EXPECT_NEAR(rt::scheduler().now(), 5500, 70);
    EXPECT_LT(t.clip("item1")->alpha(), 1);  // still fading in
    for (int k = 2; k <= 10; ++k) EXPECT_FALSE(t.clip("item" + std::to_string(k))->mouseEnabled()) << k;
    EXPECT_TRUE(t.clip("hand_mcc")->visible());
    EXPECT_EQ(t.clip("hand_mcc")->x(), 1113);
    EXPECT_EQ(t.clip("hand_mcc")->y(), 268);
    t.h().advance(1100);
    EXPECT_EQ(t.clip("skip_bt")->x(), 1145);
    EXPECT_EQ(t.clip("skip_bt")->y(), 704);
    // A garment let go away from the board glides back to whole pixels in 0.5 s and answers again.
    auto p = t.at("item1");
    t.h().drag(p.x, p.y, 900, 300, 4);
    EXPECT_EQ(t.l().str, 1);
    EXPECT_FALSE(t.clip("item1")->mouseEnabled());
    t.h().advance(550);
    EXPECT_EQ(t.clip("item1")->x(), t.l().xi);
    EXPECT_TRUE(t.clip("item1")->mouseEnabled());
    EXPECT_EQ(t.clip("place")->currentFrame(), 1);
    EXPECT_EQ(t.s.calls(), std::vector<std::string>{});  // no pickup sound in this scene
}

TEST(Level6, StrokesCueAtFiveTwentyAndThirtyAndTheCreasesFadeByBand) {
    Ironing t;
    t.h().advance(5600);
    t.toBoard();
    EXPECT_EQ(t.clip("place")->currentFrame(), 2);
    EXPECT_EQ(t.clip("hitboxx")->currentFrame(), 2);
    EXPECT_TRUE(t.clip("hitboxx")->visible());
    EXPECT_TRUE(t.clip("ironbox")->cacheAsBitmap);
    auto sh = t.clip("place.dd.sh");
    auto a1 = t.clip("ironbox.irn.a1");
    // Taps on a garment still to iron do nothing.
    t.s.tapAt("place.dd.hit1");
    EXPECT_EQ(t.dd()->currentFrame(), 1);

    t.takeIron();
    EXPECT_TRUE(t.clip("loader")->visible());
    t.strokes(4);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 0);
    t.strokes(1);
    EXPECT_EQ(t.l().ironcount, 5);
    EXPECT_EQ(t.clip("loader")->currentFrame(), 6);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 1);
    EXPECT_GE(a1->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(sh->alpha(), 0.8);
    t.strokes(1);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 1);
    // A move away from the board counts nothing.
    t.h().move(900, 250);
    t.h().tick();
    EXPECT_EQ(t.l().ironcount, 6);
    t.strokes(14);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 2);
    EXPECT_DOUBLE_EQ(sh->alpha(), 0.6);
    t.strokes(10);
    EXPECT_EQ(t.l().ironcount, 30);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 3);
    EXPECT_DOUBLE_EQ(sh->alpha(), 0.4);

    // Let go: the sound stops, the iron glides home in 0.5 s, the count and the gauge stay.
    t.h().release(560, 520);
    EXPECT_EQ(t.last(), "stopSound");
    t.h().advance(550);
    EXPECT_EQ(t.clip("ironbox")->x(), 867);
    EXPECT_EQ(t.clip("ironbox")->y(), 584);
    EXPECT_EQ(t.clip("hand_mcc")->x(), 879);
    EXPECT_EQ(t.clip("hand_mcc")->y(), 524);
    EXPECT_EQ(t.clip("loader")->currentFrame(), 31);
    t.takeIron();
    t.strokes(1);
    EXPECT_EQ(t.l().ironcount, 31);
    // Into the left return zone while still over the board: home in 0.2 s, and the move counts.
    t.h().move(370, 540);
    t.h().tick();
    EXPECT_EQ(t.l().ironcount, 32);
    t.h().advance(250);
    EXPECT_EQ(t.clip("ironbox")->x(), 867);
    t.h().release(370, 540);
    t.h().advance(550);

    t.takeIron();
    t.strokes(8);
    EXPECT_DOUBLE_EQ(sh->alpha(), 0.2);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 3);
    t.strokes(9);
    EXPECT_EQ(t.l().ironcount, 49);
    t.h().move(470, 520);
    // The fiftieth: the creases are gone, the garment folds, the iron comes back from under the board.
    EXPECT_DOUBLE_EQ(sh->alpha(), 0);
    EXPECT_EQ(t.dd()->currentFrame(), 2);
    EXPECT_EQ(t.l().ironcount, 0);
    EXPECT_FALSE(t.l().irvar1 || t.l().irvar2 || t.l().irvar3);
    EXPECT_EQ(t.clip("loader")->currentFrame(), 1);
    EXPECT_FALSE(t.clip("loader")->visible());
    EXPECT_EQ(t.clip("hitboxx")->currentFrame(), 1);
    EXPECT_TRUE(t.clip("taphand")->visible());
    EXPECT_EQ(t.clip("taphand")->x(), 509);
    EXPECT_FALSE(t.clip("hand_mcc")->visible());
    EXPECT_EQ(t.clip("ironbox")->x(), 520);
    EXPECT_EQ(t.clip("ironbox")->y(), 670);
    EXPECT_TRUE(t.clip("ironbox")->visible());
    EXPECT_FALSE(t.clip("ironbox")->mouseEnabled());
    t.strokes(5);  // the pointer is still down: nothing more counts
    EXPECT_EQ(t.l().ironcount, 0);
    t.h().release(560, 520);
    t.h().advance(1050);
    EXPECT_EQ(t.clip("ironbox")->x(), 867);
    EXPECT_EQ(t.clip("ironbox")->y(), 584);
    // The first tap after the ironing moves the garment to frame 3.
    t.s.tapAt("place.dd.hit1");
    EXPECT_EQ(t.dd()->currentFrame(), 3);
}

TEST(Level6, ARepickupDuringTheGlideHomeTakesTheIronWhereItIs) {
    Ironing t;
    t.h().advance(5600);
    t.toBoard();
    t.takeIron();
    t.strokes(12);
    t.h().release(470, 520);
    t.h().advance(150);  // on its way home
    auto iron = t.clip("ironbox");
    t.h().move(iron->x(), iron->y());
    t.h().press(iron->x(), iron->y());
    t.h().move(500, 520);
    t.h().advance(600);
    // The glide gave way: the iron stays under the hand, and no hint points home.
    EXPECT_EQ(iron->x(), 500);
    EXPECT_EQ(iron->y(), 520);
    EXPECT_EQ(t.clip("hand_mcc")->x(), 509);
    t.strokes(2);
    EXPECT_EQ(t.l().ironcount, 15);  // the move back onto the board counted too
}

TEST(Level6, EveryGarmentFoldsWithItsTapsAndThePilesGoToTheCupboard) {
    Ironing t;
    t.h().advance(5600);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const GarmentKind* g = GarmentClip::kindOf(k);
        ASSERT_EQ(t.l().n, k);
        EXPECT_TRUE(t.clip("item" + std::to_string(k))->mouseEnabled());
        t.toBoard();
        ASSERT_EQ(t.clip("place")->currentFrame(), k + 1);
        EXPECT_EQ(t.clip("hitboxx")->currentFrame(), g->toIron ? 2 : 1);
        EXPECT_EQ(t.clip("ironbox")->mouseEnabled(), g->toIron);
        if (g->toIron) t.ironAll();
        else EXPECT_TRUE(t.clip("taphand")->visible());
        EXPECT_EQ(t.fold(), GarmentClip::foldTaps(*g));
        // Taps on the folded garment change nothing; it answers for the pile.
        EXPECT_EQ(t.dd()->currentFrame(), g->frames);
        EXPECT_FALSE(t.clip("hitboxx")->visible());
        EXPECT_EQ(t.clip("hand_mcc")->x(), 509);
        // A miss: the copy glides back and the folded garment shows again.
        auto obj = t.at("place.dd.obj" + std::to_string(k));
        t.h().drag(obj.x, obj.y, 800, 300, 4);
        EXPECT_EQ(t.clip("hand_mcc")->x(), 272);
        EXPECT_EQ(t.clip("hand_mcc")->y(), 479);
        EXPECT_TRUE(t.s.shell->container->getChildByName("drs" + std::to_string(k))->visible());
        t.h().advance(550);
        EXPECT_FALSE(t.s.shell->container->getChildByName("drs" + std::to_string(k))->visible());
        EXPECT_TRUE(t.clip("place.dd.obj" + std::to_string(k))->visible());
        t.toPile();
        EXPECT_EQ(t.clip("dress")->currentFrame(), k < 6 ? k + 1 : k + 1);
        if (k == 5 || k == 10) {
            // A pile is offered: no garment answers until it is in the cupboard.
            EXPECT_EQ(t.l().dn, k / 5);
            EXPECT_EQ(t.clip("hand_mcc")->x(), 230);
            EXPECT_EQ(t.clip("hand_mcc")->y(), 475);
            auto pile = t.at("dress.dr" + std::to_string(k / 5));
            t.h().move(pile.x, pile.y);
            t.h().press(pile.x, pile.y);
            EXPECT_EQ(t.clip("hand_mcc")->x(), k == 5 ? 670 : 814);
            EXPECT_EQ(t.clip("hand_mcc")->y(), 270);
            t.h().release(pile.x, pile.y - 200);
            t.h().advance(550);
            EXPECT_TRUE(t.clip("dress.dr" + std::to_string(k / 5))->visible());
            t.pileToCup();
            EXPECT_EQ(t.clip("cup")->currentFrame(), k / 5 + 1);
            EXPECT_EQ(t.l().fncount, k / 5);
        }
        if (k == 5) {
            EXPECT_EQ(t.clip("item6")->alpha(), 0);
            EXPECT_FALSE(t.clip("item6")->mouseEnabled());
            t.h().advance(5000);
            EXPECT_FALSE(t.clip("item1")->visible());
            EXPECT_FALSE(t.clip("item6")->mouseEnabled());
            t.h().runUntil([&] { return t.clip("item6")->mouseEnabled(); }, 2000);
            EXPECT_EQ(t.clip("item6")->alpha(), 1);
            EXPECT_EQ(t.clip("pa2")->x(), 1114);
        }
    }
    EXPECT_EQ(t.l().n, 11);
    EXPECT_EQ(t.s.countOf("playSound:ironsound"), 18);
    // Next comes in; the help button is hidden; Next leads to the wardrobe 200 ms after its press.
    EXPECT_FALSE(t.help->visible());
    EXPECT_FALSE(t.clip("skip_bt")->visible());
    t.h().advance(1100);
    EXPECT_EQ(t.clip("next_bt")->x(), 1116);
    EXPECT_EQ(t.clip("next_bt")->y(), 609);
    t.s.tapAt("next_bt");
    t.s.tapAt("next_bt");
    t.h().advance(150);
    EXPECT_EQ(t.l().currentFrame(), 1);
    t.h().advance(100);
    EXPECT_EQ(t.l().currentFrame(), 3);
    EXPECT_TRUE(t.clip("skip_bt")->visible());
    EXPECT_EQ(t.s.countOf("incFun"), 0);
}

TEST(Level6, TheWardrobeZoomsOnItsButtonAndBackUndoesIt) {
    Ironing t;
    t.h().advance(5600);
    t.s.tapAt("skip_bt");
    ASSERT_EQ(t.l().currentFrame(), 3);
    auto pic = t.clip("baseImage");
    auto boc = t.clip("baseImage.boc");
    EXPECT_EQ(boc->filters.size(), 1u);
    EXPECT_FALSE(t.clip("hit1")->visible());
    EXPECT_FALSE(t.clip("back_btn")->visible());
    EXPECT_EQ(t.l().numm, 2.5);
    t.h().advance(1000 + 1050);
    auto hit = t.clip("hit1");
    EXPECT_DOUBLE_EQ(pic->x(), 1147 / 2.0 - hit->x() * 2.5);
    EXPECT_DOUBLE_EQ(pic->y(), 659 / 2.0 - hit->y() * 2.5);
    EXPECT_DOUBLE_EQ(pic->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(pic->scaleY(), 2.5);
    EXPECT_EQ(boc->filters.size(), 1u);  // the first zoom keeps the glow
    EXPECT_TRUE(t.clip("back_btn")->visible());

    // Inside the zoomed picture a held item keeps its origin under the pointer.
    auto item = t.clip("baseImage.item12");
    auto p = t.at("baseImage.item12");
    t.h().move(p.x, p.y);
    t.h().press(p.x, p.y);
    EXPECT_EQ(t.last(), "playSound:btnSnd");
    EXPECT_TRUE(item->filters.empty());
    t.h().move(700, 420);
    t.h().tick();
    rt::Point o = item->localToGlobal({0, 0});
    EXPECT_NEAR(o.x, 700, 1e-6);
    EXPECT_NEAR(o.y, 420, 1e-6);
    EXPECT_FALSE(t.clip("baseImage.item13")->mouseEnabled());
    auto marker = t.clip("baseImage.ddd12");
    EXPECT_EQ(t.clip("baseImage.hand_mcc")->x(), marker->x());
    EXPECT_EQ(t.clip("baseImage.hand_mcc")->y(), marker->y() - 20);
    t.h().release(700, 420);
    t.h().advance(450);
    EXPECT_TRUE(t.clip("baseImage.item13")->mouseEnabled());
    EXPECT_EQ(t.clip("baseImage.hand_mcc")->x(), 1161);

    // Back: 0.5 s to the view at entry, then the glow and the zoom button return.
    t.s.tapAt("back_btn");
    EXPECT_FALSE(t.clip("back_btn")->visible());
    t.h().advance(550);
    EXPECT_EQ(pic->x(), 0);
    EXPECT_EQ(pic->y(), 0);
    EXPECT_EQ(pic->scaleX(), 1);
    EXPECT_EQ(boc->filters.size(), 1u);
    EXPECT_TRUE(hit->visible());
    // The zoom button zooms in again without the glow; Back shows 1 s after that zoom began.
    t.s.tapAt("hit1");
    EXPECT_TRUE(boc->filters.empty());
    EXPECT_FALSE(hit->visible());
    t.h().advance(950);
    EXPECT_FALSE(t.clip("back_btn")->visible());
    // A piece dragged far outside the picture during the zoom leaves the scale at 2.5.
    t.s.tapAt("back_btn");  // hidden: nothing
    t.h().advance(100);
    EXPECT_TRUE(t.clip("back_btn")->visible());
    t.s.tapAt("back_btn");
    t.h().advance(550);
    t.s.tapAt("hit1");
    auto q = t.at("baseImage.item15");
    t.h().move(q.x, q.y);
    t.h().press(q.x, q.y);
    for (int i = 0; i < 20; ++i) {
        t.h().move(i % 2 ? 1270 : 5, i % 2 ? 760 : 5);
        t.h().tick();
    }
    t.h().advance(1000);
    EXPECT_DOUBLE_EQ(pic->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(pic->scaleY(), 2.5);
    t.h().release(5, 5);
}

TEST(Level6, CenterOnLeavesThePictureAsItWas) {
    auto img = std::make_shared<rt::Clip>();
    img->graphics.beginFill(0xFFFFFF);
    img->graphics.drawRect(0, 0, 200, 100);
    img->graphics.endFill();
    img->setPosition(30, 40);
    img->setScaleX(0.5);
    auto none = level6::centerOn(img);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_DOUBLE_EQ(none.width, 200);
    EXPECT_DOUBLE_EQ(none.height, 100);
    auto z = level6::centerOn(img, rt::Point{400, 300}, 2.5);
    EXPECT_DOUBLE_EQ(z.x, -426.5);
    EXPECT_DOUBLE_EQ(z.y, -420.5);
    EXPECT_DOUBLE_EQ(z.width, 500);
    EXPECT_EQ(img->x(), 30);
    EXPECT_EQ(img->y(), 40);
    EXPECT_EQ(img->scaleX(), 0.5);
    EXPECT_EQ(img->scaleY(), 1);
}

TEST(Level6, AReleaseOverItsPlaceDoesNotPlaceTheItem) {
    Ironing t;
    t.h().advance(5600);
    t.s.tapAt("skip_bt");
    auto d11 = t.clip("baseImage.boc.d11");
    auto p = t.at("baseImage.item11");
    t.h().move(p.x, p.y);
    t.h().press(p.x, p.y);
    // Onto the wardrobe's body first (over another item's place), then along the same body until
    // the item overlaps its own place, without the pointer crossing onto anything else.
    rt::Rect d = d11->getBounds(nullptr);
    t.h().move(350, 500);
    t.h().tick();
    t.h().move(d.x - 22, d.y - 5);
    t.h().tick();
    ASSERT_TRUE(t.clip("baseImage.item11")->overlaps(*d11));
    t.h().release(d.x - 22, d.y - 5);
    t.h().advance(450);
    EXPECT_EQ(t.l().countbg, 0);
    EXPECT_TRUE(t.clip("baseImage.item11")->visible());
    EXPECT_LT(d11->alpha(), 1);
    // Over its own place it is taken; another item's place never takes it.
    t.drag("baseImage.item11", t.at("baseImage.boc.d12"), 6);
    t.h().advance(450);
    EXPECT_EQ(t.l().countbg, 0);
    t.drag("baseImage.item11", t.at("baseImage.boc.d11"), 6);
    EXPECT_EQ(t.l().countbg, 1);
    EXPECT_FALSE(t.clip("baseImage.item11")->visible());
    EXPECT_EQ(d11->alpha(), 1);
}

TEST(Level6, SkipFromTheIroningLeavesNothingOfItPending) {
    // Skip at several moments of the ironing: with a garment on its way back, a folded copy on its
    // way back, and during the basket change.
    enum class When { garmentReturning, copyReturning, basketChange };
    for (When when : {When::garmentReturning, When::copyReturning, When::basketChange}) {
        SCOPED_TRACE(static_cast<int>(when));
        Ironing t;
        t.h().advance(5600);
        if (when == When::garmentReturning) {
            auto p = t.at("item1");
            t.h().drag(p.x, p.y, 900, 300, 3);
        } else if (when == When::copyReturning) {
            t.garment();
            t.garment();
            t.toBoard();
            t.ironAll();
            t.fold();
            auto obj = t.at("place.dd.obj3");
            t.h().drag(obj.x, obj.y, 900, 300, 3);
        } else {
            for (int k = 1; k <= 5; ++k) t.garment();
            t.pileToCup();
            t.h().advance(500);
        }
        t.s.tapAt("skip_bt");
        ASSERT_EQ(t.l().currentFrame(), 3);
        EXPECT_TRUE(t.l().ironingOver());
        EXPECT_EQ(HostedScene::ownedTime(t.l().ironingClock()), 0u);
        for (auto& c : t.l().dragCopies()) EXPECT_FALSE(c->visible()) << c->name();
        EXPECT_TRUE(t.clip("skip_bt")->visible());
        EXPECT_TRUE(t.help->visible());  // help stays up in the wardrobe
        int n = t.l().n;
        t.h().advance(8000);
        EXPECT_EQ(t.l().n, n);
        for (auto& c : t.l().dragCopies()) EXPECT_FALSE(c->visible()) << c->name();
        EXPECT_EQ(t.s.countOf("incFun"), 0);
        EXPECT_EQ(t.s.countOf("removefun"), 0);
        EXPECT_FALSE(t.clip("ironbox"));
    }
}

TEST(Level6, SkipFromTheWardrobeGivesLevSevenAndNextGivesEight) {
    for (bool next : {false, true}) {
        for (int share : {1, 2}) {
            SCOPED_TRACE(std::to_string(next) + " " + std::to_string(share));
            Ironing t(share);
            t.h().advance(5600);
            t.s.tapAt("skip_bt");
            t.h().advance(2100);
            if (next) {
                t.wardrobe();
                EXPECT_EQ(t.l().countbg, 6);
                EXPECT_FALSE(t.clip("skip_bt")->visible());
                EXPECT_FALSE(t.help->visible());
                EXPECT_FALSE(t.clip("back_btn")->visible());
                t.h().advance(1100);
                EXPECT_EQ(t.clip("next_bt")->x(), 1116);
                t.s.tapAt("next_bt");
                t.s.tapAt("next_bt");
            } else {
                t.s.tapAt("skip_bt");
                t.s.tapAt("skip_bt");
            }
            t.h().advance(50);
            EXPECT_EQ(t.s.countOf("removefun"), 0);
            t.h().advance(100);
            EXPECT_EQ(t.s.shell->lev, next ? 8 : 7);
            EXPECT_EQ(t.s.countOf("removefun"), 1);
            EXPECT_EQ(t.s.countOf("incFun"), share == 1 ? 1 : 0);
            EXPECT_EQ(t.s.shell->share[7], 2);
            EXPECT_FALSE(t.help->visible());
            // Whatever the player does now, the scene finishes once.
            t.wardrobe();
            t.s.tapAt("skip_bt");
            t.h().advance(500);
            EXPECT_EQ(t.s.countOf("removefun"), 1);
            EXPECT_EQ(t.s.countOf("incFun"), share == 1 ? 1 : 0);
        }
    }
}

TEST(Level6, TheBorrowedHelpOpensAtAnyTimeAndClosesFromTheTutorialsLastFrame) {
    Ironing t;
    auto hp = t.help->getChildByName("hp");
    auto ani = t.panel->child<rt::Clip>("ani");
    t.h().advance(2050);
    // hp answers from the start of the slide.
    auto c = hp->getBounds(nullptr);
    t.h().tap(c.x + c.width / 2, c.y + c.height / 2);
    EXPECT_EQ(t.panel->alpha(), 1);
    t.h().advance(1050);
    EXPECT_EQ(t.panel->x(), 238);
    EXPECT_EQ(t.panel->y(), 105);
    EXPECT_TRUE(ani->isPlaying());
    t.h().runUntil([&] { return ani->currentFrame() == 67; }, 4000);
    t.h().advance(2100);
    EXPECT_EQ(t.panel->alpha(), 0);
    EXPECT_EQ(t.panel->y(), -300);
    // Play went on meanwhile: the first garment answers.
    EXPECT_TRUE(t.clip("item1")->mouseEnabled());
    // Open again and take the scene down with the panel in view: the shell gets its help back parked.
    c = hp->getBounds(nullptr);
    t.h().tap(c.x + c.width / 2, c.y + c.height / 2);
    t.h().advance(1100);
    t.s.shell->container->removeChild(t.s.level.get());
    t.s.shell->bgClip.reset();
    t.h().advance(3000);
    EXPECT_EQ(t.panel->x(), 237);
    EXPECT_EQ(t.panel->y(), -214);
    EXPECT_EQ(t.help->x(), -212);
    EXPECT_EQ(ani->currentFrame(), 1);
    EXPECT_EQ(HostedScene::ownedTime(*t.s.level), 0u);
}

TEST(Level6, TakenDownMidCarryNothingStaysInViewOrFires) {
    Ironing t;
    t.h().advance(5600);
    t.garment();
    t.toBoard();
    t.fold();
    auto obj = t.at("place.dd.obj2");
    t.h().move(obj.x, obj.y);
    t.h().press(obj.x, obj.y);
    t.h().move(700, 380);
    t.h().tick();
    auto copy = t.s.shell->container->getChildByName("drs2");
    ASSERT_TRUE(copy && copy->visible());
    t.s.shell->container->removeChild(t.s.level.get());
    t.s.shell->bgClip.reset();
    t.h().move(300, 560);
    t.h().release(300, 560);
    t.h().advance(2000);
    EXPECT_FALSE(copy->visible());
    EXPECT_EQ(HostedScene::ownedTime(*t.s.level), 0u);
    EXPECT_EQ(t.clip("dress")->currentFrame(), 2);
}

TEST(Level6, AFullPlayTwiceRaisesProgressOnce) {
    // The second visit finds share7 at 2, as the shell would hand it over.
    Ironing first(1);
    first.ironing();
    ASSERT_EQ(first.l().currentFrame(), 3);
    first.h().advance(2100);
    // Zoomed out again by Back, the items are placed in the whole picture.
    first.s.tapAt("back_btn");
    first.h().advance(550);
    EXPECT_EQ(first.clip("baseImage")->scaleX(), 1);
    first.wardrobe();
    EXPECT_EQ(first.l().countbg, 6);
    first.h().advance(1100);
    first.s.tapAt("next_bt");
    first.h().advance(200);
    EXPECT_EQ(first.s.countOf("incFun"), 1);
    EXPECT_EQ(first.s.shell->lev, 8);
    Ironing again(first.s.shell->share[7]);
    again.ironing();
    again.h().advance(2100);
    again.wardrobe();
    again.h().advance(1100);
    again.s.tapAt("next_bt");
    again.h().advance(200);
    EXPECT_EQ(again.s.countOf("incFun"), 0);
    EXPECT_EQ(again.s.countOf("removefun"), 1);
}

TEST(Level6, PressesAndDragsAtAnyMomentNeverCrashOrCountTwice) {
    // A child hammering the screen: seeded presses, moves and releases all over the stage through
    // both phases; the scene stays consistent and finishes at most once.
    Ironing t;
    uint32_t seed = 20240613;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    int lastN = 1, lastCount = 0;
    for (int i = 0; i < 6000; ++i) {
        double x = next(1280), y = next(768);
        switch (next(6)) {
            case 0: t.h().press(x, y); break;
            case 1: t.h().release(x, y); break;
            case 2: t.h().tap(x, y); break;
            default: t.h().move(x, y); break;
        }
        t.h().tick(1 + next(3));
        ASSERT_GE(t.l().n, lastN);
        ASSERT_GE(t.l().countbg, lastCount);
        ASSERT_LE(t.l().countbg, 6);
        ASSERT_LE(t.l().ironcount, 50);
        lastN = t.l().n;
        lastCount = t.l().countbg;
        if (i == 3000 && t.l().currentFrame() == 1) t.s.tapAt("skip_bt");
    }
    EXPECT_LE(t.s.countOf("removefun"), 1);
    EXPECT_LE(t.s.countOf("incFun"), 1);
}

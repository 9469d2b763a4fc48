// The tap-to-close notice: its size rules, its place and the one tap that closes it.
#include "DialogTestSupport.h"
#include "adverts/AdMobAsV3.h"
#include "shell/ShakeUi.h"

using shell::ShakeUi;

namespace {

// Shown without a size, the notice is centred at (1280 - 496) / 2 = 392 and (768 - 312) / 2 = 228.
// It becomes a child of the host, whereas the leave dialog goes onto the stage.
TEST(ShakeUi, DesignSizeCentredOnTheStage) {
    dlgtest::Run r;
    ASSERT_EQ(r.artError, "");
    auto n = std::make_shared<ShakeUi>(&r.h.stage(), r.host);
    EXPECT_EQ(n->uiWidth(), 496);
    EXPECT_EQ(n->uiHeight(), 312);
    EXPECT_FALSE(n->visible());
    n->visibility();
    EXPECT_EQ(n->parent(), r.host.get());
    EXPECT_TRUE(n->visible());
    EXPECT_DOUBLE_EQ(n->x(), 392);
    EXPECT_DOUBLE_EQ(n->y(), 228);
    rt::Rect b = n->getBounds(nullptr);
    EXPECT_NEAR(b.width, 496, 2);
    EXPECT_NEAR(b.height, 312, 2);
}

// A side of 0 is worked out from the other at 496:312 and cut to a whole number: a height of 100
// gives 158.97, so 158. Two given sides are both kept, and the scales may then differ.
TEST(ShakeUi, SizeFromOneSide) {
    dlgtest::Run r;
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{248, 0, 248, 156}, {0, 156, 248, 156}, {0, 100, 158, 100}, {300, 100, 300, 100}};
    for (const auto& c : cases) {
        ShakeUi n(&r.h.stage(), r.host, c.w, c.h);
        EXPECT_EQ(n.uiWidth(), c.wantW);
        EXPECT_EQ(n.uiHeight(), c.wantH);
        EXPECT_DOUBLE_EQ(n.scaleX(), c.wantW / 496.0);
        EXPECT_DOUBLE_EQ(n.scaleY(), c.wantH / 312.0);
    }
}

TEST(ShakeUi, OneTapAnywhereClosesItAndEachShowingArmsOneTap) {
    dlgtest::Run r(true);
    r.host->adMob = std::make_shared<adverts::AdMobAsV3>(&r.h.stage());
    auto n = std::make_shared<ShakeUi>(&r.h.stage(), r.host, 248);
    // Hiding a notice that is not shown must change nothing. The log is cleared after this, so the
    // counts below begin at the first showing.
    n->visibility(false);  // not shown: nothing
    rt::log::clear();
    for (int showing = 1; showing <= 2; ++showing) {
        n->visibility(true);
        // Each showing toggles the banner once on opening and once on closing, so the count goes
        // 1, 2 in the first round and 3, 4 in the second.
        EXPECT_EQ(dlgtest::Run::linesWith("[AdMob] Toggle visibility."), 2 * showing - 1);
        r.h.tick();
        r.h.tap(n->x() + 20, n->y() + 20);  // near a corner, off the drawing
        EXPECT_EQ(n->parent(), nullptr);
        EXPECT_FALSE(n->visible());
        EXPECT_EQ(dlgtest::Run::linesWith("[AdMob] Toggle visibility."), 2 * showing);
    }
    r.h.tap(640, 384);  // closed: a tap there reaches the host only
    EXPECT_EQ(n->parent(), nullptr);
}

}  // namespace

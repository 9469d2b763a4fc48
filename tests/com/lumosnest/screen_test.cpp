// The more-games screen: its rows, arrows, limits, drags and glides, taps, and closing and opening
// again where it was.
#include "com/lumosnest/LumosTestSupport.h"

#include "runtime/store/Store.h"

namespace lumostest {
namespace {

// Stage points of the screen's buttons (the 1280 x 960 design on the 1280 x 768 stage).
constexpr double kArrowX = 1210, kUpY = 216 * 0.8, kDownY = 880 * 0.8;

TEST_F(ScreenRun, RowsShowTheListAndHideWhatIsBeyondIt) {
    start();
    auto& m = make();
    m.newGamesListFromServer(listOf({entry(1, 1, "Alpha", "", "1", 1), entry(2, 2, "Beta", "")}));
    open();
    auto& rows = view().rows();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(view().skin()->txt()->text(), "MORE GAMES");
    EXPECT_EQ(rows[0]->txtTitle()->text(), "Alpha");
    EXPECT_TRUE(rows[0]->featured()->visible());
    EXPECT_FALSE(rows[1]->featured()->visible());
    EXPECT_EQ(rows[0]->featured()->child<rt::TextField>("txt")->text(), "NEW");
    EXPECT_EQ(rows[0]->btnInstall()->child<rt::TextField>("txt")->text(), "INSTALL");
    EXPECT_TRUE(rows[0]->loadingCircle()->visible()) << "no icon yet: the spinner turns";
    EXPECT_FALSE(rows[2]->visible());
    EXPECT_EQ(rowTop(0), 116);
    // A redraw with fewer games hides the rows beyond them, with empty titles.
    m.newGamesListFromServer(listOf({}));
    EXPECT_TRUE(rows[1]->visible()) << "the display list keeps its games";
    view().redraw({});
    EXPECT_FALSE(rows[0]->visible());
    EXPECT_EQ(rows[0]->txtTitle()->text(), "");
    EXPECT_FALSE(rows[0]->gl);
}

TEST_F(ScreenRun, TheSpinnerCyclesThroughItsFrames) {
    start();
    make().newGamesListFromServer(games(1));
    open();
    auto spinner = view().rows()[0]->loadingCircle();
    std::vector<int> frames;
    for (int i = 0; i < 21; ++i) {
        h->tick();
        frames.push_back(spinner->currentFrame());
    }
    EXPECT_EQ(frames[0] + 1, frames[1]);
    EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 19);
    EXPECT_NE(std::find(frames.begin(), frames.end(), 1), frames.end());
}

TEST_F(ScreenRun, ArrowsShowOnlyBeyondEightGamesAndAHeldArrowMovesThirtyTwoATick) {
    start();
    auto& m = make();
    m.newGamesListFromServer(games(8));
    open();
    h->tick();
    EXPECT_FALSE(view().skin()->btnUp()->visible());
    EXPECT_FALSE(view().skin()->btnDown()->visible());

    m.newGamesListFromServer(games(9));
    h->tick();
    EXPECT_FALSE(view().skin()->btnUp()->visible()) << "at the top only the down arrow";
    EXPECT_TRUE(view().skin()->btnDown()->visible());
    h->move(kArrowX, kDownY);
    h->press(kArrowX, kDownY);
    h->tick();
    EXPECT_EQ(view().listOffset(), 384) << "the first movement settles at the top";
    std::vector<double> offsets;
    for (int i = 0; i < 3; ++i) {
        h->tick();
        offsets.push_back(view().listOffset());
    }
    EXPECT_EQ(offsets, (std::vector<double>{352, 320, 288}));
    EXPECT_FALSE(view().scrolling()) << "an arrow starts no drag";
    h->tick(4);
    EXPECT_EQ(view().listOffset(), 160);
    h->tick();
    EXPECT_TRUE(view().skin()->btnUp()->visible());
    EXPECT_TRUE(view().skin()->btnDown()->visible()) << "shown while the offset was above 153";
    EXPECT_EQ(view().listOffset(), 128);
    h->tick();
    EXPECT_FALSE(view().skin()->btnDown()->visible());
    h->tick(5);
    EXPECT_EQ(view().listOffset(), 75) << "the last game's row ends at the bottom";
    EXPECT_EQ(rowTop(8) + 128, 959);

    // After the release the list glides, a tenth slower each tick, until the speed is under 1.
    h->release(kArrowX, kDownY);
    m.newGamesListFromServer(games(30));
    h->tick();
    double last = view().speedY();
    h->tick();
    EXPECT_NEAR(view().speedY(), last * 0.9, 1e-9);
    h->tick(60);
    EXPECT_LT(std::abs(view().speedY()), 1);
    double rest = view().listOffset();
    h->tick(5);
    EXPECT_EQ(view().listOffset(), rest);
}

TEST_F(ScreenRun, ADragStopsAtTheTopAndAtTheLastRow) {
    start();
    auto& m = make();
    m.newGamesListFromServer(games(20));
    open();
    h->drag(640, 300, 640, 600, 10);  // pull down at the top
    h->tick(40);
    EXPECT_EQ(view().listOffset(), 384);
    EXPECT_EQ(rowTop(0), 116);
    for (int i = 0; i < 6; ++i) {
        h->drag(640, 700, 640, 100, 6);
        h->tick(2);
    }
    h->tick(60);
    EXPECT_EQ(rowTop(19) + 128, 959) << "the last game's row ends at the screen's bottom";
    for (auto& r : view().rows()) {
        if (!r->visible()) continue;
        EXPECT_EQ(r->y(), r->inx * 128) << "a row stands where its game is";
    }

    // Three games stay at the top whatever the drag.
    start();
    make().newGamesListFromServer(games(3));
    open();
    h->drag(640, 700, 640, 100, 6);
    h->tick(30);
    EXPECT_EQ(view().listOffset(), 384);
}

TEST_F(ScreenRun, ClosingAndOpeningAgainKeepsThePlace) {
    start();
    auto& m = make();
    m.newGamesListFromServer(games(20));
    int dismissed = 0;
    LumosNest::DISPACHER().on(LumosNest::MOREAPPS_DISMISSED, [&](rt::Event&) { ++dismissed; });
    EXPECT_FALSE(m.hide()) << "closing a screen that is not open does nothing";
    open();
    h->drag(640, 700, 640, 300, 8);
    h->tick(40);
    double offset = view().listOffset();
    int top = view().glbTop();
    ASSERT_LT(offset, 384);
    ASSERT_TRUE(h->tap("moreGames.mcHead.btnClose"));
    EXPECT_FALSE(view().visible());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(view().skin()->x(), 5000);
    // The language is chosen meanwhile (as the game's picker stores it): the texts follow.
    auto lang = rt::store::Store::open("localization");
    lang.set("loc", "DE");
    lang.set("locFile", "DE");
    open();
    EXPECT_TRUE(view().visible());
    EXPECT_EQ(view().skin()->txt()->text(), "MEHR SPIELE");
    EXPECT_EQ(view().listOffset(), offset);
    EXPECT_EQ(view().glbTop(), top);
    EXPECT_DOUBLE_EQ(view().skin()->scaleY(), 0.8);
    EXPECT_TRUE(m.hide());
    EXPECT_EQ(dismissed, 2);
}

TEST_F(ScreenRun, OnlyAPressAndAReleaseOnTheSameRowOpenIt) {
    start();
    auto& m = make();
    m.newGamesListFromServer(games(5));
    open();
    auto row0 = rowCentre(0);
    auto row1 = rowCentre(1);
    ASSERT_TRUE(row0 && row1);
    h->tap(row0->x, row0->y);
    EXPECT_EQ(clicks, std::vector<std::string>{"1_1"});
    // A tap on the install button is a tap on its row.
    ASSERT_TRUE(h->tap("moreGames.list.rows.row1.btnInstall"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"1_1", "2_2"}));
    // A press on a row that never ends (the finger left the screen), then a press on the header and
    // a release on that row: the row was not pressed this time, nothing opens.
    h->move(row0->x, row0->y);
    h->press(row0->x, row0->y);
    h->move(640, 40);
    h->press(640, 40);
    h->move(row0->x, row0->y);
    h->release(row0->x, row0->y);
    h->tick();
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace lumostest

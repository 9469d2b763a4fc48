// The cross-promotion table follows the language stored by the game's picker.
#include <gtest/gtest.h>

#include "LocTestSupport.h"
#include "localization/LocBtnMc.h"
#include "localization/McComboBox.h"

using com::lumosnest::localization::LocLUMOSNEST;
using localization::LocalizationGAMETITLE;
using loctest::LocRun;

TEST(CrossPromotionTable, FollowsTheStoredLanguageAtEachShowing) {
    LocRun run("fr");
    auto lum = LocLUMOSNEST::INS();
    EXPECT_EQ(lum, LocLUMOSNEST::instance());
    EXPECT_TRUE(rt::log::contains("[LocalizationLum v1.73]"));
    EXPECT_EQ(lum->mcComboBox(), nullptr);
    auto header = loctest::field(run.h.stage(), 0, 0, 400, 50);
    auto install = loctest::field(run.h.stage(), 0, 100, 400, 50);
    lum->locText(header, lum->IDS_TR_MORE_GAMES, 1, true, lum->CASE_UP);
    lum->locText(install, lum->IDS_TR_INSTALL, 1, true, lum->CASE_UP);
    EXPECT_EQ(header->text(), "PLUS DE JEUX");

    // The game's picker chooses German; the screen's next showing runs the choice again.
    LocalizationGAMETITLE loc;
    auto picker = loc.mcComboBox();
    run.h.stage().addChild(picker);
    run.h.move(picker->x() + 75, picker->y() + 10);
    run.h.tick(2);
    auto german = picker->buttons()[10];
    rt::Rect r = german->getChildByName("msk")->getBounds(nullptr);
    run.h.tap(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(LocRun::stored(), "DE");
    EXPECT_EQ(header->text(), "PLUS DE JEUX");
    lum->loadCookiesOrUseOSlangOrSetDefault();
    EXPECT_EQ(header->text(), "MEHR SPIELE");
    EXPECT_EQ(install->text(), "INSTALL");  // missing in German: English

    // A title written directly is upper-cased by the caller and fitted on one line from 15 points.
    auto title = loctest::field(run.h.stage(), 0, 200, 60, 30);
    lum->writeInArea(title, localization::toUpper("bubble wash"), 1, 15);
    EXPECT_EQ(title->text(), "BUBBLE WASH");
    EXPECT_LT(loctest::sizeOf(*title), 15);
}

TEST(CrossPromotionTable, ArabicDeviceChoosesArabic) {
    LocRun run("ar");
    auto lum = LocLUMOSNEST::INS();
    EXPECT_EQ(lum->langNow()->fileCode, "ARA");
    EXPECT_EQ(lum->getTxt(lum->IDS_TR_MORE_GAMES), "المزيد من الألعاب");
    LocalizationGAMETITLE loc;
    EXPECT_EQ(loc.langNow()->fileCode, "ARA");
}

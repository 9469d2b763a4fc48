// Texts set through the string tables carry their language's tag, so the text layer shapes them
// and picks their glyph forms (Japanese or Chinese Han characters) for that language.
#include <gtest/gtest.h>

#include "LocTestSupport.h"
#include "localization/LanguageTable.h"
#include "localization/LocBtnMc.h"
#include "localization/McComboBox.h"

using com::lumosnest::localization::LocLUMOSNEST;
using localization::LocalizationGAMETITLE;
using loctest::LocRun;

namespace {

std::string tagOfEntry(const localization::McComboBox& picker, size_t i) {
    auto txt = picker.buttons().at(i)->child<rt::TextField>("txt");
    return txt ? txt->language : "<no field>";
}

}  // namespace

TEST(LanguageTag, EveryEntryHasOne) {
    for (const auto& row : localization::kLanguageTable) EXPECT_FALSE(row.tag.empty()) << row.fileCode;
    // Entries that share a short code are told apart by their file code.
    EXPECT_EQ(localization::languageTagOf("AR"), "es-AR");
    EXPECT_EQ(localization::languageTagOf("ARA"), "ar");
    EXPECT_EQ(localization::languageTagOf("ZH"), "zh-CN");  // the Chinese file is simplified Chinese
    EXPECT_EQ(localization::languageTagOf("JA"), "ja");
    EXPECT_EQ(localization::languageTagOf("XX"), "");
}

TEST(LanguageTag, FieldsSetThroughTheTablesCarryTheCurrentLanguage) {
    LocRun run("ja");
    auto& stage = run.h.stage();
    auto loc = LocalizationGAMETITLE::instance();
    ASSERT_EQ(loc->langNow()->fileCode, "JA");
    auto play = loctest::field(stage, 0, 0, 400, 60);
    auto area = loctest::field(stage, 0, 100, 400, 60);
    auto promo = loctest::field(stage, 0, 200, 400, 60);
    loc->locText(play, loc->IDS_TR_PLAY, 1);
    loc->writeInArea(area, "日本");
    auto lum = LocLUMOSNEST::INS();
    lum->locText(promo, lum->IDS_TR_MORE_GAMES, 1);
    EXPECT_EQ(play->text(), "遊ぶ");
    EXPECT_EQ(play->language, "ja");
    EXPECT_EQ(area->language, "ja");
    EXPECT_EQ(promo->language, "ja");

    // The picker names each language in that language, with that language's tag (it writes the
    // names when it first opens).
    auto picker = loc->mcComboBox();
    ASSERT_TRUE(picker);
    stage.addChild(picker);
    ASSERT_EQ(picker->buttons().size(), 27u);
    run.h.move(picker->x() + 75, picker->y() + 10);
    run.h.tick(2);
    EXPECT_EQ(tagOfEntry(*picker, 9), "zh-CN");  // 中文
    EXPECT_EQ(tagOfEntry(*picker, 13), "ja");    // 日本語
    EXPECT_EQ(tagOfEntry(*picker, 18), "ar");    // العربية
    EXPECT_EQ(picker->child<rt::TextField>("txt")->language, "ja") << "the chosen language's name";

    // Picking Chinese re-tags the table's fields; the picker's entries keep their own tags.
    rt::Rect r = picker->buttons()[9]->getChildByName("msk")->getBounds(nullptr);
    run.h.tap(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_EQ(loc->langNow()->fileCode, "ZH");
    EXPECT_EQ(play->text(), "玩");
    EXPECT_EQ(play->language, "zh-CN");
    EXPECT_EQ(area->language, "zh-CN") << "a field set directly is re-fitted in the new language";
    EXPECT_EQ(tagOfEntry(*picker, 13), "ja");
    EXPECT_EQ(tagOfEntry(*picker, 9), "zh-CN");
    EXPECT_EQ(picker->child<rt::TextField>("txt")->language, "zh-CN");
}

// The language picker: its art, its grid, the fade, and a choice switching the table that owns it.
#include <gtest/gtest.h>

#include "LocTestSupport.h"
#include "localization/LocBtnMc.h"
#include "localization/McComboBox.h"
#include "runtime/art/Art.h"
#include "runtime/display/TextField.h"

using localization::LocalizationGAMETITLE;
using localization::McComboBox;
using loctest::LocRun;

namespace {
// An engine with a few languages of its own, one of them without a flag frame.
class SmallTable : public localization::Localization {
public:
    explicit SmallTable(int columns = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER)
        : Localization(columns, alignment) {
        addLanguage("LocalizationGAMETITLE_EN", "en_us", "EN", "english");
        addLanguage("LocalizationGAMETITLE_DE", "de", "DE", "deutsch");
        addLanguage("LocalizationGAMETITLE_IT", "xx", "IT", "italiano");
        addLanguage("LocalizationGAMETITLE_FR", "fr", "FR", "français");
        loadCookiesOrUseOSlangOrSetDefault();
        setReserveDictionary("LocalizationGAMETITLE_EN");
    }
};

rt::Point centre(const rt::Node& n) {
    rt::Rect r = n.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

TEST(Picker, ArtHoldsTheNamedChildrenAndEveryFlag) {
    LocRun run;
    ASSERT_EQ(run.artError, "");
    EXPECT_TRUE(rt::art::checkRequiredChildren("LocComboBoxMc", {"flag", "txt"}).empty());
    EXPECT_TRUE(rt::art::checkRequiredChildren("LocBtnMc", {"txt", "msk", "flag"}).empty());
    auto flag = rt::art::create<rt::Clip>("LocFlagMc");
    ASSERT_TRUE(flag);
    LocalizationGAMETITLE loc;
    for (const auto& l : loc.languages()) EXPECT_GT(flag->frameOf(l.iconLabel), 0) << l.iconLabel;
    EXPECT_GT(flag->frameOf("gg"), 0);
    EXPECT_FALSE(rt::log::contains("flag clip is missing"));
}

TEST(Picker, GameGridIsTwoColumnsGrowingUpward) {
    LocRun run;
    LocalizationGAMETITLE loc;
    auto picker = loc.mcComboBox();
    const auto& btns = picker->buttons();
    ASSERT_EQ(btns.size(), 27u);
    double w = std::trunc(btns[0]->width());
    for (size_t i = 0; i < btns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(btns[i]->x(), (i % 2) * w);
        EXPECT_DOUBLE_EQ(btns[i]->y(), -26.0 - static_cast<double>(i / 2) * 23);
    }
    EXPECT_DOUBLE_EQ(btns[26]->y(), -325);
    // Each later button goes beneath the earlier ones.
    auto& popup = *picker->selectPopUp();
    EXPECT_EQ(popup.getChildAt(popup.numChildren() - 1), btns[0]);
    EXPECT_EQ(btns[10]->child<rt::Clip>("flag")->currentLabel(), "de");
    // The names are written when the picker opens, not while the menu is being built.
    EXPECT_EQ(btns[10]->child<rt::TextField>("txt")->text(), "");
    picker->labelButtons();
    EXPECT_EQ(btns[10]->child<rt::TextField>("txt")->text(), "deutsch");
    // The closed picker shows the chosen language, upper-cased.
    EXPECT_EQ(picker->child<rt::TextField>("txt")->text(), "DEUTSCH");
    EXPECT_EQ(picker->child<rt::Clip>("flag")->currentLabel(), "de");
}

TEST(Picker, CentredGridAndAMissingFlag) {
    LocRun run("de");
    SmallTable t(3, localization::Localization::MENU_ALIGNMENT_CENTER);
    auto picker = t.mcComboBox();
    const auto& b = picker->buttons();
    double w = std::trunc(b[0]->width());
    EXPECT_DOUBLE_EQ(b[0]->x(), (150 - 3 * w) / 2);
    EXPECT_DOUBLE_EQ(b[1]->x(), (150 - 3 * w) / 2 + w);
    EXPECT_DOUBLE_EQ(b[2]->x(), (150 - 3 * w) / 2 + 2 * w);
    EXPECT_DOUBLE_EQ(b[3]->x(), (150 - 3 * w) / 2);
    EXPECT_DOUBLE_EQ(b[3]->y(), -49);
    EXPECT_EQ(b[2]->child<rt::Clip>("flag")->currentLabel(), "gg");
    EXPECT_TRUE(rt::log::contains("flag clip is missing"));
}

TEST(Picker, FadesInUnderThePointerAndAChoiceSwitchesAtOnce) {
    LocRun run("de");
    auto& stage = run.h.stage();
    auto single = LocalizationGAMETITLE::instance();  // made before the choice, like the dialogs'
    auto dialogText = loctest::field(stage, 600, 100, 300, 40);
    single->locText(dialogText, single->IDS_TR_PLAY, 1);

    auto loc = std::make_shared<LocalizationGAMETITLE>();
    auto caption = loctest::field(stage, 600, 200, 300, 40);
    loc->locText(caption, loc->IDS_TR_PLAY, 2, true, loc->CASE_UP);
    EXPECT_EQ(caption->text(), "SPIELEN");

    auto holder = std::make_shared<rt::Container>();
    holder->setPosition(100, 700);
    stage.addChild(holder);
    auto picker = loc->mcComboBox();
    holder->addChild(picker);
    auto& popup = *picker->selectPopUp();
    run.h.tick();
    EXPECT_FALSE(popup.visible());
    EXPECT_EQ(picker->currentFrame(), 1);

    // Pointer over the closed box: two ticks to open fully.
    run.h.move(175, 712);
    run.h.tick();
    EXPECT_TRUE(popup.visible());
    EXPECT_DOUBLE_EQ(popup.alpha(), 0.5);
    EXPECT_EQ(picker->currentFrame(), 2);
    run.h.tick();
    EXPECT_DOUBLE_EQ(popup.alpha(), 1);

    // Pointer out: two ticks to fade, hidden on the tick after.
    run.h.move(900, 500);
    run.h.tick(2);
    EXPECT_DOUBLE_EQ(popup.alpha(), 0);
    EXPECT_TRUE(popup.visible());
    run.h.tick();
    EXPECT_FALSE(popup.visible());
    EXPECT_EQ(picker->currentFrame(), 1);

    // Open again and tap Italian while it is still fading in.
    run.h.move(175, 712);
    run.h.tick();
    ASSERT_DOUBLE_EQ(popup.alpha(), 0.5);
    auto italian = picker->buttons()[12];
    ASSERT_EQ(italian->lang.fileCode, "IT");
    rt::Point p = centre(*italian->getChildByName("msk"));
    run.h.move(p.x, p.y);
    EXPECT_EQ(italian->currentFrame(), 2);  // highlighted under the pointer
    run.h.tap(p.x, p.y);
    EXPECT_FALSE(popup.visible());
    EXPECT_DOUBLE_EQ(popup.alpha(), 0);
    EXPECT_FALSE(picker->selectPopUpShow());
    EXPECT_EQ(caption->text(), "GIOCA");         // through the shell's object: at once
    EXPECT_EQ(dialogText->text(), "Spielen");    // through the singleton: unchanged this run
    EXPECT_EQ(picker->child<rt::TextField>("txt")->text(), "ITALIANO");
    EXPECT_EQ(picker->child<rt::Clip>("flag")->currentLabel(), "it");
    EXPECT_EQ(LocRun::stored(), "IT");

    // The next start: the singleton shows Italian.
    holder.reset();
    loc.reset();
    single.reset();
    run.restart();
    auto again = LocalizationGAMETITLE::instance();
    auto field = loctest::field(run.h.stage(), 0, 0, 300, 40);
    again->locText(field, again->IDS_TR_YES, 1, true, again->CASE_UP);
    EXPECT_EQ(field->text(), "SÌ");
}

TEST(Picker, ChoosingAFlaglessLanguageKeepsTheFlagAndReChoosingReRenders) {
    LocRun run("de");
    SmallTable t;
    auto picker = t.mcComboBox();
    run.h.stage().addChild(picker);
    auto caption = loctest::field(run.h.stage(), 600, 200, 300, 40);
    t.locText(caption, "IDS_TR_PLAY");
    EXPECT_EQ(picker->child<rt::Clip>("flag")->currentLabel(), "de");
    // Tap the Italian button (its flag frame is missing) with the popup open.
    run.h.move(picker->x() + 75, picker->y() + 10);
    run.h.tick(2);
    rt::Point p = centre(*picker->buttons()[2]->getChildByName("msk"));
    run.h.tap(p.x, p.y);
    EXPECT_EQ(caption->text(), "Gioca");
    EXPECT_EQ(picker->child<rt::Clip>("flag")->currentLabel(), "de");
    // Choosing the current language again stores and re-renders all the same.
    caption->setText("changed");
    LocRun::store("loc", "XX");
    run.h.move(picker->x() + 75, picker->y() + 10);
    run.h.tick(2);
    run.h.tap(p.x, p.y);
    EXPECT_EQ(caption->text(), "Gioca");
    EXPECT_EQ(LocRun::stored(), "IT");
}

TEST(Picker, TheLastHolderTakesThePicker) {
    LocRun run;
    LocalizationGAMETITLE loc;
    auto first = std::make_shared<rt::Container>();
    auto second = std::make_shared<rt::Container>();
    run.h.stage().addChild(first);
    run.h.stage().addChild(second);
    first->addChild(loc.mcComboBox());
    second->addChild(loc.mcComboBox());
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(second->numChildren(), 1);
}

TEST(Picker, OutlivingItsTableIsSafe) {
    LocRun run;
    std::shared_ptr<McComboBox> picker;
    {
        LocalizationGAMETITLE loc;
        picker = loc.mcComboBox();
        run.h.stage().addChild(picker);
    }
    run.h.move(picker->x() + 75, picker->y() + 10);
    run.h.tick(2);
    rt::Point p = centre(*picker->buttons()[0]->getChildByName("msk"));
    run.h.tap(p.x, p.y);  // the table is gone: nothing happens
    run.h.tick();
    SUCCEED();
}

// Every language's name is readable on its button, in the picker's own language and in Swedish,
// whose texts are set two points smaller; the chosen name on the closed picker ends before the arrow.
TEST(Picker, NamesHaveRoomOnTheButtonsAndTheChosenNameClearsTheArrow) {
    struct Case { const char* os; double minButton; };
    for (const Case c : {Case{"en", 11}, Case{"sv", 9}}) {
        SCOPED_TRACE(c.os);
        LocRun run(c.os);
        LocalizationGAMETITLE loc;
        auto picker = loc.mcComboBox();
        run.h.stage().addChild(picker);
        run.h.tick();
        for (const auto& b : picker->buttons()) {
            auto txt = b->child<rt::TextField>("txt");
            ASSERT_TRUE(txt);
            EXPECT_GE(loctest::sizeOf(*txt), c.minButton) << txt->text();
            EXPECT_LE(txt->textWidth(), txt->width()) << txt->text();
        }
        // The open frame's arrow is drawn from x 160 on (scripts/make-art-picker): the name's box
        // ends before it and the name fits its box.
        auto chosen = picker->child<rt::TextField>("txt");
        ASSERT_TRUE(chosen);
        EXPECT_LE(chosen->x() + chosen->width(), 158);
        for (const auto& l : loc.languages()) {
            picker->redrawChosenLang(l);
            EXPECT_LE(chosen->textWidth(), chosen->width()) << l.long_;
            EXPECT_GE(loctest::sizeOf(*chosen), c.minButton) << l.long_;
        }
    }
}

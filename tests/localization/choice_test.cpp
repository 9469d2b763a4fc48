// Which language a table object chooses at start, and what it stores.
#include <gtest/gtest.h>

#include "LocTestSupport.h"

using localization::LocalizationGAMETITLE;
using loctest::LocRun;

namespace {
// A null stored column leaves that key unset, while "" is stored as an empty text, so the two are
// different starts. chosenFile is checked twice: as the table's current file code and as the value
// left under "locFile".
struct ChoiceCase {
    const char* what;
    const char* os;
    const char* storedLoc;   // nullptr: nothing stored
    const char* storedFile;  // nullptr: no second key
    const char* chosenFile;
    const char* storedAfter;
};
}  // namespace

TEST(LanguageChoice, Table) {
    // Two entries can share a short code, so "loc" alone is ambiguous: "AR" without a file key
    // gives ARA, and with file key "AR" it gives the AR entry. A file key counts only if its entry
    // has the stored short code: "EN" with "AR" falls back to UK.
    const ChoiceCase cases[] = {
        {"os English", "en", nullptr, nullptr, "UK", "EN"},
        {"os Arabic", "ar", nullptr, nullptr, "ARA", "AR"},
        {"stored EN, no file key", "de", "EN", nullptr, "UK", "EN"},
        {"stored AR, no file key", "de", "AR", nullptr, "ARA", "AR"},
        {"US English comes back", "de", "EN", "EN", "EN", "EN"},
        {"Argentine Spanish comes back", "de", "AR", "AR", "AR", "AR"},
        {"file key that disagrees", "de", "EN", "AR", "UK", "EN"},
        {"Brazilian Portuguese OS", "pt-br", nullptr, nullptr, "PT", "PT"},
        {"Chinese of a region", "zh-tw", nullptr, nullptr, "ZH", "ZH"},
        {"Spanish OS", "es", nullptr, nullptr, "ES", "ES"},
        {"Mexican only when stored", "es-mx", "MX", nullptr, "MX", "MX"},
        {"no entry for the OS", "el", nullptr, nullptr, "EN", "EN"},
        {"stored code of 4 letters", "de", "arab", nullptr, "ARA", "AR"},
        {"stored code with no entry", "de", "XX", nullptr, "EN", "EN"},
        {"stored empty text", "fr", "", nullptr, "FR", "FR"},
        {"stored value that is no text", "fr", nullptr, nullptr, "FR", "FR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocRun run(c.os);
        // Both keys have to be in place before the table object is built below, because its
        // constructor makes the choice.
        if (c.storedLoc) LocRun::store("loc", c.storedLoc);
        if (c.storedFile) LocRun::store("locFile", c.storedFile);
        // A number can't be written in the text columns, so this row is found by its label. If the
        // label changes here or in the table alone, the row still passes, but only as a plain
        // French start.
        if (std::string(c.what) == "stored value that is no text") LocRun::store("loc", 5.0);
        LocalizationGAMETITLE t;
        ASSERT_TRUE(t.langNow());
        EXPECT_EQ(t.langNow()->fileCode, c.chosenFile);
        EXPECT_EQ(LocRun::stored(), c.storedAfter);
        // The file key is written back even when the row stored none, and a disagreeing one is
        // replaced: "AR" becomes "UK".
        EXPECT_EQ(LocRun::stored("locFile"), c.chosenFile);
    }
}

TEST(LanguageChoice, FirstStartInGermanStoresDeForBothObjects) {
    LocRun run("de");
    LocalizationGAMETITLE loc;
    auto single = LocalizationGAMETITLE::instance();
    EXPECT_EQ(loc.langNow()->shortCode(), "DE");
    EXPECT_EQ(single->langNow()->shortCode(), "DE");
    EXPECT_EQ(LocRun::stored(), "DE");
    EXPECT_TRUE(rt::log::contains("[Localization v1.73]"));
}

TEST(LanguageChoice, TheStoredLanguageWinsOverALaterDeviceLanguage) {
    LocRun run("fr");
    { LocalizationGAMETITLE first; }
    // The first object has stored FR and is already gone, so only the stored choice can keep the
    // next one from German.
    rt::settings().language = "de";
    LocalizationGAMETITLE next;
    EXPECT_EQ(next.langNow()->shortCode(), "FR");
}

TEST(LanguageChoice, TheDefaultEntryComesBackAsItself) {
    LocRun run("el");
    { LocalizationGAMETITLE first; }
    LocalizationGAMETITLE next;
    // The short code would not tell the entries apart: "EN" stored without a file key gives UK, as
    // in the table above.
    EXPECT_EQ(next.langNow()->fileCode, "EN");  // US English, the entry chosen before
}

TEST(StringTable, SingletonAndDirectObjects) {
    LocRun run("de");
    auto a = LocalizationGAMETITLE::instance();
    EXPECT_EQ(a, LocalizationGAMETITLE::INS());
    LocalizationGAMETITLE loc;
    EXPECT_NE(&loc, a.get());
    EXPECT_TRUE(localization::classExists("LocalizationGAMETITLE"));
    EXPECT_TRUE(localization::classExists("LocLUMOSNEST"));
    EXPECT_FALSE(localization::classExists("Localization"));
    const auto& keys = LocalizationGAMETITLE::keys();
    // Stops the test on a wrong count, so front() and back() are never called on an empty list.
    ASSERT_EQ(keys.size(), 159u);
    EXPECT_EQ(keys.front(), "IDS_TR_GAMENAME");
    EXPECT_EQ(keys.back(), "IDS_TR_NEW");
    EXPECT_EQ(loc.IDS_TR_PLAY, "IDS_TR_PLAY");
    EXPECT_EQ(loc.languages().size(), 27u);
}

TEST(StringTable, MissingKeysFallBackToEnglishThenShowTheKey) {
    LocRun run("de");
    LocalizationGAMETITLE loc;
    auto& stage = run.h.stage();
    auto play = loctest::field(stage, 0, 0, 400, 60);
    auto help = loctest::field(stage, 0, 100, 400, 60);
    auto nope = loctest::field(stage, 0, 200, 400, 60);
    auto empty = loctest::field(stage, 0, 300, 400, 60);
    loc.locText(play, loc.IDS_TR_PLAY);
    loc.locText(help, loc.IDS_TR_HELP);
    // The case rule also applies to the marked key, hence the lower-case result below.
    loc.locText(nope, "IDS_TR_NOPE", 1, true, loc.CASE_LOW);
    loc.locText(empty, "IDS_TR_EMPTY_EVERYWHERE");
    EXPECT_EQ(play->text(), "Spielen");
    EXPECT_EQ(help->text(), "Help");  // not in the German file
    EXPECT_EQ(nope->text(), "!!!ids_tr_nope!!!");
    EXPECT_EQ(empty->text(), "!!!IDS_TR_EMPTY_EVERYWHERE!!!");
}

TEST(StringTable, ALanguageWithoutDataFileShowsEnglish) {
    LocRun run("ru");  // no Russian file among the fixtures
    LocalizationGAMETITLE loc;
    // The choice stands without a data file; only the texts come from the English reserve.
    EXPECT_EQ(loc.langNow()->fileCode, "RU");
    EXPECT_EQ(loc.getTxt(loc.IDS_TR_PLAY), "Play");
    EXPECT_TRUE(rt::log::contains("string data file missing: strings/LocalizationGAMETITLE_RU.txt"));
}

// The data-file parser's line rules and the lookup with its English reserve.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LocTestSupport.h"
#include "localization/LocalizationDictionary.h"

using localization::LocalizationDictionary;

namespace {
class Dict : public LocalizationDictionary {
public:
    void parseFixture(const std::string& name) {
        parseAndFillDic(localization::decodeDataFile(*localization::readStringResource(name)));
    }
    void reserve(const std::string& name) { setReserveDictionary(name); }
    const std::map<std::string, std::string>& dic() const { return _dic; }
};

struct FixtureDir {
    FixtureDir() {
        localization::setStringDirectory(WASHDAY_FIXTURE_DIR "/strings");
        rt::log::clear();
    }
    ~FixtureDir() { localization::setStringDirectory(""); }
};
}  // namespace

TEST(LocalizationDictionary, LineRulesOfACrLfFile) {
    FixtureDir dir;
    Dict d;
    d.parseFixture("rules");
    std::map<std::string, std::string> want = {
        {"IDS_TR_FIRST", "first"},          // the byte-order mark is not part of the first key
        {"C", "DE"},                        // 5 characters with the CR: read
        {"IDS_TR_EQ", "a=b=c"},             // everything after the first "="
        {"IDS_TR_BREAK", "one\ntwo\nthree"},
        {"KEY\\SLASH", "x"},                // a backslash in a key stays
        {"IDS_TR_EMPTY", ""},
        {"IDS_TR_TWICE", "new"},            // the later line wins
        {"IDS_TR_KEY SPACE", "spaced key"},
    };
    // Comments, the closing line, a leading space, an empty line and "A=B" (4 characters) are skipped.
    EXPECT_EQ(d.dic(), want);
    EXPECT_TRUE(rt::log::contains("[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:11"));
}

TEST(LocalizationDictionary, LfEndingsAndAMissingClosingLineLoseNothing) {
    FixtureDir dir;
    Dict d;
    d.parseFixture("lf_endings");
    EXPECT_EQ(d.dic(), (std::map<std::string, std::string>{{"IDS_TR_A", "alpha"}, {"IDS_TR_B", "beta"}}));
    d.parseFixture("no_closing");
    EXPECT_EQ(d.dic(), (std::map<std::string, std::string>{{"IDS_TR_A", "alpha"}, {"IDS_TR_LAST", "omega"}}));
}

TEST(LocalizationDictionary, ASecondParseReplacesTheFirst) {
    FixtureDir dir;
    Dict d;
    d.parseFixture("rules");
    d.parseFixture("second");
    EXPECT_EQ(d.dic(), (std::map<std::string, std::string>{{"IDS_TR_OTHER", "other"}}));
}

TEST(LocalizationDictionary, LookupFallsBackToTheReserve) {
    FixtureDir dir;
    Dict d;
    d.parseFixture("rules");
    EXPECT_EQ(d.getTxt("IDS_TR_EMPTY"), "");      // no reserve: the empty text
    EXPECT_EQ(d.getTxt("IDS_TR_NOPE"), std::nullopt);
    d.reserve("LocalizationGAMETITLE_EN");
    EXPECT_EQ(d.getTxt("IDS_TR_EQ"), "a=b=c");
    EXPECT_EQ(d.getTxt("IDS_TR_EMPTY"), std::nullopt);  // empty here, missing in the reserve
    EXPECT_EQ(d.getTxt("IDS_TR_PLAY"), "Play");         // missing here, found in the reserve
    rt::log::clear();
    EXPECT_EQ(d.getTxt("IDS_TR_NOPE"), std::nullopt);
    auto lines = rt::log::recent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: IDS_TR_NOPE"),
              2);
}

TEST(LocalizationDictionary, AMissingOrUnsafeDataFileIsReportedAndAbsent) {
    FixtureDir dir;
    EXPECT_FALSE(localization::readStringResource("LocalizationGAMETITLE_XX"));
    EXPECT_TRUE(rt::log::contains("string data file missing: strings/LocalizationGAMETITLE_XX.txt"));
    EXPECT_FALSE(localization::readStringResource("../strings/rules"));
    EXPECT_EQ(localization::loadDataFile("LocalizationGAMETITLE_XX"), "");
}

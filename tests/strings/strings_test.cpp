// Checks the string data files in assets/strings byte by byte against the format the
// localization engine reads: BOM, CR LF line ends, the closing line, known and unique keys,
// and no entry that the parser's skip rules (lines starting with "/" or a space, lines of
// 4 characters or fewer) would silently drop. Independent of the engine's classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/device/Runtime.h"

namespace {

// Held without its line end, because checkDataFile strips CR LF before it compares. As it starts
// with "/", it is skipped as an entry.
const char* const kClosingLine = "// end of document DO NOT REMOVE THAT LINE";

// The game's table, every key in declaration order.
const std::vector<std::string> kGameKeys = {
    "IDS_TR_GAMENAME", "IDS_TR_BONUS", "IDS_TR_PLAY", "IDS_TR_MORE_GAMES", "IDS_TR_NEXT", "IDS_TR_SKIP",
    "IDS_TR_PLAY_MORE", "IDS_TR_SHOW", "IDS_TR_RESET", "IDS_TR_REPLAY", "IDS_TR_PRINT", "IDS_TR_SAVE",
    "IDS_TR_MORE_GIRL_GAMES", "IDS_TR_HELP", "IDS_TR_MENU", "IDS_TR_START", "IDS_TR_TIME", "IDS_TR_SCORE",
    "IDS_TR_HINT", "IDS_TR_HINTS", "IDS_TR_COOKING_GAMES", "IDS_TR_DRESS_UP_GAMES", "IDS_TR_TIMES_UP",
    "IDS_TR_WELL_DONE", "IDS_TR_BACK", "IDS_TR_TRY_AGAIN", "IDS_TR_ON", "IDS_TR_OFF", "IDS_TR_DONE",
    "IDS_TR_PLAY_AGAIN", "IDS_TR_HAPPINESS_BAR", "IDS_TR_RANDOM", "IDS_TR_RATE_US", "IDS_TR_RATE_AND_COMMENT",
    "IDS_TR_RATE_NOW", "IDS_TR_NOT_NOW", "IDS_TR_DO_NOT_ASK_AGAIN", "IDS_TR_WALLPAPER_SUCCESS",
    "IDS_TR_WALLPAPER_SAVED", "IDS_TR_LOADING", "IDS_TR_PLEASE_WAIT", "IDS_TR_EXIT_THE_GAME", "IDS_TR_YES",
    "IDS_TR_NO", "IDS_TR_RESUME_THE_GAME", "IDS_TR_LEAVE_THE_GAME", "IDS_TR_TAP_HERE_TO_RESUME", "IDS_TR_TAP",
    "IDS_TR_LEVEL", "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME", "IDS_TR_RATE_SORRY_TEXT", "IDS_TR_RATE_LEAVE_YOUR_MESSAGE",
    "IDS_TR_CANCEL", "IDS_TR_SEND", "IDS_TR_THANK_YOU", "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME",
    "IDS_TR_RATE_SEND_COMMENT", "IDS_TR_RATE_TYPE_YOUR_MESSAGE", "IDS_TR_HISTORY", "IDS_TR_LOAD",
    "IDS_TR_WALLPAPER", "IDS_TR_PHOTO_ALBUM", "IDS_TR_OK", "IDS_TR_CLOSE", "IDS_TR_EASY", "IDS_TR_HARD",
    "IDS_TR_MEDIUM", "IDS_TR_CHOOSE_A_SLOT", "IDS_TR_CONTINUE", "IDS_TR_STORE", "IDS_TR_MARKET",
    "IDS_TR_CHOOSE_AN_IMAGE", "IDS_TR_BACKGROUND", "IDS_TR_FANTASTIC", "IDS_TR_FABULOUS", "IDS_TR_GREAT_JOB",
    "IDS_TR_VERY_GOOD", "IDS_TR_NICE", "IDS_TR_AMAZING", "IDS_TR_AWESOME", "IDS_TR_EXCELLENT",
    "IDS_TR_GREAT_WORK", "IDS_TR_VERY_NICE", "IDS_TR_OVERWRITE", "IDS_TR_BEST_SCORE", "IDS_TR_WORLD_RANKING",
    "IDS_TR_RANK", "IDS_TR_NEWBIE", "IDS_TR_ROCKY", "IDS_TR_VETERAN", "IDS_TR_MASTER", "IDS_TR_GOD",
    "IDS_TR_SUPER_GOD", "IDS_TR_AVAILABLE_MINIGAMES", "IDS_TR_CONGRATULATIONS", "IDS_TR_GAME_OVER",
    "IDS_TR_TRASH", "IDS_TR_PAUSE", "IDS_TR_GOAL", "IDS_TR_TARGET", "IDS_TR_CHOOSE_MODE", "IDS_TR_CHOOSE_LEVEL",
    "IDS_TR_CHOOSE_RECIPE", "IDS_TR_TAP_TO_EAT", "IDS_TR_HEARTHWICK_1", "IDS_TR_HEARTHWICK_2",
    "IDS_TR_HEARTHWICK_3", "IDS_TR_HEARTHWICK_4", "IDS_TR_HEARTHWICK_5", "IDS_TR_HEARTHWICK_6",
    "IDS_TR_HEARTHWICK_7", "IDS_TR_HEARTHWICK_8", "IDS_TR_HEARTHWICK_9", "IDS_TR_HEARTHWICK_10",
    "IDS_TR_HEARTHWICK_11", "IDS_TR_HEARTHWICK_12", "IDS_TR_HEARTHWICK_13", "IDS_TR_HEARTHWICK_14",
    "IDS_TR_HEARTHWICK_15", "IDS_TR_HEARTHWICK_16", "IDS_TR_ARCADE_MODE", "IDS_TR_STEP", "IDS_TR_BUY",
    "IDS_TR_TOTAL_EARNINGS", "IDS_TR_COINS", "IDS_TR_SECONDS", "IDS_TR_EARNINGS", "IDS_TR_BUY_TIME",
    "IDS_TR_DAY", "IDS_TR_NEW_ITEM", "IDS_TR_ARE_YOU_SURE", "IDS_TR_GOAL_OF_THE_DAY", "IDS_TR_INSTRUCTIONS",
    "IDS_TR_WRONG", "IDS_TR_COMPLETED", "IDS_TR_COOKING", "IDS_TR_FACTORY", "IDS_TR_DECORATING", "IDS_TR_SHOP",
    "IDS_TR_FREE", "IDS_TR_ARCADE", "IDS_TR_STATS", "IDS_TR_INSTALL", "IDS_TR_PLAY_MODE", "IDS_TR_PARTY_MODE",
    "IDS_TR_LEADERBOARD", "IDS_TR_FAILED", "IDS_TR_BEST_TIME", "IDS_TR_CURRENT_TIME", "IDS_TR_NEXT_LEVEL",
    "IDS_TR_SAVED_SUCCESSFULLY", "IDS_TR_WALLPAPER_SUCESSFULLY_SET", "IDS_TR_NOT_ENOUGH_FREE_SPACE_ON_DISK",
    "IDS_TR_COMING_SOON", "IDS_TR_NEW_RECORD", "IDS_TR_GIVE_UP", "IDS_TR_MOVES", "IDS_TR_BEST", "IDS_TR_NEW",
};

// The keys the game shows, and of those the ones it upper-cases.
const std::vector<std::string> kShownKeys = {
    "IDS_TR_LOADING", "IDS_TR_PLEASE_WAIT", "IDS_TR_PLAY", "IDS_TR_HELP", "IDS_TR_SKIP", "IDS_TR_LEVEL",
    "IDS_TR_TAP", "IDS_TR_BACK", "IDS_TR_REPLAY", "IDS_TR_DONE", "IDS_TR_NEXT", "IDS_TR_MORE_GAMES",
    "IDS_TR_EXIT_THE_GAME", "IDS_TR_RESUME_THE_GAME", "IDS_TR_YES", "IDS_TR_NO", "IDS_TR_OK", "IDS_TR_RATE_US",
    "IDS_TR_RATE_AND_COMMENT", "IDS_TR_RATE_NOW", "IDS_TR_NOT_NOW", "IDS_TR_DO_NOT_ASK_AGAIN",
};
// These keys also stand in kShownKeys, so a game table must hold a text for each. Listing a key
// here adds the checks for the sharp s and, in the Turkish file, for the lower-case i.
const std::vector<std::string> kUpperCasedKeys = {
    "IDS_TR_LOADING", "IDS_TR_PLAY", "IDS_TR_HELP", "IDS_TR_SKIP", "IDS_TR_LEVEL", "IDS_TR_TAP",
    "IDS_TR_BACK", "IDS_TR_REPLAY", "IDS_TR_DONE", "IDS_TR_NEXT", "IDS_TR_MORE_GAMES", "IDS_TR_YES",
    "IDS_TR_NO", "IDS_TR_OK",
};

// The cross-promotion table; its screens upper-case all three.
const std::vector<std::string> kLumKeys = {"IDS_TR_NEW", "IDS_TR_INSTALL", "IDS_TR_MORE_GAMES"};

// 27 codes, each with a game table and a cross-promotion table, make the 54 files expected below.
// A code becomes the file name's suffix, and the suffix "_TR" also selects the Turkish check.
const std::vector<std::string> kCodes = {"EN", "UK", "RU", "FR", "AR", "MX", "BR", "PT", "NL",
                                         "ZH", "DE", "ES", "IT", "JA", "PL", "SV", "TR", "KO",
                                         "ARA", "MS", "TH", "DA", "FI", "HU", "NB", "HI", "CS"};

// Length in UTF-16 units, as the parser counts it.
size_t utf16Length(const std::string& s) {
    // For valid UTF-8, continuation bytes (10xxxxxx) add nothing, so the two bytes C3 A9 count as
    // 1 and the four bytes F0 9F 98 80 as 2. The bytes are read as unsigned char because a signed
    // one would never reach 0xF0.
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead byte starts a code point
        if (c >= 0xF0) ++n;           // four-byte sequences need a surrogate pair
    }
    return n;
}

// An empty problem list means a well-formed file. The map sorts by key and so loses the order of
// the file; the order check has to read the lines again.
struct Checked {
    std::vector<std::string> problems;
    std::map<std::string, std::string> entries;  // key -> text as stored in the file
};

// Reads one data file the way the engine does and reports everything that would make it read
// differently from what its author wrote.
Checked checkDataFile(const std::string& bytes, const std::set<std::string>& keys) {
    // Collects problems instead of stopping at the first, so one run shows what has to be mended
    // in a file. A line that cannot be read as an entry is reported and left out of entries.
    Checked out;
    auto problem = [&](const std::string& p) { out.problems.push_back(p); };
    std::string text = bytes;
    // The mark is cut off before the split; otherwise it would stick to the first line and spoil
    // its key or its leading "/". A text shorter than three bytes simply does not match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    else
        problem("no byte-order mark");
    // The test for empty comes first because back() on an empty string is undefined.
    if (text.empty() || text.back() != '\n') problem("the last line has no line end");

    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        // Without a final LF the rest of the text still becomes a line, and start then lies past
        // the end, which closes the loop. With a final LF no empty line is added: "a\r\nb\r\n"
        // gives the two lines "a\r" and "b\r".
        if (lf == std::string::npos) lf = text.size();
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    std::string last;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const std::string at = "line " + std::to_string(i + 1) + ": ";
        // A line with a bare LF is reported but still parsed, so its key and text are checked as
        // well.
        if (line.empty() || line.back() != '\r')
            problem(at + "does not end with CR LF");
        else
            line.pop_back();
        // The CR of the line end is gone by now, so one found here stands inside the line.
        if (line.find('\r') != std::string::npos) problem(at + "holds a stray CR");
        // Taken before the skips below, because the closing line is itself a comment line. A blank
        // line after it would replace it here and be reported at the end.
        last = line;
        if (line.empty() || line[0] == '/') continue;  // blank or comment: meant to be skipped
        if (line[0] == ' ' || line[0] == '\t') {
            problem(at + "starts with a blank and would be skipped");
            continue;
        }
        // The 1 stands for the CR removed above. "A=b" counts 3 + 1 = 4 and is reported; "A=bc"
        // counts 5 and passes.
        if (utf16Length(line) + 1 <= 4) {
            problem(at + "is 4 characters or fewer and would be skipped");
            continue;
        }
        // The first "=" divides key from text, so a text may hold more of them: "IDS_TR_YES=a=b"
        // gives the text "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problem(at + "has no '='");
            continue;
        }
        const std::string key = line.substr(0, eq);
        if (!keys.count(key)) problem(at + "unknown key '" + key + "'");
        // emplace keeps the first text of a key and refuses the second, so the problem names the
        // later line. An unknown key is stored too, after being reported.
        if (!out.entries.emplace(key, line.substr(eq + 1)).second) problem(at + "duplicate key '" + key + "'");
    }
    if (last != kClosingLine) problem("the last line is not the closing line");
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as it is; text mode on Windows would turn it into LF and make every
    // line look wrong. A file that cannot be opened gives an empty string, which the caller must
    // check.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::filesystem::path stringsDir() { return std::filesystem::path(rt::assetDirectory()) / "strings"; }

// The names carry no ".txt", since they also serve as test names, where a dot is not allowed.
// Callers add the extension.
std::vector<std::string> allFileNames() {
    std::vector<std::string> names;
    for (const auto& code : kCodes) {
        names.push_back("LocalizationGAMETITLE_" + code);
        names.push_back("LocLUMOSNEST_" + code);
    }
    return names;
}

// rfind with position 0 looks only at the start of the name, which makes it a prefix test.
bool isGameTable(const std::string& name) { return name.rfind("LocalizationGAMETITLE_", 0) == 0; }

}  // namespace

// The checker itself: each fault it must catch, on a small in-memory file.
TEST(StringFileChecker, CatchesEveryFormatFault) {
    // Kept apart from the texts: a hex escape takes every hex digit that follows, so "\xBF"
    // written directly before "A=b" would swallow the A.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string end = std::string(kClosingLine) + "\r\n";
    const std::set<std::string> keys = {"IDS_TR_PLAY", "IDS_TR_YES", "A"};
    struct Case {
        const char* what;
        std::string bytes;
        // The expected message needs only its beginning, including the line number where there is
        // one.
        const char* problem;  // nullptr: clean
    };
    const Case cases[] = {
        {"clean", bom + "// comment\r\nIDS_TR_PLAY=Play\r\nIDS_TR_YES=a=b\r\n\r\n" + end, nullptr},
        {"no BOM", "IDS_TR_PLAY=Play\r\n" + end, "no byte-order mark"},
        {"bare LF", bom + "IDS_TR_PLAY=Play\n" + end, "line 1: does not end with CR LF"},
        {"no final line end", bom + "IDS_TR_PLAY=Play\r\n" + kClosingLine, "the last line has no line end"},
        {"closing line missing", bom + "IDS_TR_PLAY=Play\r\n", "the last line is not the closing line"},
        {"closing line not last", bom + end + "IDS_TR_PLAY=Play\r\n", "the last line is not the closing line"},
        {"leading space", bom + " IDS_TR_PLAY=Play\r\n" + end, "line 1: starts with a blank"},
        {"4 characters", bom + "A=b\r\n" + end, "line 1: is 4 characters or fewer"},
        {"no equals sign", bom + "IDS_TR_PLAY Play\r\n" + end, "line 1: has no '='"},
        {"unknown key", bom + "IDS_TR_PLAYY=Play\r\n" + end, "line 1: unknown key 'IDS_TR_PLAYY'"},
        {"duplicate", bom + "IDS_TR_YES=Yes\r\nIDS_TR_YES=Ja\r\n" + end, "line 2: duplicate key 'IDS_TR_YES'"},
        {"stray CR", bom + "IDS_TR_YES=Y\res\r\n" + end, "line 1: holds a stray CR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto checked = checkDataFile(c.bytes, keys);
        // The clean case holds a comment, a blank line and a text with a second "=", so it also
        // proves that the checker does not complain about what is allowed.
        if (!c.problem) {
            EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();
            EXPECT_EQ(checked.entries.at("IDS_TR_YES"), "a=b");  // text after the first '=' only
            continue;
        }
        const bool found = std::any_of(checked.problems.begin(), checked.problems.end(),
                                       [&](const std::string& p) { return p.find(c.problem) == 0; });
        EXPECT_TRUE(found) << "expected: " << c.problem << ", got " << checked.problems.size() << " problem(s)";
    }
}

TEST(StringFiles, TheFolderHoldsExactlyTheFiftyFourDataFiles) {
    std::set<std::string> expected;
    for (const auto& n : allFileNames()) expected.insert(n + ".txt");
    // Counted in a set, so a code listed twice in kCodes would show up as fewer than 54.
    ASSERT_EQ(expected.size(), 54u);
    std::set<std::string> present;
    for (const auto& e : std::filesystem::directory_iterator(stringsDir()))
        if (e.path().extension() == ".txt") present.insert(e.path().filename().string());
    // Compared in both directions: the first loop finds missing files, the second finds files that
    // no code accounts for. Files with other extensions are ignored.
    for (const auto& n : expected) EXPECT_TRUE(present.count(n)) << "missing " << n;
    for (const auto& n : present) EXPECT_TRUE(expected.count(n)) << "unexpected data file " << n;
}

// The parameter is a file name without extension, so each data file runs and fails as a test of
// its own.
class StringFile : public ::testing::TestWithParam<std::string> {};

TEST_P(StringFile, IsWellFormedAndHoldsItsTexts) {
    const std::string& name = GetParam();
    const bool game = isGameTable(name);
    const auto& keys = game ? kGameKeys : kLumKeys;
    const std::string bytes = readFile(stringsDir() / (name + ".txt"));
    // Stops here, or a missing file would be followed by a failure for each key it should hold.
    ASSERT_FALSE(bytes.empty()) << name << ".txt is missing or empty";
    const auto checked = checkDataFile(bytes, std::set<std::string>(keys.begin(), keys.end()));
    for (const auto& p : checked.problems) ADD_FAILURE() << name << ".txt: " << p;

    // Keys must appear in declaration order, so that files stay easy to compare side by side.
    std::vector<std::string> order;
    // The expected order is the declared list reduced to the keys this file has, so absent keys do
    // not count as disorder.
    for (const auto& k : keys)
        if (checked.entries.count(k)) order.push_back(k);
    std::vector<std::string> inFile;
    {
        std::istringstream in(bytes);
        std::string line;
        // A duplicate or unknown IDS_TR_ key is collected here as well but has no matching place
        // in order, so it fails this comparison too.
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq != std::string::npos && line.rfind("IDS_TR_", 0) == 0) inFile.push_back(line.substr(0, eq));
        }
    }
    EXPECT_EQ(inFile, order) << name << ".txt: keys out of declaration order";

    const bool english = name == "LocalizationGAMETITLE_EN" || name == "LocalizationGAMETITLE_UK";
    // The two English files need the full game list, the other game tables the shown keys, and the
    // cross-promotion tables their three: "LocalizationGAMETITLE_DE" must hold 22 texts,
    // "LocLUMOSNEST_DE" 3. An entry with an empty text counts as missing.
    const auto& required = !game ? kLumKeys : english ? kGameKeys : kShownKeys;
    for (const auto& k : required) {
        auto it = checked.entries.find(k);
        EXPECT_TRUE(it != checked.entries.end() && !it->second.empty()) << name << ".txt: no text for " << k;
    }
    if (game) {
        // The name is not among the shown keys, so it is required separately, and it stays the
        // same in every language. The ASSERT keeps the next line from reading past the end of the
        // map.
        auto it = checked.entries.find("IDS_TR_GAMENAME");
        ASSERT_TRUE(it != checked.entries.end()) << name << ".txt: no IDS_TR_GAMENAME";
        EXPECT_EQ(it->second, "Washday") << name << ".txt";
    }
    for (const auto& [k, v] : checked.entries) {
        // An empty text passes here; whether it is allowed was settled by the required keys above.
        const bool blankAtEdge = !v.empty() && (v.front() == ' ' || v.back() == ' ' || v.back() == '\t');
        EXPECT_FALSE(blankAtEdge) << name << ".txt: " << k << " starts or ends with a blank";
    }

    // Texts the game upper-cases go through the plain Unicode mapping, which knows no language:
    // a German sharp s stays lower case, and a Turkish dotted i would lose its dot (I, not İ).
    const auto& upper = game ? kUpperCasedKeys : kLumKeys;
    for (const auto& k : upper) {
        auto it = checked.entries.find(k);
        // Absence was already judged above, so here only texts that exist are looked at.
        if (it == checked.entries.end()) continue;
        // C3 9F is the sharp s in UTF-8.
        EXPECT_EQ(it->second.find("\xC3\x9F"), std::string::npos) << name << ".txt: " << k << " holds a sharp s";
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "_TR") == 0) {
            EXPECT_EQ(it->second.find('i'), std::string::npos)
                << name << ".txt: " << k << " holds a lower-case i; write it in upper case with dotted I";
        }
    }
}

// The file name becomes the last part of the test name, so a failing language can be picked with a
// test filter. The names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllLanguages, StringFile, ::testing::ValuesIn(allFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The English file is the reserve of every other language: it needs all 159 keys. Every other
// language needs at least the shown ones; where it holds more, the extra keys must be real keys.
TEST(StringFiles, TablesHaveTheirFullKeyLists) {
    EXPECT_EQ(kGameKeys.size(), 159u);
    // The set drops repeats, so an equal size proves that no key is declared twice. Adding or
    // removing a key means changing both numbers.
    EXPECT_EQ(std::set<std::string>(kGameKeys.begin(), kGameKeys.end()).size(), 159u);
    EXPECT_EQ(kShownKeys.size(), 22u);
    // A misspelt shown key would be demanded of each game table while checkDataFile rejects it as
    // unknown; this loop points to the list itself.
    for (const auto& k : kShownKeys)
        EXPECT_NE(std::find(kGameKeys.begin(), kGameKeys.end(), k), kGameKeys.end()) << k;
    // The cross-promotion keys are also names of the game's table, so a key renamed in one list
    // only is noticed here.
    for (const auto& k : kLumKeys)
        EXPECT_NE(std::find(kGameKeys.begin(), kGameKeys.end(), k), kGameKeys.end()) << k;
}

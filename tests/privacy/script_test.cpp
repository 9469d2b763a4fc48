// The popup script's text rules (scanners, names, command split, words) and its commands,
// conditions and typed global values, one script a row with the stored globals checked after it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "com/privacy/PopupScript.h"
#include "runtime/device/Settings.h"
#include "runtime/net/Net.h"
#include "runtime/store/Store.h"

namespace privacy::script {
// GoogleTest finds this function by argument-dependent lookup, so it must stand in the namespace
// of Pair. PrintToString puts quotes around the strings and escapes them, which makes a line break
// inside a name visible in a failure message.
void PrintTo(const Pair& p, std::ostream* os) { *os << "{" << ::testing::PrintToString(p.name) << ", " << ::testing::PrintToString(p.value) << "}"; }
}  // namespace privacy::script

namespace {

using privacy::script::Pair;
using popuptest::Popups;

// ---------------------------------------------------------------- scanners

TEST(PopupScanners, NamesComeFromTheLastColonRunBeforeTheOpening) {
    struct Row {
        std::string text;
        std::vector<Pair> pairs;
    };
    // A name is found by walking left from the opening apostrophe. In the fourth row the walk from
    // the second opening first ends the name at b's colon, runs on over b and the quoted 1, meets
    // the first colon, which moves the end, and is left with "a". In the third row the blank right
    // before the colon stops the walk with nothing collected.
    const std::vector<Row> rows = {
        {"name:'v'", {{"name", "v"}}},
        {"name: \t'v'", {{"name", "v"}}},
        {"name :'v'", {{"", "v"}}},                         // a blank before ":" empties the name
        {"a:'1'b:'2'", {{"a", "1"}, {"a", "2"}}},            // the scan runs over the first pair
        {"x:'1',\ny:'2'", {{"x", "1"}, {"\ny", "2"}}},       // a line break belongs to the name
        {"'no name'", {{"", "no name"}}},
        {"a:b:'v'", {{"a", "v"}}},                           // every ":" moves the end
        {"k:'it''s'", {{"k", "it"}, {"k", "s"}}},            // no escape: apostrophes pair up
        {"k:'open", {}},                                     // an apostrophe without a partner
        {"k:'{[;\"]}'", {{"k", "{[;\"]}"}}},
    };
    for (const auto& r : rows) EXPECT_EQ(privacy::script::quotedPairs(r.text), r.pairs) << r.text;
}

TEST(PopupScanners, BraceObjectsCountBracesAndIgnoreApostrophes) {
    using privacy::script::braceObjects;
    // The body of p is returned with its inner braces untouched; nested objects are left to a
    // further call on that body. An empty body still gives a pair.
    EXPECT_EQ(braceObjects(" p:{ a:{x:'1'}, b:{} } q:{}"),
              (std::vector<Pair>{{"p", " a:{x:'1'}, b:{} "}, {"q", ""}}));
    EXPECT_EQ(braceObjects("} a:{1} } b:{2"), (std::vector<Pair>{{"a", "1"}}));  // stray close, unclosed b
    // The brace inside the apostrophes closes t, so its body ends at text:' and the brace meant to
    // close it is a stray one, which is skipped before u is read.
    EXPECT_EQ(braceObjects(" t:{ text:'}' } u:{}"), (std::vector<Pair>{{"t", " text:'"}, {"u", ""}}));
}

TEST(PopupScanners, TheStreamingNameRuleAgreesWithTheLeftwardScan) {
    // The seed is fixed, so a failing text comes up again on the next run.
    std::mt19937 rng(7);
    // Two letters are enough for names; the other characters are the ones the name rule treats
    // specially or may trip over. So few of them make colons, blanks and apostrophes meet often in
    // at most 39 characters.
    const std::string alphabet = "ab:, \t\n'{";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i) text += alphabet[rng() % alphabet.size()];
        auto pairs = privacy::script::quotedPairs(text);
        // open holds the place of an apostrophe that still waits for its partner, and npos means
        // there is none.
        size_t k = 0, open = std::string::npos;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\'') continue;
            if (open == std::string::npos) {
                open = i;
            } else {
                ASSERT_LT(k, pairs.size()) << text;
                // quotedPairs works out names while it moves forward; nameBefore walks left from
                // the opening and serves as the reference. The assertion before it keeps pairs[k]
                // inside the vector.
                EXPECT_EQ(pairs[k++].name, privacy::script::nameBefore(text, open)) << text;
                open = std::string::npos;
            }
        }
        EXPECT_EQ(k, pairs.size()) << text;
    }
}

TEST(PopupScanners, TheGroupMarkCutsAnywhere) {
    // The cut is made at the first popup_group even though it lies inside a quoted value. The mark
    // itself stays at the head of the group part, and a text without it leaves that part empty.
    auto parts = privacy::script::split("a:'x popup_group y', popup_group:{}");
    EXPECT_EQ(parts.top, "a:'x ");
    EXPECT_EQ(parts.group, "popup_group y', popup_group:{}");
    EXPECT_TRUE(privacy::script::split("a:'1'").group.empty());
}

TEST(PopupScanners, CommandListsSplitAtSemicolonsAndBracketGroups) {
    using privacy::script::splitCommands;
    using V = std::vector<std::string_view>;
    // The results are views that own no text, so the text they were cut from has to outlive them;
    // the literals used here do.
    EXPECT_EQ(*splitCommands("a=1; b=2;"), (V{"a=1;", " b=2;"}));
    EXPECT_EQ(*splitCommands("a=1; b=2"), (V{"a=1;"}));              // text after the last ";"
    EXPECT_EQ(*splitCommands("goto=game"), V{});
    EXPECT_EQ(*splitCommands("if (x) [a=1; [b=2;];]; c=3;"), (V{"if (x) [a=1; [b=2;];];", " c=3;"}));
    EXPECT_EQ(*splitCommands("a=1;[b=2;];"), (V{"a=1;", "[b=2;", "];"}));  // the "[" after ";" is skipped
    // An unclosed group gives no list at all, which differs from the empty list for a text without
    // a semicolon. The caller can thus drop the whole text instead of running the part before the
    // fault.
    EXPECT_FALSE(splitCommands("a=1; [b=2;"));
}

TEST(PopupScanners, WordsStopAtBlanksTabsAndSemicolons) {
    using privacy::script::leftWord;
    using privacy::script::rightWord;
    // Index 8 is the "=". The blank beside it is passed over, and the word ends at the next one to
    // the left. rightWord starts just behind the operator in the same way, but a line break does
    // not stop it and becomes part of the word.
    EXPECT_EQ(leftWord("x int_a = 1", 8), "int_a");
    EXPECT_EQ(rightWord("int_a = 1;", 7), "1");
    EXPECT_EQ(rightWord("a=\nb c", 2), "\nb");
    EXPECT_EQ(leftWord("=1", 0), "");
}

// ---------------------------------------------------------------- commands and globals

struct Case {
    std::string script;
    // Maps a global's name to its type and value as text. "absent" means that no entry was stored,
    // "none" that the entry holds null.
    std::map<std::string, std::string> expect;
};

class Commands : public ::testing::TestWithParam<Case> {};

TEST_P(Commands, StoreTheGlobals) {
    Popups p;
    p.run(GetParam().script);
    for (const auto& [name, want] : GetParam().expect) EXPECT_EQ(p.global(name), want) << name;
}

// With a blank after the semicolon, [int_b=2;]; counts as a group and runs. Without it the bracket
// is not counted, the split gives [int_b=2; and int_b is not stored. In a condition a bare
// str_country is the literal text country, so it differs from EU, and g.str_country is needed to
// read the global; int_a is read either way. int_age without a value fails both >= 13 and < 13, so
// neither bracket runs.
INSTANTIATE_TEST_SUITE_P(
    OneScriptARow, Commands,
    ::testing::Values(
        Case{"int_a=1;", {{"int_a", "int:1"}}},
        Case{"int_a=1; int_b=2", {{"int_a", "int:1"}, {"int_b", "absent"}}},
        Case{"int_a=1; [int_b=2;];", {{"int_a", "int:1"}, {"int_b", "int:2"}}},
        Case{"int_a=1;[int_b=2;];", {{"int_a", "int:1"}, {"int_b", "absent"}}},
        Case{"[int_a=1; int_b=2;];", {{"int_a", "int:1"}, {"int_b", "absent"}}},
        Case{"[int_gift=1;];", {{"int_gift", "absent"}}},  // "if" inside "gift": a conditional without condition
        Case{"int_a=1; [int_b=2;", {{"int_a", "absent"}}},
        Case{"int_a=2.7; num_b=2.5; str_c=5; bol_d=1; foo_e=1; plain=1;",
             {{"int_a", "int:2"}, {"num_b", "num:2.5"}, {"str_c", "str:5"}, {"bol_d", "bol:true"},
              {"foo_e", "absent"}, {"plain", "absent"}}},
        Case{"int_a=1.9; int_b=str_abc; int_c=str_12; int_d=true;",
             {{"int_a", "int:1"}, {"int_b", "int:0"}, {"int_c", "int:12"}, {"int_d", "int:1"}}},
        Case{"int_a=0x1F; num_b=str_x; num_c=str_; str_d=1.0; str_e=.5;",
             {{"int_a", "int:31"}, {"num_b", "num:NaN"}, {"num_c", "num:0"}, {"str_d", "str:1"}, {"str_e", "str:0.5"}}},
        Case{"int_a=-1;", {{"int_a", "none"}}},
        Case{"int_a=1; int_a=null; str_b=str_null;", {{"int_a", "none"}, {"str_b", "none"}}},
        Case{"bol_a=str_false; bol_b=0; bol_c=str_; bol_d=false;",
             {{"bol_a", "bol:true"}, {"bol_b", "bol:false"}, {"bol_c", "bol:false"}, {"bol_d", "bol:false"}}},
        Case{"if (int_x != 0) [int_r=1;]; if (int_x == null) [int_s=1;];", {{"int_r", "int:1"}, {"int_s", "int:1"}}},
        Case{"if (int_age >= 13) [int_a=1;]; if (int_age < 13) [int_b=1;];", {{"int_a", "absent"}, {"int_b", "absent"}}},
        Case{"str_country=str_EU; if (str_country == str_EU) [int_a=1;]; if (g.str_country == str_EU) [int_b=1;];",
             {{"int_a", "absent"}, {"int_b", "int:1"}}},
        Case{"int_a=5; int_b=g.int_a; int_c=int_a; str_d=g.str_missing;",
             {{"int_b", "int:5"}, {"int_c", "int:5"}, {"str_d", "none"}}},
        Case{"num_a=1.0; if (num_a == 1) [int_eq=1;]; if (num_a <= 1) [int_le=1;]; if (num_a > 0.5) [int_gt=1;];",
             {{"int_eq", "int:1"}, {"int_le", "int:1"}, {"int_gt", "int:1"}}},
        Case{"if (str_abc < 1) [int_a=1;]; if (bol_t >= 0) [int_b=1;]; bol_t=true; if (bol_t > 0) [int_c=1;];",
             {{"int_a", "absent"}, {"int_b", "absent"}, {"int_c", "int:1"}}},
        Case{"int_a=1; if (int_a <= 2 == x) [int_b=1;];", {{"int_b", "absent"}}},  // "==" found first
        Case{"if int_a [int_b=1;];", {{"int_b", "absent"}}},                        // no condition, no run
        Case{"int_a = 1 ;", {{"int_a", "int:1"}}},
        Case{"int_a=1;\r\nint_b=2;", {{"int_a", "int:1"}, {"\r\nint_b", "absent"}}}));

TEST(PopupCommands, StaticCommandsTakeTheirWordAsWritten) {
    Popups p;
    // btnMainConsent sets the button's scale and also stores the number as int_btn_consent. tr
    // just logs its word and the value, so the report below holds a single pair.
    p.run("btnMainConsent=0.75; tr=int_none;");
    EXPECT_EQ(p.ctrl->btnMainConsent->scaleX(), 0.75);
    EXPECT_EQ(p.global("int_btn_consent"), "int:0");  // stored unconverted, read as an integer
    EXPECT_EQ(p.ctrl->values().reportQuery(), "int_btn_consent=0.75");
    EXPECT_TRUE(rt::log::contains("[CtrlEU] \tint_none = null"));
    p.run("btnMainConsent=1;");
    EXPECT_EQ(p.global("int_btn_consent"), "int:1");
}

TEST(PopupCommands, AFaultEndsTheCommandTextHandedIn) {
    Popups p;
    // Commands that ran before the fault keep their effect: int_a stays at 1, and int_c is not
    // reached.
    p.run("int_a=1; int_b=this.nothing; int_c=1;");
    EXPECT_EQ(p.global("int_a"), "int:1");
    EXPECT_EQ(p.global("int_c"), "absent");
    EXPECT_TRUE(rt::log::contains("no property 'nothing'"));
}

// ---------------------------------------------------------------- the consent report

TEST(PopupReport, PairsEveryValueButTheMenuFlagEncoded) {
    // set converts by the name's prefix, setRaw stores the value as it is. The report lists the
    // pairs in the order in which they were set.
    privacy::GlobalValues t;
    t.set("int_callback", 1);
    t.set("int_agree", 1);
    t.set("int_from_menu", 1);
    t.set("int_age", rt::Value());
    // The value contains both separators of a query, so unencoded it would break up into further
    // pairs.
    t.set("str_keys", "a&b=c d");
    // Any non-empty text makes a bol_ value true, the word false included.
    t.set("bol_ok", "false");
    t.setRaw("int_btn_consent", 0.5);
    EXPECT_EQ(t.reportQuery(), "int_callback=1&int_agree=1&int_age=null&str_keys=a%26b%3Dc%20d&bol_ok=true&int_btn_consent=0.5");
    EXPECT_EQ(privacy::GlobalValues().reportQuery(), "");
}

TEST(PopupReport, ACompletedReportClearsTheCallbackAndSaves) {
    Popups p;
    std::vector<std::string> urls;
    int status = 500;
    rt::net::setTransport([&](const rt::net::Request& r, std::function<void(rt::net::Response)> done) {
        urls.push_back(r.url);
        rt::net::Response res;
        res.status = status;
        done(res);
    });
    p.run("int_callback=0; int_agree=1;");
    p.ctrl->makeCallbackToServer();
    p.h->tick(2);
    EXPECT_TRUE(urls.empty());  // not due
    // int_callback decides whether a report is due. int_from_menu is set as well to show that it
    // stays out of the address sent.
    p.run("int_callback=1; int_from_menu=1;");
    p.ctrl->makeCallbackToServer();
    p.h->tick(2);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], rt::settings().makerServer + "consent.php?int_callback=1&int_agree=1");
    EXPECT_EQ(p.global("int_callback"), "int:1");  // a failed report stays due
    status = 200;
    p.ctrl->makeCallbackToServer();
    p.h->tick(2);
    EXPECT_EQ(p.global("int_callback"), "int:0");
    // This test runs neither save nor goto=game, so an entry in the store can only come from the
    // completed report. It must already hold the cleared flag, or the next start would send the
    // report again.
    auto stored = rt::store::Store::open("lumEU").get("level");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->json().at("int_callback"), 0);
    // The transport refers to local variables of this test, so it is taken out before they go out
    // of scope.
    rt::net::setTransport({});
}

}  // namespace

// The HTML subset of text fields, and UTF-8 / UTF-16 index conversion.
#include <gtest/gtest.h>

#include "runtime/display/TextField.h"
#include "runtime/text/Html.h"
#include "runtime/text/Utf.h"

namespace {

using rt::TextFormat;
using rt::text::parseHtml;

TEST(Html, PlainTextOfMarkup) {
    // A paragraph is parted from its neighbours by one line break, with none added at the start or
    // end of the text. Unknown entities and an entity without its semicolon stay as typed. In
    // "<b<i>x" the first "<" opens no tag, so "<b" is kept, the inner tag is dropped and the
    // result is "<bx".
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"Wash<br>day", "Wash\nday"},
        {"Wash<BR/>day<br />!", "Wash\nday\n!"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"zero<p align=\"center\">one</p>two", "zero\none\ntwo"},
        {"&amp; &lt;b&gt; &quot;x&quot; &apos;y&apos;", "& <b> \"x\" 'y'"},
        {"a&nbsp;b", "a\xC2\xA0" "b"},
        {"&#65;&#x42;&#x1F600;", "AB\xF0\x9F\x98\x80"},
        {"&unknown; & &amp", "&unknown; & &amp"},
        {"<span class=x>kept</span> <img src='a.png'>text<!-- note -->", "kept text"},
        // Malformed markup stays text and never crashes.
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<b>open", "open"},
        {"<font color=\"#FF0000>never closed", "<font color=\"#FF0000>never closed"},
        {"</b>stray close</i>", "stray close"},
        {"<b<i>x", "<bx"},
        {"<", "<"},
        {"<!-- no end", "<!-- no end"},
        {"", ""},
        {"  spaced\n  out  ", "  spaced\n  out  "},
    };
    for (auto& c : cases) EXPECT_EQ(parseHtml(c.html).text, c.text) << c.html;
}

TEST(Html, FormatsOfTags) {
    TextFormat base;
    // The base for relative sizes: "+4" gives 24, and "-10" nested inside it gives 14.
    base.size = 20;
    auto r = parseHtml(
        "A<font color=\"#FF8000\" size=\"30\" face=\"Noto Serif\">B<b>C</b></font>"
        "<i>D</i><u>E</u><a href=\"https://example.invalid/?a=1&amp;b=2\">F</a>"
        "<font size=\"+4\">G<font size=\"-10\">H</font></font><font color=\"#abc\">I</font>",
        base);
    // Each letter stands for one combination of tags, so its index picks the case below. A wrong
    // text would make those indices meaningless, hence the assert.
    ASSERT_EQ(r.text, "ABCDEFGHI");
    // Collects the format of one character by merging the runs that cover it, in their stored
    // order. Runs are half-open: begin belongs to them, end does not.
    auto at = [&](int i) {
        TextFormat f;
        for (auto& run : r.runs)
            if (run.begin <= i && i < run.end) f.merge(run.format);
        return f;
    };
    EXPECT_EQ(at(0), TextFormat{}) << "untagged text has no run";
    EXPECT_EQ(at(1).color, 0xFF8000u);
    EXPECT_EQ(at(1).size, 30);
    EXPECT_EQ(at(1).font, "Noto Serif");
    EXPECT_FALSE(at(1).bold);
    EXPECT_EQ(at(2).bold, true);
    EXPECT_EQ(at(2).color, 0xFF8000u) << "nested tags inherit";
    EXPECT_EQ(at(3).italic, true);
    EXPECT_EQ(at(4).underline, true);
    // Entities are decoded inside attribute values too, so &amp; becomes a plain & in the address.
    EXPECT_EQ(at(5).url, "https://example.invalid/?a=1&b=2");
    EXPECT_EQ(at(6).size, 24) << "relative to the base size";
    EXPECT_EQ(at(7).size, 14) << "relative to the enclosing size";
    // The short form doubles each digit: #abc is read as #AABBCC.
    EXPECT_EQ(at(8).color, 0xAABBCCu);
}

TEST(Html, BadAttributeValuesAreIgnored) {
    // Some of these nearly pass: "#12345G" has the right length but one digit that is not
    // hexadecimal, and "1e9" would be a number to a general parser.
    for (const char* html : {"<font color=\"red\">x</font>", "<font color=\"#12345G\">x</font>",
                             "<font size=\"huge\">x</font>", "<font size=\"-100\">x</font>",
                             "<font size=\"1e9\">x</font>", "<font face=\"\">x</font>"}) {
        auto r = parseHtml(html);
        EXPECT_EQ(r.text, "x") << html;
        // A tag whose attribute is ignored leaves no run behind, not even one with an empty
        // format.
        EXPECT_TRUE(r.runs.empty()) << html;
    }
}

TEST(Html, TextFieldHtmlAndPlainText) {
    rt::TextField f;
    f.setHtmlText("<font color=\"#00FF00\">Wash</font>&amp;<b>day</b>");
    EXPECT_EQ(f.text(), "Wash&day");
    // The entity counts as the one character it stands for: "Wash" is 0 to 3, "&" is 4 and "day"
    // is 5 to 7.
    EXPECT_EQ(f.length(), 8);
    EXPECT_EQ(f.getTextFormat(0, 4).color, 0x00FF00u);
    EXPECT_EQ(f.getTextFormat(5, 8).bold, true);
    EXPECT_FALSE(f.getTextFormat(4).bold);

    f.setText("a < b & \"c\"");
    // setText takes markup characters literally, so htmlText has to escape them on the way out.
    EXPECT_EQ(f.htmlText(), "a &lt; b &amp; &quot;c&quot;");
    // The runs left by the earlier setHtmlText must be gone after setText.
    EXPECT_TRUE(f.runs().empty());

    // Markup made from formatted ranges reads back as the same text and formats.
    f.setText("Wash & dry");
    TextFormat red;
    red.color = 0xFF0000;
    red.bold = true;
    // The range 7 to 10 is "dry". The "&" before it is written as a five-character entity, so the
    // range returns to the same place only if that is read back as one character.
    f.setTextFormat(red, 7, 10);
    rt::TextField back;
    back.setHtmlText(f.htmlText());
    EXPECT_EQ(back.text(), "Wash & dry");
    EXPECT_EQ(back.getTextFormat(7, 10).color, 0xFF0000u);
    EXPECT_EQ(back.getTextFormat(7, 10).bold, true);
    EXPECT_FALSE(back.getTextFormat(0, 7).color);
}

TEST(Html, ColourAndSizeReachTheLayout) {
    auto plain = std::make_shared<rt::TextField>();
    plain->setText("Washday");
    auto big = std::make_shared<rt::TextField>();
    big->setHtmlText("Wash<font size=\"36\">day</font>");
    // Both fields hold the same word and differ only in the size of "day". Index 5 lies inside
    // that part and must be taller; index 1 lies in "Wash" and must keep its width.
    EXPECT_GT(big->textWidth(), plain->textWidth());
    EXPECT_GT(big->getCharBoundaries(5)->height, plain->getCharBoundaries(5)->height);
    EXPECT_DOUBLE_EQ(big->getCharBoundaries(1)->width, plain->getCharBoundaries(1)->width);
}

TEST(Html, HostileMarkupKeepsRunsInsideTheText) {
    // A fixed, seeded mix of tags, broken tags, entities, bad UTF-8 and half surrogate pairs.
    const char* pieces[] = {"<b>", "</b>", "<font size=\"", "\" color='#fff'>", "</font>", "&amp;", "&#x", "&#",
                            ";", "<p align=center>", "</p>", "<br/>", "<", ">", "a", "\xF0\x9F\x98", "\x80", "\xC3\xA9",
                            "<!--", "-->", "<a href=x>", "</a>", "=", "\"", " ", "&#xD800;", "&#1114112;"};
    // The fixed seed produces the same 1500 strings on each run, so a failure can be repeated.
    uint32_t seed = 99;
    // Unsigned arithmetic wraps modulo 2^32, which is well defined and part of the generator.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int n = 0; n < 1500; ++n) {
        std::string html;
        // Joins 0 to 19 pieces. The low bits of such a generator repeat after short cycles, so the
        // piece is chosen from the bits above the lowest eight.
        for (uint32_t i = 0, len = next() % 20; i < len; ++i) html += pieces[(next() >> 8) % std::size(pieces)];
        auto r = parseHtml(html);
        // Runs are counted in UTF-16 units, so they are compared with that length and not with the
        // number of bytes.
        int len = rt::text::utf16Length(r.text);
        for (auto& run : r.runs) {
            ASSERT_LE(0, run.begin) << html;
            // Strictly less: an empty run is not allowed.
            ASSERT_LT(run.begin, run.end) << html;
            ASSERT_LE(run.end, len) << html;
        }
        // The same markup then goes through a real field. The results of the calls below are
        // dropped; it is enough that they return, including the box lookup for the last unit or
        // for index 0 of an empty text.
        rt::TextField f;
        f.setBox(200, 50);
        f.setHtmlText(html);
        (void)f.numLines();
        (void)f.getCharBoundaries(len > 0 ? len - 1 : 0);
        (void)f.htmlText();
    }
}

TEST(Html, WorkGrowsInStepWithTheInput) {
    // Markup left open over and over: each case is the piece repeated n and 2n times. Doubling the
    // input must no more than about double the parser's steps.
    struct Case {
        const char* what;
        const char* piece;
    } cases[] = {
        {"unclosed comments", "<!--"},
        {"unclosed comment with text", "<!-- x -"},
        {"unclosed declarations", "<!"},
        {"unclosed processing instructions", "<?x"},
        {"unclosed tags", "<a"},
        {"tags with attributes and no end", "<font color=x size=2 "},
        {"unclosed double quotes", "<a x=\""},
        {"unclosed single quotes", "<a x='"},
        {"quotes of both kinds", "<a x='<a y=\"z "},
        {"open elements and stray closing tags", "<b></i>"},
        {"ampersands without a semicolon", "&amp &#12"},
    };
    constexpr int kN = 2000;
    for (const auto& c : cases) {
        std::string once, twice;
        for (int k = 0; k < kN; ++k) once += c.piece;
        twice = once + once;
        size_t workN = 0, work2N = 0;
        auto r = parseHtml(once, {}, &workN);
        parseHtml(twice, {}, &work2N);
        // Guards the comparison below: a counter stuck at 0 would satisfy any ratio.
        EXPECT_GE(workN, once.size()) << c.what << ": every character is looked at";
        // Linear work gives a ratio of 2 and quadratic work one near 4, so 2.2 leaves a tenth for
        // fixed costs and still tells them apart.
        EXPECT_LE(static_cast<double>(work2N), 2.2 * static_cast<double>(workN))
            << c.what << ": " << workN << " steps at n, " << work2N << " at 2n";
        // Comments and declarations that never close must come out unchanged. For the other pieces
        // only the amount of work is checked.
        if (std::string_view(c.piece).substr(0, 2) == "<!") {
            EXPECT_EQ(r.text, once) << c.what << " stays text";
        }
    }
}

TEST(Utf16, IndexConversions) {
    // "a", "é" (2 bytes), "日" (3 bytes), "😀" (4 bytes, a surrogate pair), "b"
    const std::string s = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80" "b";
    EXPECT_EQ(rt::text::utf16Length(s), 6);
    // Unit 4 is the second half of the surrogate pair and goes back to byte 6, where the emoji
    // starts. Positions outside the text are clamped, so -5 gives 0 and 99 gives 11, the length in
    // bytes.
    struct Case {
        int unit;
        size_t byte;
    } toByte[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 6}, {5, 10}, {6, 11}, {99, 11}};
    for (auto& c : toByte) EXPECT_EQ(rt::text::utf16ToByte(s, c.unit), c.byte) << c.unit;
    // A byte inside a character maps to the unit where that character starts: byte 2 lies within
    // the é and gives 1, byte 8 lies within the emoji and gives 3.
    struct Back {
        size_t byte;
        int unit;
    } toUnit[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 3}, {8, 3}, {10, 5}, {11, 6}, {50, 6}};
    for (auto& c : toUnit) EXPECT_EQ(rt::text::byteToUtf16(s, c.byte), c.unit) << c.byte;
}

TEST(Utf16, SanitizeReplacesEveryKindOfBadSequence) {
    // fault is the offset of the first bad byte, or npos for clean input. A zero byte counts as
    // bad even though it is valid UTF-8.
    struct Case {
        std::string in;
        size_t fault;
    } cases[] = {
        {"clean \xE6\x97\xA5", std::string::npos},
        {std::string("a\0b", 3), 1},
        {"\xC0\xAF", 0},              // overlong
        {"x\xED\xA0\x80", 1},         // encoded surrogate
        {"\xF4\x90\x80\x80", 0},      // past U+10FFFF
        {"ok\x80", 2},                // stray continuation byte
        {"\xF0\x9F\x98", 0},          // truncated
    };
    for (auto& c : cases) {
        // Starts as 0 and not npos, so the clean case passes only if the function writes the
        // result itself.
        size_t fault = 0;
        std::string out = rt::text::sanitizeUtf8(c.in, &fault);
        EXPECT_EQ(fault, c.fault) << c.in;
        EXPECT_EQ(rt::text::sanitizeUtf8(out, &fault), out) << "output is clean";
        EXPECT_EQ(fault, std::string::npos);
        // Each bad byte becomes one U+FFFD, which is a single unit: the truncated three-byte
        // sequence gives three. Indices therefore mean the same before and after the repair.
        EXPECT_EQ(rt::text::utf16Length(out), rt::text::utf16Length(c.in)) << "one unit per bad byte";
    }
}

}  // namespace

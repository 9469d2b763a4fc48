// Layout and measurement of text fields through pango with the fixed Noto family list.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/display/TextField.h"
#include "runtime/text/Layout.h"

namespace {

using rt::TextField;
using rt::TextFormat;

// Builds a field with a 600 by 200 box, roomy enough for the short samples to fit on one line.
// Tests that need another box or format change it afterwards, and an empty language leaves the
// default font choice.
std::shared_ptr<TextField> field(const std::string& text, double size = 20, const std::string& lang = "") {
    auto f = std::make_shared<TextField>();
    f->setBox(600, 200);
    f->language = lang;
    TextFormat fmt;
    fmt.size = size;
    f->setDefaultTextFormat(fmt);
    f->setText(text);
    return f;
}

// One writing system: a sample text, the language tag given to the field, and the direction its
// characters are expected to run.
struct Script {
    const char* name;
    const char* text;
    const char* language;
    bool rtl;
};

// Holds no state; it only gives the test below access to its Script parameter.
class Scripts : public ::testing::TestWithParam<Script> {};

TEST_P(Scripts, ShapesWithoutMissingGlyphs) {
    const Script& s = GetParam();
    auto f = field(s.text, 20, s.language);
    EXPECT_TRUE(f->allGlyphsFound()) << s.name;
    EXPECT_EQ(f->numLines(), 1);
    // The limits are wide on purpose. They catch collapsed or wildly wrong measurements without
    // tying the test to exact font metrics.
    EXPECT_GT(f->textWidth(), 20);
    EXPECT_LT(f->textWidth(), 400);
    EXPECT_GT(f->textHeight(), 15);
    EXPECT_LT(f->textHeight(), 60);

    auto first = f->getCharBoundaries(0);
    auto last = f->getCharBoundaries(f->length() - 1);
    // The boxes are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(first && last) << s.name;
    EXPECT_GT(first->width, 0);
    // Boxes sit inside the laid-out text, which starts at the gutter.
    EXPECT_GE(first->x, rt::text::kGutter - 0.01);
    // In right-to-left text the first character is the rightmost, so the larger right edge of the
    // two is tested. The 0.01 absorbs rounding.
    EXPECT_LE(std::max(first->right(), last->right()), rt::text::kGutter + f->textWidth() + 0.01);
    // Indices follow reading order, so index 0 lies to the right of the last character in Arabic
    // and Hebrew.
    if (s.rtl)
        EXPECT_GT(first->x, last->x) << s.name << ": right to left";
    else
        EXPECT_LT(first->x, last->x) << s.name;
}

// The last argument turns each script's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Languages, Scripts,
                         ::testing::Values(Script{"Latin", "Washday", "", false},
                                           Script{"Cyrillic", "Стирка", "ru", false},
                                           Script{"Arabic", "يوم الغسيل", "ar", true},
                                           Script{"Hebrew", "יום כביסה", "he", true},
                                           Script{"Thai", "วันซักผ้า", "th", false},
                                           Script{"Devanagari", "धुलाई का दिन", "hi", false},
                                           Script{"Chinese", "洗衣日", "zh-CN", false},
                                           Script{"Japanese", "せんたくの日", "ja", false},
                                           Script{"Korean", "빨래하는 날", "ko", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taiwan and Hong Kong tags select the traditional face, while a tag that names no CJK language
// falls back to the simplified one.
TEST(TextFamilies, CjkVariantFollowsLanguageTag) {
    struct Case {
        const char* lang;
        const char* firstCjk;
    } cases[] = {{"zh", "SC"}, {"zh-CN", "SC"}, {"zh-TW", "TC"}, {"zh-HK", "TC"},
                 {"ja", "JP"}, {"ko-KR", "KR"}, {"", "SC"},      {"en", "SC"}};
    for (auto& c : cases) {
        std::string list = rt::text::familyList(c.lang);
        // rfind with position 0 can match only at the start, so this checks that the list begins
        // with Noto Sans.
        EXPECT_EQ(list.rfind("Noto Sans,", 0), 0u) << c.lang;
        EXPECT_NE(list.find(std::string("Noto Sans Devanagari UI,Noto Sans Hebrew,Noto Sans CJK ") + c.firstCjk),
                  std::string::npos)
            << c.lang << ": " << list;
    }
}

TEST(TextFamilies, OnlyTheListedFacesAreUsed) {
    // Other installed fonts (here the musical symbols of a music face) are never borrowed, so a text
    // measures the same wherever the listed faces are installed.
    EXPECT_FALSE(field("\xF0\x9D\x84\x9E")->allGlyphsFound());  // U+1D11E, a G clef
    EXPECT_TRUE(field("Washday \xE2\x80\x94 \xC2\xA9")->allGlyphsFound());
}

TEST(TextMeasure, WidthGrowsWithSizeAndBold) {
    double w12 = field("Washday", 12)->textWidth();
    double w24 = field("Washday", 24)->textWidth();
    EXPECT_NEAR(w24, 2 * w12, 0.05 * w12);  // unhinted: scales with the size

    auto bold = field("Washday", 24);
    TextFormat b;
    // The size is given again so that the two fields differ only in weight.
    b.size = 24;
    b.bold = true;
    bold->setDefaultTextFormat(b);
    EXPECT_GT(bold->textWidth(), w24);
}

TEST(TextMeasure, EmptyTextMeasuresNothing) {
    auto f = field("");
    EXPECT_EQ(f->textWidth(), 0);
    // Without text there is not even the height of one empty line. Lookups answer with no box and
    // with -1.
    EXPECT_EQ(f->textHeight(), 0);
    EXPECT_EQ(f->length(), 0);
    EXPECT_FALSE(f->getCharBoundaries(0));
    EXPECT_EQ(f->getCharIndexAtPoint(5, 5), -1);
}

TEST(TextWrap, WordWrapInNarrowBoxOnlyWhenMultiline) {
    const std::string text = "Wash the socks and hang them on the line to dry";
    auto f = field(text);
    f->setBox(120, 300);
    f->wordWrap = true;
    // wordWrap is already on here and the text is wider than the box, so it is the missing
    // multiline switch that keeps it on one line.
    EXPECT_EQ(f->numLines(), 1) << "a single-line field never wraps";
    f->multiline = true;  // public switches rebuild the layout on the next question
    int lines = f->numLines();
    EXPECT_GE(lines, 3);
    // The gutter takes 2 on each side, which leaves 116 of the 120 for text.
    EXPECT_LE(f->textWidth(), 120 - 4 + 0.01);
    // At three lines or more the height must exceed two and a half single lines, which leaves room
    // for differences in spacing.
    EXPECT_GT(f->textHeight(), field(text)->textHeight() * 2.5);
    // Later lines sit lower.
    auto a = f->getCharBoundaries(0), z = f->getCharBoundaries(f->length() - 1);
    ASSERT_TRUE(a && z);
    // The last character has to start no higher than the bottom of the first one, which places it
    // on a later line.
    EXPECT_GT(z->y, a->bottom() - 0.01);
}

TEST(TextWrap, LineBreaksCountEvenInSingleLineFields) {
    // A lone \n, a lone \r and the pair \r\n each count as one break. If the pair counted twice,
    // the last text would have four lines.
    for (const char* text : {"one\ntwo\nthree", "one\rtwo\rthree", "one\r\ntwo\nthree"}) {
        auto f = field(text);
        EXPECT_EQ(f->numLines(), 3) << text;
        EXPECT_FALSE(f->getCharBoundaries(3)) << "line break has no box";
        auto t = f->getCharBoundaries(f->length() - 1);
        ASSERT_TRUE(t);
        // Two lines of size 20 text lie above the last one, so its top must be well below the
        // first line.
        EXPECT_GT(t->y, 30);
    }
}

TEST(TextAlign, AlignmentPlacesTextInsideBox) {
    // left and right name sides of the box and do not swap for right-to-left text: Arabic set to
    // "left" still touches the left edge.
    struct Case {
        const char* align;
        const char* text;
        double expectLeft;  // fraction of the free space left of the text
    } cases[] = {{"left", "Washday", 0},       {"center", "Washday", 0.5},    {"right", "Washday", 1},
                 {"left", "يوم الغسيل", 0},    {"right", "يوم الغسيل", 1},    {"center", "洗衣日", 0.5}};
    for (auto& c : cases) {
        auto f = field(c.text);
        f->setBox(400, 50);
        TextFormat fmt;
        fmt.size = 20;
        fmt.align = c.align;
        f->setDefaultTextFormat(fmt);
        // Takes the smallest x over the whole text, because in Arabic the leftmost character is
        // not the first. Characters without a box are skipped.
        double left = 1e9;
        for (int i = 0; i < f->length(); ++i)
            if (auto b = f->getCharBoundaries(i)) left = std::min(left, b->x);
        // The free width is the box less both gutters and the text. A text 100 wide leaves 296, so
        // centring puts its left edge at 2 + 148 = 150.
        double free = 400 - 4 - f->textWidth();
        EXPECT_NEAR(left, 2 + c.expectLeft * free, 1.0) << c.align << " " << c.text;
    }
}

TEST(TextFormatRange, RangeFormatChangesOnlyThatRange) {
    auto f = field("aaaa bbbb cccc");
    // Copied before the format changes, so the box of this "c" can be compared with its new place
    // later.
    auto before = *f->getCharBoundaries(12);
    double w = f->textWidth();
    TextFormat big;
    big.size = 40;
    big.color = 0xFF0000;
    // The range 5 to 9 is exactly "bbbb"; the space at 9 stays outside it.
    f->setTextFormat(big, 5, 9);
    EXPECT_GT(f->textWidth(), w);
    EXPECT_EQ(f->getTextFormat(5, 9).size, 40);
    EXPECT_EQ(f->getTextFormat(6).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(0, 5).size, 20);
    EXPECT_EQ(f->getTextFormat(9, 14).size, 20);
    // Mixed ranges leave the differing field unset, the shared ones set.
    auto mixed = f->getTextFormat(0, 14);
    EXPECT_FALSE(mixed.size);
    EXPECT_FALSE(mixed.color);
    // Unchanged characters before the range keep their boxes; those after move right only.
    auto plain0 = *field("aaaa bbbb cccc")->getCharBoundaries(0), now0 = *f->getCharBoundaries(0);
    EXPECT_DOUBLE_EQ(now0.x, plain0.x);
    EXPECT_DOUBLE_EQ(now0.width, plain0.width);
    auto after = *f->getCharBoundaries(12);
    EXPECT_GT(after.x, before.x);
    EXPECT_NEAR(after.width, before.width, 0.01);

    // A later format wins over an earlier one where they overlap, even one that starts earlier.
    TextFormat small;
    small.size = 10;
    // Formats merge field by field. This one sets only the size, so index 6 takes size 10 and
    // keeps the red given to it earlier.
    f->setTextFormat(small, 0, 14);
    EXPECT_EQ(f->getTextFormat(6).size, 10);
    EXPECT_EQ(f->getTextFormat(6).color, 0xFF0000u);
    EXPECT_LT(f->textWidth(), w);
    // setText drops range formats.
    f->setText("aaaa bbbb cccc");
    EXPECT_EQ(f->getTextFormat(6).size, 20);
    // Must equal the first width exactly, since the same text in the default format is laid out
    // again.
    EXPECT_DOUBLE_EQ(f->textWidth(), w);
}

TEST(TextFormatRange, OutOfRangeAndEmptyRangesAreHarmless) {
    auto f = field("abc");
    TextFormat big;
    big.size = 40;
    // An empty range, one entirely past the end and a reversed one must each be dropped without
    // leaving a run.
    f->setTextFormat(big, 2, 2);
    f->setTextFormat(big, 10, 20);
    f->setTextFormat(big, 3, 1);
    EXPECT_TRUE(f->runs().empty());
    // The end is cut back to the text's length, so 1 to 1000 is stored as 1 to 3.
    f->setTextFormat(big, 1, 1000);
    ASSERT_EQ(f->runs().size(), 1u);
    EXPECT_EQ(f->runs()[0].begin, 1);
    EXPECT_EQ(f->runs()[0].end, 3);
    EXPECT_EQ(f->getTextFormat(500).size, 40);  // clamped to the last character
}

TEST(TextFormatRange, BadNumbersInFormatsStillLayOut) {
    auto f = field("Washday");
    TextFormat bad;
    // NaN compares false with any number, so a simple test for a too small or too large size would
    // let it through to the layout.
    bad.size = std::numeric_limits<double>::quiet_NaN();
    bad.leading = std::numeric_limits<double>::infinity();
    bad.letterSpacing = -std::numeric_limits<double>::infinity();
    bad.align = "sideways";
    f->setDefaultTextFormat(bad);
    EXPECT_EQ(f->numLines(), 1);
    // Also rules out a NaN width, because NaN >= 0 is false.
    EXPECT_GE(f->textWidth(), 0);
}

TEST(TextIndex, Utf16IndicesAroundCharactersOutsideTheBmp) {
    // "a😀b𝄞c": the emoji and the clef are surrogate pairs.
    auto f = field("a\xF0\x9F\x98\x80" "b\xF0\x9D\x84\x9E" "c");
    // One unit each for a, b and c and two for each pair: a is 0, the emoji 1 and 2, b 3, the clef
    // 4 and 5, c 6.
    EXPECT_EQ(f->length(), 7);
    auto a = f->getCharBoundaries(0), e1 = f->getCharBoundaries(1), e2 = f->getCharBoundaries(2),
         b = f->getCharBoundaries(3), c = f->getCharBoundaries(6);
    ASSERT_TRUE(a && e1 && e2 && b && c);
    EXPECT_EQ(*e1, *e2) << "both units of a pair name the same character";
    EXPECT_GT(b->x, e1->x);
    EXPECT_GT(c->x, b->x);
    // A hit on the emoji answers with the first unit of its pair, 1, never with the half at 2.
    EXPECT_EQ(f->getCharIndexAtPoint(e1->x + e1->width / 2, e1->y + e1->height / 2), 1);
    EXPECT_EQ(f->getCharIndexAtPoint(b->x + b->width / 2, b->y + b->height / 2), 3);
    EXPECT_EQ(f->getCharIndexAtPoint(c->x + c->width / 2, c->y + c->height / 2), 6);

    TextFormat big;
    big.size = 40;
    f->setTextFormat(big, 3, 4);  // just "b"
    EXPECT_EQ(f->getTextFormat(3).size, 40);
    // Units 2 and 4 are halves of the pairs on either side of "b", so the range must not spill
    // into them.
    EXPECT_EQ(f->getTextFormat(2).size, 20);
    EXPECT_EQ(f->getTextFormat(4).size, 20);
}

TEST(TextIndex, CharBoundariesNoneOutsideTheText) {
    auto f = field("Washday");
    // 7 is the text's length, one past the last character, and has no box either.
    for (int i : {-1, 7, 8, 1000}) EXPECT_FALSE(f->getCharBoundaries(i)) << i;
    auto w = f->getCharBoundaries(0);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->y, rt::text::kGutter, 0.01) << "text starts at the top of the box";
    EXPECT_EQ(f->getCharIndexAtPoint(w->x + 1, w->y + 1), 0);
    // This point and the next lie inside the 600 by 200 box but beside or below the text; the last
    // lies left of the box. None of them may snap to the nearest character.
    EXPECT_EQ(f->getCharIndexAtPoint(500, 5), -1);
    EXPECT_EQ(f->getCharIndexAtPoint(5, 150), -1);
    EXPECT_EQ(f->getCharIndexAtPoint(-3, 5), -1);
}

TEST(TextIndex, GraphemeClustersShareOneBox) {
    // "e" + combining acute, then "x": the accent belongs to the first grapheme.
    auto f = field("e\xCC\x81x");
    auto e = f->getCharBoundaries(0), accent = f->getCharBoundaries(1), x = f->getCharBoundaries(2);
    ASSERT_TRUE(e && accent && x);
    // Both units of the cluster report the same box, so a caller cannot tell the accent's position
    // from the letter's.
    EXPECT_EQ(*e, *accent);
    EXPECT_GE(x->x, e->right() - 0.01);
    // A point on the cluster gives its first unit, 0, and not the accent's 1.
    EXPECT_EQ(f->getCharIndexAtPoint(e->x + e->width / 2, e->y + 3), 0);
}

TEST(TextInput, InvalidUtf8IsRepairedAndReported) {
    // The log is shared, so it is emptied first and the message found below must come from this
    // setText.
    rt::log::clear();
    auto f = std::make_shared<TextField>();
    f->setName("label");
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of \xFF.
    f->setText(std::string("ab\xFF" "c\xE2\x82", 6));
    // Each bad byte becomes one U+FFFD (the truncated sequence is two).
    EXPECT_EQ(f->text(), "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD");
    // Six bytes in and six units out: a, b and c plus three replacement characters of one unit
    // each.
    EXPECT_EQ(f->length(), 6);
    // The message names the field and the offset of the first bad byte only, which is the 0xFF
    // after "ab".
    EXPECT_TRUE(rt::log::contains("invalid UTF-8 in text of field \"label\" at byte 2"));
    EXPECT_TRUE(f->getCharBoundaries(5));
}

TEST(TextInput, PointerSwitchesLeaveTheBoxTest) {
    auto f = field("Washday");
    f->setBox(100, 40);
    f->selectable = false;
    f->setMouseEnabled(false);
    // Hits are judged by the field's box of 100 by 40. Neither switch above may change that test
    // or the bounds; a point at x 101 is just outside.
    EXPECT_TRUE(f->ownContentContains({50, 20}));
    EXPECT_FALSE(f->ownContentContains({101, 20}));
    EXPECT_EQ(f->contentBounds(), (rt::Rect{0, 0, 100, 40}));
}

}  // namespace

// Setting and fitting texts: start sizes, shrinking to the box and the line limit, the language
// size offsets, case rules, re-centring and the redraw lists.
#include <gtest/gtest.h>

#include <cmath>

#include "LocTestSupport.h"

using localization::LocalizationGAMETITLE;
using loctest::field;
using loctest::LocRun;
using loctest::sizeOf;

TEST(TextFitting, StartSizesAndBold) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto& st = run.h.stage();
    auto a = field(st, 0, 0, 400, 80), b = field(st, 0, 100, 400, 80), c = field(st, 0, 200, 400, 80);
    loc.locText(a, loc.IDS_TR_PLAY);
    loc.writeInArea(b, "Play");
    loc.writeInArea(c, "Play", 1, 12);
    EXPECT_EQ(sizeOf(*a), 21);  // one point above the field's size
    EXPECT_EQ(sizeOf(*b), 20);
    EXPECT_EQ(sizeOf(*c), 12);
    EXPECT_TRUE(a->getTextFormat().bold.value_or(false));
}

TEST(TextFitting, ShrinksToTheBoxAndTheLineLimit) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto& st = run.h.stage();
    struct Case {
        int maxLine;
        int wantLines;
    };
    const std::string text = "one two three four five six";
    double previous = 0;
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.maxLine);
        auto tf = field(st, 0, 0, 160, 200, 30);
        loc.writeInArea(tf, text, c.maxLine);
        EXPECT_LE(tf->numLines(), c.wantLines);
        EXPECT_LE(tf->textWidth() + 5, 160);
        EXPECT_LE(tf->textHeight() + 5, 200);
        if (c.maxLine <= 1) {
            EXPECT_LT(sizeOf(*tf), 30);  // needs two lines at 30 points
        }
        if (c.maxLine >= 2) {
            EXPECT_NE(tf->text().find('\n'), std::string::npos);  // broken at a space
            EXPECT_GT(sizeOf(*tf), previous);                    // more lines allow a larger size
        }
        previous = sizeOf(*tf);
    }
    // A single word wider than the field is shrunk, never broken.
    auto word = field(st, 0, 0, 60, 40, 30);
    loc.writeInArea(word, "Supercalifragilistic", 2);
    EXPECT_EQ(word->text(), "Supercalifragilistic");
    EXPECT_LE(word->textWidth() + 5, 60);
}

TEST(TextFitting, LanguageSizeOffsets) {
    const struct {
        const char* os;
        int offset;
    } cases[] = {{"en", 0}, {"sv", -2}, {"fr", -1}, {"pl", -1}, {"de", 0}};
    double base = 0;
    for (auto c : cases) {
        SCOPED_TRACE(c.os);
        LocRun run(c.os);
        LocalizationGAMETITLE loc;
        auto tf = field(run.h.stage(), 0, 0, 300, 60, 20);
        loc.writeInArea(tf, "Washing day");
        if (std::string(c.os) == "en") base = sizeOf(*tf);
        EXPECT_EQ(sizeOf(*tf), base + c.offset);
    }
}

TEST(TextFitting, CaseRules) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    const struct {
        std::string rule, want;
    } cases[] = {
        {"caseUp", "  HELLO WIDE WORLD"},
        {"caseLow", "  hello wide world"},
        {"caseUpFirst", "  Hello wIDE world"},
        {"caseUpFirstAll", "  Hello WIDE World"},
        {"caseNo", "  hello wIDE world"},
        {"anything else", "  hello wIDE world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        auto tf = field(run.h.stage(), 0, 0, 1000, 60, 20);
        loc.locText(tf, "IDS_TR_CASE", 1, true, c.rule);
        EXPECT_EQ(tf->text(), c.want);
    }
}

TEST(TextFitting, RecentresWithoutDriftAndKeepsTheFirstKey) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto tf = field(run.h.stage(), 10, 101, 300, 60, 20);  // centre 131
    loc.locText(tf, loc.IDS_TR_PLAY, 2, true, loc.CASE_UP);
    double y = tf->y();
    EXPECT_NEAR(y, 131 - 2 - tf->textHeight() / 2, 1e-9);
    loc.locText(tf, loc.IDS_TR_YES, 1, true, loc.CASE_LOW);
    loc.redrawTextFieldsText();
    EXPECT_EQ(tf->text(), "PLAY (UK)");  // the first call's key and case rule
    EXPECT_DOUBLE_EQ(tf->y(), y);
    // A field set directly keeps its text and is re-fitted from its first centre.
    // One that had to shrink (a word with no space to break at) comes back whole, at the same size.
    auto area = field(run.h.stage(), 0, 300, 47, 22, 12);
    loc.writeInArea(area, "nederlands");
    double ay = area->y(), asize = sizeOf(*area);
    loc.redrawAreas();
    loc.redrawAreas();
    EXPECT_EQ(area->text(), "nederlands");
    EXPECT_EQ(sizeOf(*area), asize);
    EXPECT_DOUBLE_EQ(area->y(), ay);
}

TEST(TextFitting, AHorizontallySquashedFieldCountsWidthsLarger) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto plain = field(run.h.stage(), 0, 0, 300, 60, 40);
    auto squashed = field(run.h.stage(), 0, 100, 300, 60, 40);
    squashed->setScaleX(0.8);
    loc.writeInArea(plain, "Washing day laundry", 1);
    loc.writeInArea(squashed, "Washing day laundry", 1);
    // The squashed field's box is 240 wide; its widths count 10 % more.
    EXPECT_LE(squashed->textWidth() * 1.1 + 5, 240);
    EXPECT_LT(sizeOf(*squashed), sizeOf(*plain));
}

TEST(TextFitting, DegenerateFieldsNeverCrashOrEndBelowOnePoint) {
    LocRun run("sv");  // the largest negative offset
    LocalizationGAMETITLE loc;
    auto flat = field(run.h.stage(), 0, 0, 200, 40, 20);
    flat->setScaleY(0);  // a vertical scale of 0
    loc.writeInArea(flat, "Hello");
    EXPECT_TRUE(std::isfinite(flat->y()));
    EXPECT_GE(sizeOf(*flat), 1);
    auto tiny = field(run.h.stage(), 0, 0, 4, 4, 20);
    loc.locText(tiny, "IDS_TR_LONG", 1);
    EXPECT_GE(sizeOf(*tiny), 1);
    EXPECT_TRUE(std::isfinite(tiny->y()));
}

TEST(TextFitting, RedrawListsDropFieldsThatAreGone) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto keep = field(run.h.stage(), 0, 0, 300, 60);
    loc.locText(keep, loc.IDS_TR_PLAY);
    {
        auto gone = field(run.h.stage(), 0, 100, 300, 60);
        loc.locText(gone, loc.IDS_TR_YES);
        auto goneArea = field(run.h.stage(), 0, 200, 300, 60);
        loc.writeInArea(goneArea, "x");
        run.h.stage().removeChild(gone.get());
        run.h.stage().removeChild(goneArea.get());
    }
    size_t areas = loc.redrawListAreasSize();
    EXPECT_EQ(loc.redrawListSize(), 2u);
    loc.redrawTextFieldsText();
    EXPECT_EQ(loc.redrawListSize(), 1u);
    EXPECT_EQ(loc.redrawListAreasSize(), areas - 1);
    EXPECT_EQ(keep->text(), "Play (UK)");
}

TEST(TextFitting, AKeyedTextOnAFieldSetDirectlyBeforeKeepsItsAreaRecord) {
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto tf = field(run.h.stage(), 0, 100, 300, 40, 20);  // centre 120
    loc.writeInArea(tf, "Play", 1, 12);
    EXPECT_EQ(sizeOf(*tf), 12);
    tf->setY(300);
    // The keyed text is fitted from the area's start size and re-centred on its first centre.
    loc.locText(tf, loc.IDS_TR_PLAY, 1, true, loc.CASE_NO, false);
    EXPECT_EQ(tf->text(), "Play (UK)");
    EXPECT_EQ(sizeOf(*tf), 12);
    EXPECT_DOUBLE_EQ(tf->y(), 120 - 2 - tf->textHeight() / 2);
}

namespace {
// Whether the text fits the field at exactly `s` points: a fit started there stays there.
bool fitsAt(LocalizationGAMETITLE& loc, rt::Container& parent, double w, double h, const std::string& text,
            int maxLine, int s) {
    auto probe = field(parent, 0, 0, w, h, 20);
    loc.writeInArea(probe, text, maxLine, s);
    return sizeOf(*probe) == s;
}
}  // namespace

TEST(TextFitting, FindsTheLargestSizeThatFitsAlsoPastSizesThatDoNot) {
    // Going down point by point, a line can land within 5 px of the field's width: that size fails
    // though larger ones fit. The fit still finds the first fitting size from the top.
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto& st = run.h.stage();
    const std::string text = "Washing day is here again";
    for (double w : {80.0, 104.0, 152.0}) {
        SCOPED_TRACE(w);
        int expected = 0;
        for (int s = 40; s >= 1 && !expected; --s)
            if (fitsAt(loc, st, w, 150, text, 3, s)) expected = s;
        ASSERT_GT(expected, 1);
        bool smallerFails = false;
        for (int s = expected - 1; s >= 1; --s) smallerFails = smallerFails || !fitsAt(loc, st, w, 150, text, 3, s);
        EXPECT_TRUE(smallerFails) << "a size below the answer does not fit";
        auto tf = field(st, 0, 0, w, 150, 20);
        loc.writeInArea(tf, text, 3, 40);
        EXPECT_EQ(sizeOf(*tf), expected);
        EXPECT_LE(tf->numLines(), 3);
        EXPECT_LE(loc.fitPasses(), 12);
    }
}

TEST(TextFitting, LongTextsTakeFewPasses) {
    // Twice the text needs a smaller size, further down from the start, yet not twice the passes.
    LocRun run("en");
    LocalizationGAMETITLE loc;
    auto& st = run.h.stage();
    std::string text;
    while (text.size() < 100) text += "wash the socks ";
    int passes[2] = {}, sizes[2] = {};
    for (int k = 0; k < 2; ++k) {
        auto tf = field(st, 0, 0, 400, 300, 60);
        loc.writeInArea(tf, k == 0 ? text : text + text, 999);
        passes[k] = loc.fitPasses();
        sizes[k] = static_cast<int>(sizeOf(*tf));
        EXPECT_LE(tf->textHeight() + 5, 300);
        EXPECT_LE(tf->textWidth() + 5, 400);
        EXPECT_TRUE(fitsAt(loc, st, 400, 300, k == 0 ? text : text + text, 999, sizes[k]));
        EXPECT_FALSE(fitsAt(loc, st, 400, 300, k == 0 ? text : text + text, 999, sizes[k] + 1));
    }
    EXPECT_LT(sizes[1], sizes[0]);
    EXPECT_LT(passes[1], 2 * passes[0]) << passes[0] << " passes for " << text.size() << " characters, "
                                        << passes[1] << " for twice as many";
    EXPECT_LE(passes[1], 12);
}

// The engine's own wrap (the line count of fitting): the same breaks and line counts as laying the
// growing text out once per character, for every kind of text the game shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocTestSupport.h"
#include "runtime/text/Utf.h"

using loctest::field;
using loctest::LocRun;

namespace {

int wholePixels(double v) { return static_cast<int>(v); }

// The wrap as its rule reads: the text built up one character at a time, laid out and measured
// whole after each; where it is wider than the field, its last space becomes a line break, or, with
// no space, the character just added gives way to one (and 1000 lines more are counted).
int referenceWrap(rt::TextField& tf, const rt::TextFormat& fmt, double factor) {
    // The field is emptied before its width is read and filled again afterwards, so the limit is
    // that of the field without text, whatever the text may do to its width.
    std::string whole = tf.text();
    tf.setText("");
    int fieldW = wholePixels(tf.width());
    tf.setText(whole);
    tf.setTextFormat(fmt);
    int lines = 1;
    // A text that fits as a whole counts as 1 line and stays untouched, even when it holds line
    // breaks of its own: the count is of breaks added here, plus one.
    if (wholePixels(tf.textWidth() * factor) <= fieldW) return lines;
    std::string a;
    for (size_t b = 0; b < whole.size();) {
        // Steps by whole UTF-8 sequences, so a character of several bytes is never measured half
        // complete.
        size_t n = rt::text::sequenceLength(whole, b);
        size_t at = a.size();
        a += whole.substr(b, n);
        b += n;
        tf.setText(a);
        tf.setTextFormat(fmt);
        if (wholePixels(tf.textWidth() * factor) > fieldW) {
            ++lines;
            // The search covers everything built so far, not just the current line. With "wash the
            // s" too wide, the space at index 8 gives way and the text goes on from "wash the\ns".
            // A space already turned into a break is not found again, but one left on an earlier
            // line can be.
            size_t pos = a.rfind(' ');
            size_t len = 1;
            // With no space left, the break overwrites the character just added, which is then
            // missing from the result: if "Washing" is the first piece too wide, it becomes
            // "Washin\n". The count rises by 1001 in this case, so such a break stands out in the
            // total.
            if (pos == std::string::npos) {
                pos = at;
                len = a.size() - at;
                lines += 1000;
            }
            a.replace(pos, len, "\n");
        }
    }
    tf.setText(a);
    tf.setTextFormat(fmt);
    return lines;
}

// The engine with its wrap reachable.
class Engine : public localization::LocalizationGAMETITLE {
public:
    // The factor goes into the inherited _dSclX before the call, because claclLen takes only the
    // field and the format. It stays set afterwards, so each call has to give its own.
    int wrap(rt::TextField& tf, const rt::TextFormat& fmt, double factor) {
        _dSclX = factor;
        return claclLen(tf, fmt);
    }
};

// One sample: the name appears in the failure trace, and the language is put on both fields before
// the text is set.
struct Text {
    const char* name;
    std::string text;
    const char* language;
};

// Appends whole copies, so the result can be longer than asked: the 29-byte phrase below with 300
// gives 11 copies, 319 bytes. The string must not be empty, or the loop would not end.
std::string repeated(const std::string& s, size_t atLeast) {
    std::string out;
    while (out.size() < atLeast) out += s;
    return out;
}

}  // namespace

// Runs 14 texts through 4 kinds of field, 3 widths and 2 factors, 336 comparisons in all, with one
// engine serving every one of them.
TEST(EngineWrap, BreaksAsLayingOutEveryCharacterDoes) {
    LocRun run("en");
    Engine loc;
    const std::vector<Text> texts = {
        {"english", "If you like this game, please rate it and leave a comment!", ""},
        {"long words", "Supercalifragilistic expialidocious washing-machine-and-dryer", ""},
        {"no spaces", "Washingdaywashingdaywashingday", ""},
        {"spaces at the ends", "  wash the  socks  ", ""},
        {"line breaks", "first line\nsecond line is longer\r\nthird\rfourth\xE2\x80\xA9" "fifth line", ""},
        {"french", "Voulez-vous vraiment quitter le jeu ? \xC3\x87" "a ne prendra qu'un instant.", "fr"},
        {"russian", "\xD0\xA1\xD1\x82\xD0\xB8\xD1\x80\xD0\xBA\xD0\xB0 \xD0\xB1\xD0\xB5\xD0\xBB\xD1\x8C\xD1\x8F "
                    "\xD0\xB8 \xD0\xBD\xD0\xBE\xD1\x81\xD0\xBA\xD0\xBE\xD0\xB2 \xD0\xB2 \xD1\x81\xD1\x83\xD0\xB1"
                    "\xD0\xB1\xD0\xBE\xD1\x82\xD1\x83", "ru"},
        {"arabic", "\xD9\x8A\xD9\x88\xD9\x85 \xD8\xA7\xD9\x84\xD8\xBA\xD8\xB3\xD9\x8A\xD9\x84 \xD9\x84\xD8\xA7 "
                   "\xD9\x8A\xD9\x86\xD8\xAA\xD9\x87\xD9\x8A \xD8\xA3\xD8\xA8\xD8\xAF\xD8\xA7 \xD9\x81\xD9\x8A "
                   "\xD8\xA7\xD9\x84\xD8\xA8\xD9\x8A\xD8\xAA", "ar"},
        {"hebrew", "\xD7\x99\xD7\x95\xD7\x9D \xD7\x9B\xD7\x91\xD7\x99\xD7\xA1\xD7\x94 \xD7\x91\xD7\x91\xD7\x99\xD7\xAA "
                   "\xD7\xA9\xD7\x9C\xD7\xA0\xD7\x95 123", "he"},
        {"thai", "\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\x99\xE0\xB8\x8B\xE0\xB8\xB1\xE0\xB8\x81\xE0\xB8\x9C\xE0\xB9\x89"
                 "\xE0\xB8\xB2\xE0\xB8\x82\xE0\xB8\xAD\xE0\xB8\x87\xE0\xB8\x9E\xE0\xB8\xA7\xE0\xB8\x81\xE0\xB9\x80"
                 "\xE0\xB8\xA3\xE0\xB8\xB2 \xE0\xB8\xAA\xE0\xB8\x99\xE0\xB8\xB8\xE0\xB8\x81\xE0\xB8\xA1\xE0\xB8\xB2"
                 "\xE0\xB8\x81", "th"},
        {"hindi", "\xE0\xA4\xA7\xE0\xA5\x81\xE0\xA4\xB2\xE0\xA4\xBE\xE0\xA4\x88 \xE0\xA4\x95\xE0\xA4\xBE "
                  "\xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xA8 \xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0"
                  "\xE0\xA5\x80 \xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xA4\xE0\xA4\xBE\xE0\xA4\xAC", "hi"},
        {"japanese", "\xE3\x81\x9B\xE3\x82\x93\xE3\x81\x9F\xE3\x81\x8F\xE3\x81\xAE\xE6\x97\xA5\xE3\x81\xAF\xE3\x81\x9F"
                     "\xE3\x81\xAE\xE3\x81\x97\xE3\x81\x84\xE3\x81\xAD", "ja"},
        {"tab", "wash\tthe socks\tand dry them", ""},
        {"long", repeated("wash the socks, hang them up ", 300), ""},
    };
    struct FieldKind {
        const char* name;
        bool wrapping;
        const char* align;
        double scaleX;
    };
    const FieldKind kinds[] = {{"plain", false, "left", 1},
                               {"centred", false, "center", 1},
                               {"wrapping, scaled", true, "left", 0.8},
                               {"letter-spaced", false, "right", 1}};
    for (const auto& t : texts) {
        for (const auto& k : kinds) {
            for (double w : {40.0, 90.0, 230.0}) {
                for (double factor : {1.0, 1.1}) {
                    SCOPED_TRACE(std::string(t.name) + ", " + k.name + ", width " + std::to_string(w) + ", factor " +
                                 std::to_string(factor));
                    auto mine = field(run.h.stage(), 0, 0, w, 100, 20);
                    auto ref = field(run.h.stage(), 0, 0, w, 100, 20);
                    rt::TextFormat fmt;
                    fmt.size = 17;
                    fmt.bold = true;
                    fmt.align = k.align;
                    // The spacing hangs on the row's name, so renaming that row would silently
                    // turn it into a plain right-aligned case.
                    if (std::string(k.name) == "letter-spaced") fmt.letterSpacing = 3;
                    // Both fields get the same settings in the same order, with the format after
                    // the text as in referenceWrap, so a difference can come only from the
                    // wrapping itself.
                    for (auto& f : {mine, ref}) {
                        f->language = t.language;
                        f->multiline = k.wrapping;
                        f->wordWrap = k.wrapping;
                        f->setScaleX(k.scaleX);
                        f->setText(t.text);
                        f->setTextFormat(fmt);
                    }
                    // The counts must agree including the thousands for breaks without a space;
                    // comparing the texts as well catches a break put at another place with the
                    // same count.
                    int want = referenceWrap(*ref, fmt, factor);
                    EXPECT_EQ(loc.wrap(*mine, fmt, factor), want);
                    EXPECT_EQ(mine->text(), ref->text());
                }
            }
        }
    }
}

// Each element kind in a popup on the stage, driven by taps, drags and frame ticks as a player
// would; the artwork table and the tint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "com/privacy/GM.h"
#include "com/privacy/LumPicBase.h"
#include "com/privacy/elements/LumAge20Btn.h"
#include "com/privacy/elements/LumAge9Btn.h"
#include "com/privacy/elements/LumButton.h"
#include "com/privacy/elements/LumParentsTask.h"
#include "com/privacy/elements/LumPicture.h"
#include "com/privacy/elements/LumScroll.h"
#include "com/privacy/elements/LumText.h"
#include "com/privacy/elements/LumVector.h"
#include "runtime/core/Random.h"
#include "runtime/display/TextField.h"

namespace {

using popuptest::kYear;
using popuptest::Popups;

// Gives "(none)" when the clip is null or the path leads to no text field, so a missing part fails
// the comparison with a readable value and differs from a field that is merely empty.
std::string field(const std::shared_ptr<rt::Clip>& mc, const std::string& path) {
    auto tf = mc ? mc->findAs<rt::TextField>(path) : nullptr;
    return tf ? tf->text() : "(none)";
}

// The three lines a scroller shows, each ended by a break. A last year beyond kYear becomes an
// empty line: view(2024, "2025", 2026) is "2024\n2025\n\n".
std::string view(int a, const std::string& b, int c) {
    return std::to_string(a) + "\n" + b + "\n" + (c > kYear ? std::string() : std::to_string(c)) + "\n";
}

// ---------------------------------------------------------------- year scroller

struct Scroller : Popups {
    std::shared_ptr<privacy::LumScroll> s;
    // The properties are pasted between the braces of the element, so they are written as in a
    // script. If the element is not built, s stays null, and shown() must not be called then.
    explicit Scroller(const std::string& props = "") {
        ctrl->parse(" popup_group:{ p:{ scroll_y:{ " + props + " } } }");
        s = el<privacy::LumScroll>("scroll_y");
    }
    std::string shown() const { return field(s->mc, "txt"); }
};

TEST(PopupScroller, FirstViewThenStepsBothWays) {
    Scroller p;
    ASSERT_TRUE(p.s && p.s->mc);
    // With the default adult age of 18 the lines are 2007, "---" and 2008: no year is chosen yet,
    // although userAge() already answers 18.
    EXPECT_EQ(p.shown(), view(kYear - 18, "---", kYear - 17));
    EXPECT_EQ(p.s->userAge(), 18);
    EXPECT_FALSE(p.s->yearMoved);
    ASSERT_TRUE(p.tap("scroll_y.mc.btnUp"));  // the first upward step only fills the middle
    EXPECT_EQ(p.s->yearUser, kYear - 18);
    EXPECT_EQ(p.shown(), view(kYear - 19, std::to_string(kYear - 18), kYear - 17));
    EXPECT_TRUE(p.s->yearMoved);
    // From 2007 in the middle one step down leads to 2008, with 2007 above and 2009 below.
    ASSERT_TRUE(p.tap("scroll_y.mc.btnDown"));
    EXPECT_EQ(p.shown(), view(kYear - 18, std::to_string(kYear - 17), kYear - 16));
    p.run("scroll_y.ageAdult=13;");  // back to the first view, yearMoved kept
    EXPECT_EQ(p.shown(), view(kYear - 13, "---", kYear - 12));
    EXPECT_EQ(p.s->userAge(), 13);
    EXPECT_TRUE(p.s->yearMoved);
}

TEST(PopupScroller, NeverPastTheCurrentYear) {
    // An adult age of 1 opens on 2024, "---", 2025. The first step down chooses 2025 and the
    // second has nowhere to go, so the year stays and the age is 0.
    Scroller p("ageAdult:'1'");
    ASSERT_TRUE(p.tap("scroll_y.mc.btnDown"));
    ASSERT_TRUE(p.tap("scroll_y.mc.btnDown"));
    EXPECT_EQ(p.s->yearUser, kYear);
    EXPECT_EQ(p.s->userAge(), 0);
    EXPECT_EQ(p.shown(), view(kYear - 1, std::to_string(kYear), kYear + 1));  // empty bottom line
}

TEST(PopupScroller, AHeldArrowStepsAtThePressThenEveryEightTicks) {
    Scroller p("ageAdult:'30'");
    ASSERT_TRUE(p.h->press("ctrlEU.curPopUp.scroll_y.mc.btnDown"));
    // The press itself has stepped, before any tick: the view opened on 1995 and 1996, and the
    // first step down takes 1996.
    EXPECT_EQ(p.s->yearUser, kYear - 29);
    p.h->tick(7);
    EXPECT_EQ(p.s->yearUser, kYear - 29);
    p.h->tick(1);
    EXPECT_EQ(p.s->yearUser, kYear - 28);
    p.h->tick(8);
    EXPECT_EQ(p.s->yearUser, kYear - 27);
    auto c = p.h->centreOf("ctrlEU.curPopUp.scroll_y.mc.btnDown");
    p.h->release(c->x, c->y);
    // Two full repeat periods pass after the release, so a hold that had not ended would show as
    // two further years.
    p.h->tick(16);
    EXPECT_EQ(p.s->yearUser, kYear - 27);
}

TEST(PopupScroller, ADragPastTheThresholdSteps) {
    Scroller p;
    auto c = p.h->centreOf("ctrlEU.curPopUp.scroll_y.mc.txt");
    ASSERT_TRUE(c);
    p.h->move(c->x, c->y);
    p.h->press(c->x, c->y);
    // The pointer is already down when it moves; from here the distance to the press point counts,
    // with up meaning earlier years.
    p.h->move(c->x, c->y - 8);  // 8 units up: one earlier year after three ticks, then no more
    p.h->tick(2);
    EXPECT_FALSE(p.s->yearMoved);
    p.h->tick(1);
    EXPECT_TRUE(p.s->yearMoved);
    EXPECT_EQ(p.s->yearUser, kYear - 18);  // the first upward step fills the middle
    // The pointer rests, and the point of the last step is now the one measured from, so the same
    // 8 units do not step again.
    p.h->tick(10);
    EXPECT_EQ(p.s->yearUser, kYear - 18);
    // That is 14 below the press point. The farther the pointer, the sooner the step: 22 units
    // need one tick where 8 needed three.
    p.h->move(c->x, c->y + 22 - 8);  // 22 below the point of the last step: a later year next tick
    p.h->tick(1);
    EXPECT_EQ(p.s->yearUser, kYear - 17);
    p.h->release(c->x, c->y);
    p.h->tick(5);
    EXPECT_EQ(p.s->yearUser, kYear - 17);
}

// ---------------------------------------------------------------- parental task

struct Task : Popups {
    std::shared_ptr<privacy::LumParentsTask> t;
    // The properties come before onPress in the same braces, so a non-empty text has to end with a
    // comma. The press command copies the state into int_seen, which shows what a script reads at
    // that moment.
    explicit Task(const std::string& props = "") {
        ctrl->parse(" popup_group:{ p:{ prtask_t:{ " + props + " onPress:'int_seen=prtask_t.state;' } } }");
        t = el<privacy::LumParentsTask>("prtask_t");
    }
    // A button showing (or not showing) the answer.
    std::string button(bool right) const {
        // Returns the path of the first of the six buttons whose label is, or is not, the result.
        // An empty string means that no button matched, which a tap then reports as a failure.
        for (int i = 0; i < 6; ++i) {
            bool isRight = field(t->mc, "b" + std::to_string(i) + ".txt") == std::to_string(t->result);
            if (isRight == right) return "prtask_t.mc.b" + std::to_string(i);
        }
        return "";
    }
    bool wrongShown() const { return t->mc->getChildByName("txt_wrong")->visible(); }
};

TEST(PopupParentsTask, WrongThenFailedThenSolvedAndNeverLocked) {
    // The numbers are drawn while the element is built, so the fixed source has to be set before
    // the Task is made. It is taken away right after, so that later tests draw freely again.
    rt::setRandomSource([] { return 0.5; });  // decoys 50, the sum 5 x 5
    Task p("errorMax:'2',");
    rt::setRandomSource({});
    ASSERT_TRUE(p.t && p.t->mc);
    EXPECT_EQ(p.t->state, -1);
    EXPECT_EQ(p.t->result, 25);
    EXPECT_EQ(field(p.t->mc, "txt_task"), "5 x 5 = ");
    EXPECT_EQ(field(p.t->mc, "b3.txt"), "25");
    EXPECT_FALSE(p.wrongShown());
    // The state goes from -1 (untouched) to 2 for a mistake below the limit, then to 3 when errorK
    // reaches the errorMax of 2. A right answer gives 1 even after that.
    ASSERT_TRUE(p.tap(p.button(false)));
    EXPECT_EQ(p.t->state, 2);
    EXPECT_EQ(p.global("int_seen"), "int:2");  // the element's own press comes after the judging
    EXPECT_TRUE(p.wrongShown());
    ASSERT_TRUE(p.tap(p.button(false)));
    EXPECT_EQ(p.t->state, 3);
    EXPECT_EQ(p.t->errorK, 2);
    ASSERT_TRUE(p.tap(p.button(true)));
    EXPECT_EQ(p.t->state, 1);
    ASSERT_TRUE(p.tap("prtask_t.mc.txt_task"));  // not an answer: ignored
    EXPECT_EQ(p.t->state, 1);
}

TEST(PopupParentsTask, TheSecondKindAsksForX) {
    // The random source is left free here, so the checks are for ranges: 11 to 60 for the result,
    // 11 to 99 for the labels.
    Task p("version:'2',");
    EXPECT_EQ(field(p.t->mc, "txt_X"), "X=?");
    EXPECT_GE(p.t->result, 11);
    EXPECT_LE(p.t->result, 60);
    auto taskY = p.t->mc->getChildByName("txt_task")->y(), xY = p.t->mc->getChildByName("txt_X")->y();
    EXPECT_EQ(taskY, xY - 70);
    for (int i = 0; i < 6; ++i) {
        // A missing or empty label makes stoi throw, which fails the test as well.
        int n = std::stoi(field(p.t->mc, "b" + std::to_string(i) + ".txt"));
        EXPECT_TRUE(n >= 11 && n <= 99) << n;
    }
    p.run("prtask_t.version=7;");  // another value keeps the kind
    EXPECT_EQ(field(p.t->mc, "txt_X"), "X=?");
}

// ---------------------------------------------------------------- age pads

TEST(PopupAgePads, TheGridEntersOneAgeAtATime) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ agebtns20_a:{ ageAdult:'16' } } }");
    auto a = p.el<privacy::LumAge20Btn>("agebtns20_a");
    ASSERT_TRUE(a && a->mc);
    EXPECT_EQ(a->yearUser, 0);
    // The labels run down from 19 at b0 to 0 at b19, so b1 enters 18, as userAge() confirms below.
    EXPECT_EQ(field(a->mc, "b0.txt"), "19");
    EXPECT_EQ(field(a->mc, "b19.txt"), "0");
    ASSERT_TRUE(p.tap("agebtns20_a.mc.b1"));
    EXPECT_EQ(field(a->mc, "txt_age"), "18+");
    EXPECT_EQ(a->userAge(), 18);
    EXPECT_EQ(a->correctValue, 1);
    ASSERT_TRUE(p.tap("agebtns20_a.mc.b19"));  // a second number replaces the first
    EXPECT_EQ(field(a->mc, "txt_age"), "0");
    // Age 0 is a real entry, shown as "0", but it does not count as correct and turns the text
    // red. The next tap on a non-zero age brings the grey back.
    EXPECT_EQ(a->correctValue, 0);
    auto age = a->mc->child<rt::TextField>("txt_age");
    EXPECT_EQ(age->getTextFormat().color, 0xFF0000u);
    ASSERT_TRUE(p.tap("agebtns20_a.mc.b12"));
    EXPECT_EQ(age->getTextFormat().color, 0xCBCBCBu);
    // On this pad bb empties the entry at once; on the keypad of the next test it takes off one
    // digit.
    ASSERT_TRUE(p.tap("agebtns20_a.mc.bb"));
    EXPECT_EQ(a->yearUser, 0);
    EXPECT_EQ(field(a->mc, "txt_age"), "");
}

TEST(PopupAgePads, TheKeypadTakesTwoDigits) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ agebtns9_k:{ }, btn_ok:{ y:'250', onPress:'int_age=agebtns9_k.userAge; int_ok=agebtns9_k.correctValue;' } } }");
    auto k = p.el<privacy::LumAge9Btn>("agebtns9_k");
    ASSERT_TRUE(k && k->mc);
    // The third digit finds two places taken and is ignored: 0, 5, 7 leaves "05", which reads as
    // age 5.
    for (const char* b : {"b0", "b5", "b7"}) ASSERT_TRUE(p.tap(std::string("agebtns9_k.mc.") + b));
    EXPECT_EQ(field(k->mc, "txt_age"), "05");
    EXPECT_EQ(k->userAge(), 5);
    ASSERT_TRUE(p.tap("btn_ok"));
    EXPECT_EQ(p.global("int_age"), "int:5");
    EXPECT_EQ(p.global("int_ok"), "int:1");
    // Taking the 5 off "05" leaves "0", which is no correct age. The two taps that follow go past
    // the empty entry, and the second must do no harm.
    ASSERT_TRUE(p.tap("agebtns9_k.mc.bb"));
    EXPECT_EQ(field(k->mc, "txt_age"), "0");
    EXPECT_EQ(k->correctValue, 0);
    ASSERT_TRUE(p.tap("agebtns9_k.mc.bb"));
    ASSERT_TRUE(p.tap("agebtns9_k.mc.bb"));
    EXPECT_EQ(k->yearUser, 0);
}

// ---------------------------------------------------------------- text, link and button

TEST(PopupText, ALinkShowsFormattedWithAnInvisibleButtonOverIt) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ txt_t:{ width:'700', height:'60', textSize:'30', "
                  "text:'Read our <a color=0x0000FF underline=1 onPress=[int_link=1; goto=privacy;]>rules</a> now', "
                  "onPress:'int_text=1;' } } }");
    auto t = p.el<privacy::LumText>("txt_t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->tf->text(), "Read our rules now");
    // The markup is gone from the shown text, so indexes count visible characters: "Read our "
    // fills 0 to 8 and "rules" 9 to 13, the end 14 being exclusive.
    auto link = t->tf->getTextFormat(9, 14);
    EXPECT_EQ(link.color, 0x0000FFu);
    EXPECT_EQ(link.underline, true);
    // An underline that is not set counts as none, so the check holds whether the format leaves it
    // out or says false.
    EXPECT_EQ(t->tf->getTextFormat(0, 8).underline.value_or(false), false);
    ASSERT_TRUE(t->btn);
    // Fully transparent, yet the tap below still reaches it: what the player sees is the formatted
    // text underneath.
    EXPECT_EQ(t->btn->alpha(), 0);
    auto box = t->tf->getCharBoundaries(9);
    EXPECT_NEAR(t->btn->x(), box->x, 1e-9);
    privacy::PrivacyPolicy::INS();
    ASSERT_TRUE(p.tap("txt_t.btn"));
    EXPECT_EQ(p.global("int_link"), "int:1");
    EXPECT_EQ(p.global("int_text"), "int:1");  // the press reaches the text element too
    auto panel = privacy::PrivacyPolicy::INS();
    EXPECT_TRUE(panel->stage()) << "goto=privacy puts the privacy panel on the stage";
    panel->hide();
    // A new text without a link keeps the earlier link button, still pressable.
    p.run("txt_t.text=str_plain;");
    // The prefix str_ marks the value as text and is not shown.
    EXPECT_EQ(t->tf->text(), "plain");
    EXPECT_TRUE(t->btn->parent());
}

TEST(PopupText, IncompleteLinkMarkupShowsAsWritten) {
    struct Row {
        std::string text, shown;
        bool linkArea;
    };
    const std::vector<Row> rows = {
        {"x </a> y <a color=0x00FF00>z", "x </a> y <a color=0x00FF00>z", false},  // the end before the start
        {"<a onPress=[int_a=1;] no end", "<a onPress=[int_a=1;] no end", false},  // no ">"
        {"a <a href>b", "a <a href>b", false},                                      // no "</a>"
        {"<a>last</a>", "last", false},                                             // no commands: only formatted
        {"<a onPress=[int_a=1;]></a>", "", false},                                  // an empty link gets no area
        {"<a onPress=[int_a=1;>x</a>", "x", false},                                 // commands without "]"
    };
    for (const auto& r : rows) {
        // Each row needs its own popup, since an element keeps the button of an earlier link when
        // its text changes, and that would pass for an area of the next row.
        Popups p;
        p.ctrl->parse(" popup_group:{ p:{ txt_t:{ text:'" + r.text + "' } } }");
        auto t = p.el<privacy::LumText>("txt_t");
        ASSERT_TRUE(t) << r.text;
        EXPECT_EQ(t->tf->text(), r.shown) << r.text;
        // A button that exists but has no parent is not on the display and counts as no link area.
        EXPECT_EQ(t->btn && t->btn->parent(), r.linkArea) << r.text;
    }
}

TEST(PopupText, TheLinkAreaCoversALinkThatEndsTheText) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ txt_t:{ width:'500', textSize:'30', text:'Read <a onPress=[int_a=1;]>rules</a>' } } }");
    auto t = p.el<privacy::LumText>("txt_t");
    ASSERT_TRUE(t && t->btn);
    // In "Read rules" the link covers 5 to 9 and no character follows it, so the right edge has to
    // come from the last letter's own box.
    auto last = t->tf->getCharBoundaries(9);
    EXPECT_NEAR(t->btn->x() + t->btn->width(), last->right(), 1e-6);
}

TEST(PopupText, FormatPropertiesAndColours) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ txt_t:{ text:'Hi', textColor:'0xFF0000' } } }");
    auto t = p.el<privacy::LumText>("txt_t");
    EXPECT_EQ(t->tf->getTextFormat().color, 0xFF0000u);
    EXPECT_EQ(t->tf->getTextFormat().bold, true);
    // The commands run from left to right: int_s is read before a size was ever given and gets 0,
    // int_t after the assignment and gets 40. The colour reads back as decimal text, 0x00FF00
    // being 65280.
    p.run("txt_t.color=0x00FF00; str_c=txt_t.color; int_s=txt_t.textSize; txt_t.textSize=40; int_t=txt_t.textSize;");
    EXPECT_EQ(t->tf->getTextFormat().color, 0x00FF00u);  // a later colour overrides textColor
    EXPECT_EQ(p.global("str_c"), "str:65280");
    EXPECT_EQ(p.global("int_s"), "int:0");
    EXPECT_EQ(p.global("int_t"), "int:40");
    p.run("txt_t.color=str_#0000FF;");  // no "#" conversion for a text element: black
    EXPECT_EQ(t->tf->getTextFormat().color, 0u);
}

TEST(PopupButton, DefaultsAndTextSize) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ btn_b:{ }, btn_c:{ textSize:'30', text:'Go', textColor:'0xFFFFFF', color:'0x000000' } } }");
    auto b = p.el<privacy::LumButton>("btn_b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->txt->tf->text(), "Accept");
    EXPECT_EQ(b->txt->textSize(), 36);
    // The box is the text size plus 10: 46 for the default 36, and 40 for the 30 of the second
    // button.
    EXPECT_EQ(b->txt->boxHeight(), 46);
    EXPECT_EQ(b->txt->tf->getTextFormat().color, 0u);
    EXPECT_EQ(b->txt->tf->getTextFormat().align, "center");
    EXPECT_GT(b->bg->picWidth(), 0);
    EXPECT_DOUBLE_EQ(b->txt->boxWidth(), 0.9 * b->bg->picWidth());
    EXPECT_DOUBLE_EQ(b->txt->y(), (b->bg->picHeight() - 46) / 2);
    auto c = p.el<privacy::LumButton>("btn_c");
    EXPECT_EQ(c->txt->boxHeight(), 40);
    // With a given size the text sits differently from the default: 3 + (H - 50) / 2 is H / 2 -
    // 22, two units above the centred H / 2 - 20 for a background of height H.
    EXPECT_DOUBLE_EQ(c->txt->y(), 3 + (c->bg->picHeight() - 40 - 10) / 2);
    EXPECT_EQ(c->txt->tf->getTextFormat().color, 0xFFFFFFu);
    // The black tint falls on the background alone. Were it on the whole button, the multiplier 0
    // would blacken the white text too.
    EXPECT_EQ(c->bg->colorTransform.redMultiplier, 0);
    EXPECT_EQ(c->colorTransform.redMultiplier, 1);
}

// ---------------------------------------------------------------- vector, picture, table

TEST(PopupArtwork, RememberedSizesAndSharedPictures) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ pic_a:{ width:'200', defPic:'BmpBtnHoney' }, pic_b:{ defPic:'BmpBtnHoney', height:'0' },"
                  " vec_a:{ width:'300', defPic:'VecBgHoney' }, vec_b:{ defPic:'VecBgHoney' }, pic_none:{ defPic:'VecBgBlue' } } }");
    auto pa = p.el<privacy::LumPicture>("pic_a"), pb = p.el<privacy::LumPicture>("pic_b");
    EXPECT_DOUBLE_EQ(pa->picWidth(), 200);
    // Without a width the picture takes its natural one, pixels divided by kPixelsPerUnit, whereas
    // a height written as 0 is kept as 0 and not taken for "not given".
    EXPECT_DOUBLE_EQ(pb->picWidth(), pb->bmp->bitmapData->width() / privacy::LumPicBase::kPixelsPerUnit);
    EXPECT_DOUBLE_EQ(pb->picHeight(), 0);
    EXPECT_EQ(pa->bmp->bitmapData, pb->bmp->bitmapData);  // one shared picture
    auto va = p.el<privacy::LumVector>("vec_a"), vb = p.el<privacy::LumVector>("vec_b");
    EXPECT_DOUBLE_EQ(va->picWidth(), 300);
    // Bitmap data can be shared by two pictures, but a vector is a display object with one place
    // on the stage, so each element needs a clip of its own.
    EXPECT_NE(va->mc, vb->mc);
    EXPECT_DOUBLE_EQ(p.el<privacy::LumPicture>("pic_none")->picWidth(), 0);
    // An unknown name does not leave the old artwork standing: the clip is removed and the width
    // read afterwards is 0.
    p.run("vec_b.defPic=str_nothing; int_w=vec_b.width;");
    EXPECT_FALSE(vb->mc);
    EXPECT_EQ(vb->numChildren(), 0);
    EXPECT_EQ(p.global("int_w"), "int:0");
    p.run("vec_a.width=100; vec_a.scale=2;");
    // The scale is kept apart from the remembered size, so the width stays 100 at scale 2.
    EXPECT_DOUBLE_EQ(va->picWidth(), 100);
    EXPECT_EQ(va->scaleX(), 2);
    auto& table = privacy::LumPicBase::INS();
    // Bitmaps and vectors are looked up separately, and a name of one kind gives null in the
    // other; pic_none above is empty for the same reason.
    EXPECT_FALSE(table.getPic("VecBgBlue"));
    EXPECT_FALSE(table.getVec("BmpBgDark"));
    for (const auto& name : privacy::LumPicBase::pictureNames()) EXPECT_TRUE(table.getPic(name)) << name;
}

TEST(PopupArtwork, TheTintSetsTheColourMultipliersOnly) {
    rt::Node n;
    n.colorTransform.alphaMultiplier = 0.5;
    n.colorTransform.redOffset = 10;
    // Only the low 24 bits count. Red and green are 0x80, and 128 / 255 = 0.50196 is rounded to
    // hundredths, hence exactly 0.5; likewise 70 / 255 = 0.2745 gives 0.27 below.
    privacy::GM::setColorHex(n, 0xFF808000u | 0x1000000u);
    EXPECT_EQ(n.colorTransform.redMultiplier, 0.5);
    EXPECT_EQ(n.colorTransform.greenMultiplier, 0.5);
    EXPECT_EQ(n.colorTransform.blueMultiplier, 0);
    EXPECT_EQ(n.colorTransform.alphaMultiplier, 0.5);
    EXPECT_EQ(n.colorTransform.redOffset, 10);
    EXPECT_EQ(privacy::GM::colorHex(70), 0.27);
    EXPECT_EQ(privacy::colorFromText("#FF0000"), privacy::colorFromText("0xFF0000"));
    // Text that is no number gives 0, which is black, and not an error.
    EXPECT_EQ(privacy::colorFromText("red"), 0u);
    auto hsv = privacy::GM::RGBtoHSV(0x00FF00);
    EXPECT_EQ(hsv[0], 120);
    EXPECT_EQ(privacy::GM::HSVtoRGB(120, 1, 1), (std::array<int, 3>{0, 255, 0}));
    // A hue of 360 is not wrapped round to 0: it gives black where red might be expected, so
    // callers keep the hue below 360.
    EXPECT_EQ(privacy::GM::HSVtoRGB(360, 1, 1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(privacy::GM::pdir(0, 0, 10, 0), 0);
    // The y axis points down, so the point at -10 lies above, and the angle of 90 is counted
    // anticlockwise from the right.
    EXPECT_EQ(privacy::GM::pdir(0, 0, 0, -10), 90);
}

// ---------------------------------------------------------------- the sample script

TEST(PopupSample, EveryPopupOfTheSampleScriptBuildsWithoutFaults) {
    std::string script = popuptest::sampleScript();
    // readFile gives an empty string for a file it cannot open, so this catches a wrong path
    // before the searches below.
    ASSERT_FALSE(script.empty());
    // The run without faults proves something only if the sample uses every kind of element and
    // command, so their presence is checked first.
    for (const char* kind : {"ctrl_", "vec_", "pic_", "txt_", "btn_", "scroll_", "prtask_", "agebtns20_", "agebtns9_",
                             "onStart:", "onPress:", "onEf:", "frameS", "frameP", "cmd_", "g.", "this.", "save=",
                             "goto=game", "goto=privacy", "tr=", "btnMainConsent=", "num_", "bol_", " [int_"})
        EXPECT_NE(script.find(kind), std::string::npos) << kind;
    Popups p;
    p.ctrl->parse(script);
    EXPECT_TRUE(p.el("agebtns20_age"));
    // The first brace object of the script's group part holds the popups. Each is opened by name
    // and given one tick, so that its frame commands can run as well.
    for (const auto& popup : p.ctrl->parseObj(privacy::script::braceObjects(privacy::script::split(script).group)[0].value)) {
        p.ctrl->gotoPopup(popup.name);
        p.h->tick(1);
    }
    // Counts the interpreter's own log lines, those starting with "[CtrlEU] " and holding no tab;
    // on failure the recent log is printed to show which they were.
    EXPECT_EQ(p.faults(), 0) << ::testing::PrintToString(rt::log::recent());
}

}  // namespace

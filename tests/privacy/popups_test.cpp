// Whole scripts: top-level pairs, the popup list, opening and closing popups, the handlers and
// the frame loop, the lumEU store across starts, the popup geometry, and hostile scripts.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "com/privacy/AdvertConsent.h"
#include "runtime/ext/AdConsentForm.h"
#include "com/privacy/elements/LumButton.h"
#include "com/privacy/elements/LumEf.h"
#include "com/privacy/elements/LumVector.h"
#include "devserver/DevServer.h"
#include "runtime/net/Net.h"
#include "runtime/store/Store.h"

namespace {

using popuptest::Popups;
using privacy::CtrlEU;
using privacy::LumEf;

// The facade's hook for the end of the popup flow, counted.
struct Hook {
    int calls = 0;
    // The lambda holds this, so the count is good only while the Hook object lives. A new Hook
    // puts its own lambda in place of the previous one, which lets a test that loops over scripts
    // start from zero in each pass.
    Hook() {
        privacy::PrivacyPolicy::INS()->allFormsClosedFun = [this] { ++calls; };
    }
};

// The top-level pairs are applied before the popup list is used. popup_a leads to popup_b by a
// goto in the middle of a press list, and popup_b ends the flow with goto=game. Both popups hold
// two elements, so a child count of 2 means that one popup was built completely.
const std::string kTwoPopups =
    " btnMainConsent.scaleX:'1', onStart:' int_x=1;',\n"
    " popup_group:{\n"
    "  popup_a:{ btn_ok:{ text:'Go', onPress:'goto=popup_b; int_after=1;' }, ctrl_c:{ onEf:'int_frames=1;' } },\n"
    "  popup_b:{ txt_t:{ text:'B' }, btn_end:{ onPress:'goto=game;' } }\n"
    " }";

TEST(PopupFlow, TheFirstPopupOpensWhileAgreeHasNoValue) {
    Popups p;
    p.ctrl->parse(kTwoPopups);
    EXPECT_TRUE(p.ctrl->parsed());
    EXPECT_EQ(p.ctrl->btnMainConsent->scaleX(), 1);
    EXPECT_EQ(p.global("int_x"), "int:1");
    ASSERT_TRUE(p.el("btn_ok"));
    EXPECT_TRUE(p.ctrl->getChildByName("bgShadow"));
    EXPECT_EQ(p.ctrl->curPopUp->numChildren(), 2);
    EXPECT_TRUE(p.ctrl->frameLoopRunning());
    // The script text is kept for later starts because int_agree had no value.
    EXPECT_EQ(p.ctrl->defaultSettingsData, kTwoPopups);
    EXPECT_EQ(rt::store::Store::open("lumEU").get("defaultSettingsData")->asText(), kTwoPopups);
}

TEST(PopupFlow, AnAnsweredUserGetsNoPopupButTheListStays) {
    Popups answered;
    // The answer has to be in the globals before parse looks for it. With int_agree at 1 the parse
    // opens no popup and leaves defaultSettingsData at the built-in script, but it still takes in
    // the popup list.
    answered.run("int_agree=1;");
    answered.ctrl->parse(kTwoPopups);
    EXPECT_FALSE(answered.el("btn_ok"));
    EXPECT_EQ(answered.ctrl->defaultSettingsData, CtrlEU::DEFAULT_SCRIPT);
    answered.ctrl->gotoPopup("popup_b");  // the list stays available to gotos
    EXPECT_TRUE(answered.el("txt_t"));
}

TEST(PopupFlow, APressGoesOnAfterItsGotoAndGameClosesThePopups) {
    Popups p;
    Hook hook;
    p.ctrl->parse(kTwoPopups);
    // The button is fetched before the tap because el finds nothing under btn_ok once its own goto
    // has replaced popup_a. The held handle lets clicked be read from the removed button.
    auto ok = p.el<privacy::LumButton>("btn_ok");
    p.h->tick(1);
    EXPECT_EQ(p.global("int_frames"), "int:1");
    ASSERT_TRUE(p.tap("btn_ok"));
    EXPECT_TRUE(ok->clicked);
    EXPECT_FALSE(p.el("btn_ok"));       // disposed by its own goto
    EXPECT_TRUE(p.el("txt_t"));
    EXPECT_EQ(p.global("int_after"), "int:1");  // the rest of the press list ran
    // The word game ends the flow instead of naming a popup: the hook is called, int_callback
    // becomes 1, the shade goes, the container is emptied and the frame loop stops.
    ASSERT_TRUE(p.tap("btn_end"));
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(p.global("int_callback"), "int:1");
    EXPECT_FALSE(p.ctrl->getChildByName("bgShadow"));
    EXPECT_EQ(p.ctrl->curPopUp->numChildren(), 0);
    EXPECT_FALSE(p.ctrl->frameLoopRunning());
    // A later goto=game (the consent button's popup) runs the steps again; int_callback stays.
    p.run("int_callback=0; goto=game;");
    EXPECT_EQ(hook.calls, 2);
    EXPECT_EQ(p.global("int_callback"), "int:0");
}

TEST(PopupFlow, GotoFromOnStartOnPressAndOnEf) {
    // In main the goto sits on the second of three elements, so there is one element built before
    // the jump and one after it. In other the goto sits in a frame handler, and in third in a
    // press handler.
    const std::string script =
        " popup_group:{ main:{\n"
        "  ctrl_a:{ onStart:'int_a=1;' },\n"
        "  ctrl_jump:{ onStart:'goto=other;' },\n"
        "  ctrl_late:{ onStart:'int_late=1;' }\n"
        " }, other:{ ctrl_o:{ onStart:'int_o=1;' }, ctrl_f:{ onEf:'if (int_n == null) [int_n=1;]; goto=third;' } },\n"
        " third:{ btn_p:{ onPress:'goto=other;' } } }";
    Popups p;
    p.ctrl->parse(script);
    // The goto in onStart built "other" at once; the interrupted "main" then went on on top of it.
    EXPECT_EQ(p.global("int_o"), "int:1");
    EXPECT_EQ(p.global("int_late"), "int:1");
    EXPECT_TRUE(p.el("ctrl_o"));
    EXPECT_TRUE(p.el("ctrl_late"));
    // ctrl_a was already in the container when the goto cleared it for "other", so it is gone.
    // ctrl_late was added after the jump and therefore stands among the elements of "other".
    EXPECT_FALSE(p.el("ctrl_a"));
    // One frame does both steps: int_n has no value, so the bracket sets it to 1, and goto=third
    // then replaces the popup while its own frame handler is still running.
    p.h->tick(1);  // onEf of ctrl_f
    EXPECT_TRUE(p.el("btn_p"));
    EXPECT_EQ(p.global("int_n"), "int:1");
    ASSERT_TRUE(p.tap("btn_p"));  // onPress back to "other"
    EXPECT_TRUE(p.el("ctrl_f"));
}

TEST(PopupFlow, OnStartSetLaterRunsAgainAndEmptyHandlersOnlyMark) {
    Popups p;
    p.ctrl->parse(" popup_group:{ p:{ ctrl_a:{ onStart:'int_n=1;' }, btn_b:{ } } }");
    // The cmd_ prefix makes the rest of the text, int_n=2, the new handler. Setting onStart on an
    // element that is already built runs it at once, so int_n goes from 1 to 2 with no reopening
    // of the popup.
    p.run("ctrl_a.onStart=cmd_int_n=2;");
    EXPECT_EQ(p.global("int_n"), "int:2");
    // btn_b has no onPress, yet a press still sets clicked. Scripts can read that flag, and an
    // int_ global turns its true into 1.
    ASSERT_TRUE(p.tap("btn_b"));
    EXPECT_TRUE(p.el<LumEf>("btn_b")->clicked);
    p.run("int_c=btn_b.clicked; ctrl_a.onEf=str_;");
    EXPECT_EQ(p.global("int_c"), "int:1");
    p.run("int_d=ctrl_a.onStart;");  // no getter: the read fails
    EXPECT_EQ(p.global("int_d"), "absent");
}

TEST(PopupFlow, TopLevelPairsAddressTheInterpreterAndFaultsMoveOn) {
    Popups p;
    // The second pair names an object that does not exist. It costs one log line, and the pairs
    // behind it are still applied.
    p.ctrl->parse("btnMainPrivacy.alpha:'0.5', nothing.x:'1', curPopUp.y:'7', defaultSettingsData:'kept',\n"
                  "onStart:'int_nl=1;', aspectStageWH:'2'");
    EXPECT_EQ(p.ctrl->btnMainPrivacy->alpha(), 0.5);
    EXPECT_EQ(p.ctrl->curPopUp->y(), 7);
    // This parse found int_agree without a value, too, but what remains afterwards is the text set
    // by the pair and not the whole script.
    EXPECT_EQ(p.ctrl->defaultSettingsData, "kept");
    EXPECT_EQ(p.ctrl->aspectStageWH, 2);
    EXPECT_TRUE(rt::log::contains("[CtrlEU] top-level pair 'nothing.x'"));
    // "onStart" after a line break is named "\nonStart": set as a property, which fails.
    EXPECT_EQ(p.global("int_nl"), "absent");
}

TEST(PopupFlow, ElementPairsAndPaths) {
    Popups p;
    // btn_a mixes good, unsettable and unknown paths in one element. vec_v jumps to a frame by
    // label, while vec_w first goes to a frame by number and then asks for a label that does not
    // exist. The last two names have an unknown kind and no underscore at all.
    p.ctrl->parse(" popup_group:{ p:{\n"
                  "  btn_a:{ x:'10', bg.color:'#808080', txt.align:'left', txt.tf.x:'5', nope:'1', y:'3' },\n"
                  "  vec_v:{ defPic:'VecBgBlue', onStart:'vec_v.mc.frameS=str_stars;' },\n"
                  "  vec_w:{ defPic:'VecBgBlue', onStart:'vec_w.mc.frameP=2; vec_w.mc.frameS=str_nowhere; int_no=1;' },\n"
                  "  other_k:{ x:'1' }, nounderscore:{ }\n"
                  " } }");
    auto btn = p.el<privacy::LumButton>("btn_a");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->x(), 10);
    EXPECT_EQ(btn->y(), 3);  // the pairs after a failing one still apply
    // The 0x80 in '#808080' is 128 and must come out as exactly 0.5, that is 128 / 256; dividing
    // by 255 would give about 0.502 and fail here. The tint belongs to the background child, so
    // the button's own multiplier stays at 1.
    EXPECT_EQ(btn->bg->colorTransform.redMultiplier, 0.5);
    EXPECT_EQ(btn->colorTransform.redMultiplier, 1);
    EXPECT_EQ(btn->txt->tf->x(), 0);  // a path through a text field cannot be set
    EXPECT_TRUE(rt::log::contains("'txt.tf.x': 'tf' is no clip"));
    EXPECT_TRUE(rt::log::contains("element 'btn_a' pair 'nope'"));
    EXPECT_EQ(p.el<privacy::LumVector>("vec_v")->mc->currentFrame(), 2);
    // frameP=2 had already moved the clip when the unknown label failed, and that step is not
    // undone. Frame 2 therefore stays, while int_no, which comes after the fault, is not stored.
    EXPECT_EQ(p.el<privacy::LumVector>("vec_w")->mc->currentFrame(), 2);
    EXPECT_EQ(p.global("int_no"), "absent");  // a missing label fails its command text
    EXPECT_FALSE(p.el("other_k"));
    EXPECT_FALSE(p.el("nounderscore"));
    EXPECT_TRUE(rt::log::contains("element 'other_k' of popup 'p' is of no known kind"));
    p.run("int_w=btn_a.txt.tf.x; str_t=btn_a.txt.tf.text;");
    EXPECT_EQ(p.global("int_w"), "int:0");  // but can be read
    // No pair gave btn_a a text, so this is the label the button has from the start.
    EXPECT_EQ(p.global("str_t"), "str:Accept");
}

TEST(PopupFlow, AMissingPopupLeavesTheShadeAndAnEmptyContainer) {
    Popups p;
    // With no entry to take a first name from, the popup asked for has an empty name. The shade is
    // put up all the same, so the screen is covered although the container holds nothing.
    p.ctrl->parse(" popup_group:{ }");  // a popup list with no popup
    EXPECT_TRUE(p.ctrl->getChildByName("bgShadow"));
    EXPECT_EQ(p.ctrl->curPopUp->numChildren(), 0);
    EXPECT_TRUE(rt::log::contains("[CtrlEU] no popup '' in the popup list"));
}

TEST(PopupFlow, NoPopupOpensBeforeTheFirstParse) {
    Popups p;
    // Before a parse even the shade stays away, unlike the case above, where a list was parsed but
    // held no popup.
    p.ctrl->gotoPopup("x");
    EXPECT_FALSE(p.ctrl->getChildByName("bgShadow"));
}

TEST(PopupFlow, TheConsentButtonOpensTheParentsPopupOrTheAdNetworksForm) {
    Popups p;
    // popup_parents_flag stands second so that the parse opens "first" and not the popup under
    // test. The goto=game after it clears the screen before the button is tried.
    p.ctrl->parse(" popup_group:{ first:{ ctrl_a:{} }, popup_parents_flag:{ txt_flag:{ text:'Parents' } } }");
    p.run("goto=game;");
    p.ctrl->btnMainConsent->setScaleX(1);
    p.h->stage().addChild(p.ctrl->btnMainConsent);
    p.ctrl->btnMainConsent->setPosition(100, 100);
    // int_fundingchoice has no value yet, so the press takes the branch that opens
    // popup_parents_flag.
    p.h->tap(100, 100);
    EXPECT_EQ(p.global("int_from_menu"), "int:1");
    EXPECT_TRUE(p.el("txt_flag"));
    EXPECT_TRUE(rt::log::contains("[CtrlEU] show consent form normal popup"));
    // With funding choice the ad network's form opens (status 3); before advertising consent exists
    // the press only marks int_from_menu.
    p.run("int_fundingchoice=1; goto=game;");
    p.h->tap(100, 100);
    EXPECT_TRUE(rt::log::contains("[CtrlEU] the consent form cannot open: Call init method first"));
    auto form = std::make_shared<rt::ext::FakeAdConsentForm>();
    form->status = 3;
    rt::ext::registry().install(rt::ext::AdConsentForm::NAME, form);
    privacy::AdvertConsent::init();
    // The log is emptied so that the messages checked below can come only from the next press and
    // not from the refused one before it.
    rt::log::clear();
    p.h->tap(100, 100);
    p.h->tick(4);
    // The order matters: consent information is updated, then the form is loaded, then shown. No
    // int_age was stored in this test, and the update is then made with underAge=0.
    EXPECT_EQ(form->calls, (std::vector<std::string>{"update:underAge=0", "loadForm", "showForm"}));
    EXPECT_TRUE(rt::log::contains("[BootUp] ==================== RESUME CONSENT BUTTON"));
    EXPECT_TRUE(rt::log::contains("[BootUp] installed games write : 0"));
    // The press has set int_from_menu, but the report leaves that flag out while it carries
    // int_fundingchoice.
    EXPECT_NE(p.ctrl->values().reportQuery().find("int_fundingchoice=1"), std::string::npos);
    EXPECT_EQ(p.ctrl->values().reportQuery().find("int_from_menu"), std::string::npos);
}

TEST(PopupFlow, TheGeometryCompoundsPerParse) {
    Popups p;
    privacy::PrivacyPolicy::INS()->popupSize = 1.19;
    // At this ratio, about 1.667, the horizontal scale comes out the same as the vertical one, so
    // both can be compared with popupSize alone.
    p.ctrl->aspectStageWH = 1280.0 / 768;
    p.ctrl->parse(CtrlEU::DEFAULT_SCRIPT);
    EXPECT_DOUBLE_EQ(p.ctrl->curPopUp->scaleY(), 1.19);
    EXPECT_DOUBLE_EQ(p.ctrl->curPopUp->scaleX(), 1.19);
    // A second parse multiplies the scale that is already there: 1.19 becomes 1.19 * 1.19 =
    // 1.4161. The x of 10 set by this script is multiplied by the whole of it and ends at 14.161,
    // so parsing twice does not give the same layout as parsing once.
    p.ctrl->parse("curPopUp.x:'10'");
    EXPECT_DOUBLE_EQ(p.ctrl->curPopUp->scaleY(), 1.19 * 1.19);
    EXPECT_DOUBLE_EQ(p.ctrl->curPopUp->x(), 10 * 1.19 * 1.19);
}

// ---------------------------------------------------------------- the store across starts

std::string storedLevel(const std::string& dir) {
    // Reads the saved globals straight from the database file over a separate read-only
    // connection, so it sees what has been committed and not what the running table holds. A
    // missing file, table or row gives an empty string, which the first check of the store test
    // counts on.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2((dir + "/app-storage/stores.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE store='lumEU' AND key='level'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Finalizing accepts a null statement, so a failed prepare needs no branch of its own. It
        // has to come before the close, because SQLite refuses to close a connection that still
        // has open statements. The close also runs after a failed open, which can leave a handle
        // to free.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST(PopupStore, SavedValuesComeBackAndLaterChangesAreFlushedAtOnce) {
    // mkdtemp writes the unique letters over the XXXXXX in place, which is why the path is a
    // writable string and is passed by data(). Afterwards dir names the real directory.
    std::string dir = (std::filesystem::temp_directory_path() / "washday-popups-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    {
        // The braces end this start before the next one opens the same directory, so second can
        // know the values only from the store.
        Popups first(dir);
        first.ctrl->parse(kTwoPopups);
        // int_age as null and num_k as NaN (the text x is no number) are the hard cases for a
        // save, since a reload must keep them apart.
        first.run("int_agree=1; str_country=str_EU; int_age=null; num_k=str_x;");
        EXPECT_EQ(storedLevel(dir), "");  // nothing saved before save or goto=game
        first.run("goto=game;");
        EXPECT_NE(storedLevel(dir).find("\"str_country\":\"EU\""), std::string::npos);
        first.run("str_country=str_US;");  // live: written and committed at once
        EXPECT_NE(storedLevel(dir).find("\"str_country\":\"US\""), std::string::npos);
    }
    {
        Popups second(dir);
        EXPECT_EQ(second.global("int_agree"), "int:1");
        EXPECT_EQ(second.global("int_age"), "none");
        // JSON has no NaN, yet num_k has to come back as NaN and not as none like int_age.
        EXPECT_EQ(second.global("num_k"), "num:NaN");
        EXPECT_EQ(second.global("int_callback"), "int:1");
        EXPECT_EQ(second.ctrl->defaultSettingsData, kTwoPopups);
        // No goto=game has run in this start. Having loaded saved values is enough for a change to
        // be written at once.
        second.run("int_agree=0;");
        EXPECT_NE(storedLevel(dir).find("\"int_agree\":0"), std::string::npos);
    }
    {
        Popups fresh(dir, false);  // without loading, the table starts empty
        EXPECT_EQ(fresh.global("int_agree"), "absent");
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- hostile scripts

TEST(PopupHostile, BadScriptsNeitherCrashNorHangAndTheFlowCanStillEnd) {
    std::string huge;
    // Every value consists of the characters that open a brace, open a bracket group and end a
    // command, so the scanners have to skip 60,000 false openings.
    for (int i = 0; i < 60000; ++i) huge += " a" + std::to_string(i) + ":'{[;'";
    std::string deep(200000, '[');
    std::string many = " popup_group:{ p:{";
    for (int i = 0; i < 3000; ++i) many += " ctrl_" + std::to_string(i) + ":{ onStart:'int_n=1;' }";
    many += " } }";
    std::string recursion = " popup_group:{ p:{";
    // All ten elements reopen their own popup while it is being built. Without a bound the work
    // would grow tenfold with every level, 1,000 builds at the third one alone, and would not end.
    for (int i = 0; i < 10; ++i) recursion += " ctrl_" + std::to_string(i) + ":{ onStart:'goto=p;' }";
    recursion += " } }";
    // The rows cover torn syntax, unknown art and element kinds, popups that open each other, a
    // link that reopens its own popup, handlers that set themselves, and odd bytes. The last row
    // starts with std::string(1, '\0') because a zero byte inside a plain literal would end the
    // text there.
    const std::vector<std::string> scripts = {
        "", "'", "{", "}", "popup_group", "popup_group:{", "popup_group:{{{{", "onStart:'[[[[", "onStart:'if (((( [",
        " popup_group:{ p:{ bad_kind:{ x:'1' }, pic_p:{ defPic:'NoSuchArt' }, vec_v:{ defPic:'NoSuchArt' } } }",
        " popup_group:{ a:{ ctrl_a:{ onStart:'goto=b;' } }, b:{ ctrl_b:{ onStart:'goto=a;' } } }",
        " popup_group:{ a:{ ctrl_a:{ onStart:'goto=missing;' } } }",
        " popup_group:{ a:{ txt_t:{ text:'</a> x <a color=0x123456 onPress=[goto=a;]>y' } } }",
        " onStart:'ctrl_x.onStart=cmd_ctrl_x.onStart=cmd_x; " + deep + "'",
        huge, many, recursion,
        " popup_group:{ a:{ txt_t:{ text:'ctrl_a.onStart=txt_t.tf.text;ctrl_a.onStart=txt_t.tf.text;' },"
        " ctrl_a:{ onStart:'ctrl_a.onStart=txt_t.tf.text;' } } }",
        std::string(1, '\0') + "\xff\xfe popup_group:{ p:{ txt_a:{ text:'\xc3' } } }",
    };
    for (const auto& script : scripts) {
        Popups p;
        Hook hook;
        p.ctrl->parse(script);
        p.h->tick(3);
        // Whatever state the script left behind, one call must still end the flow and reach the
        // hook exactly once. The message shows 80 characters because the largest script runs to
        // hundreds of thousands.
        p.ctrl->gotoPopup("game");
        EXPECT_EQ(hook.calls, 1) << script.substr(0, 80);
    }
}

TEST(PopupHostile, RecursionStopsAtItsBounds) {
    struct Row {
        std::string script, log;
    };
    std::string fan = " popup_group:{ p:{";
    for (int i = 0; i < 10; ++i) fan += " ctrl_" + std::to_string(i) + ":{ onStart:'goto=p;' }";
    fan += " } }";
    // The first row goes down a single path until the depth limit stops it. The second branches
    // ten ways per level, so it collects so many faults that the log itself is cut off. The third
    // leaves 100 bracket groups open.
    const std::vector<Row> rows = {
        {" popup_group:{ a:{ ctrl_a:{ onStart:'goto=b;' } }, b:{ ctrl_b:{ onStart:'goto=a;' } } }", "nested too deeply"},
        {fan, "more faults in this run are not logged"},
        {" onStart:'int_a=1; " + std::string(100, '[') + "int_b=1;'", "never closed"},
    };
    for (const auto& r : rows) {
        Popups p;
        p.ctrl->parse(r.script);
        EXPECT_TRUE(rt::log::contains(r.log)) << r.script.substr(0, 60);
        // Interrupted popups go on adding elements to the same container, as the goto test above
        // shows, so the limit has to hold for the container as a whole and not just for one popup.
        EXPECT_LE(p.ctrl->curPopUp->numChildren(), static_cast<int>(CtrlEU::kMaxElementsPerPopup)) << r.script.substr(0, 60);
    }
}

// ---------------------------------------------------------------- the dev server's sample

TEST(PopupSample, TheDevServerAnswersTheConsentRouteWithTheSampleScript) {
    devserver::DevServer server;
    Popups p;
    rt::net::setTransport({});  // real HTTP to the dev server
    std::string body;
    rt::net::Request req;
    req.url = server.url("/consent.php?&application_id=com.washday.game&os=LNX");
    rt::net::send(req, [&](const rt::net::Response& r) { body = r.body; });
    // The reply arrives through the callback some time after send returns. A body that is still
    // empty means no answer yet, and the wait gives up at its limit instead of hanging.
    ASSERT_TRUE(rt::net::waitFor([&] { return !body.empty(); }, 5000));
    EXPECT_EQ(body, popuptest::sampleScript());
    p.ctrl->parse(body);
    EXPECT_TRUE(p.el("agebtns20_age"));
    EXPECT_EQ(p.global("str_country"), "str:EU");
}

}  // namespace

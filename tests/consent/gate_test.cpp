// The consent gate at start-up against the dev server: a new player through the popups, a
// returning player, and a server that refuses, stays silent, answers empty, with an error status,
// with garbage or with several megabytes; the game always reaches the menu and keeps nothing of a
// bad answer.
#include "GateTestSupport.h"

namespace {

using namespace gatetest;

TEST_F(Gate, ANewPlayerAnswersThePopupsAndTheGameStarts) {
    start();
    EXPECT_FALSE(gate()->isInit());
    h->tick();  // initRoot: the script and the privacy text are asked for
    ASSERT_EQ(scriptRequests(), 1u);
    EXPECT_EQ(requestsTo("/consent.php")[0].query, "&application_id=com.washday.game&os=LNX");
    h->tick();  // the answer: the preloader hides, the first popup opens
    EXPECT_FALSE(m()->bar_content()->visible());
    answerAsAnAdult();
    // goto=game ran the whole chain within the press: no advert or identifier extension here.
    EXPECT_TRUE(gate()->isInit());
    EXPECT_EQ(acquired, 1);
    EXPECT_EQ(m()->preloaderActive, rt::Value(0));
    EXPECT_TRUE(m()->bar_content()->visible());
    EXPECT_EQ(m()->bar_content()->currentFrame(), 1);
    EXPECT_TRUE(gate()->isIBA());
    EXPECT_EQ(gate()->agree(), 1);
    EXPECT_EQ(gate()->os(), "LNX");
    EXPECT_EQ(gate()->getContentRating(), "G");
    EXPECT_EQ(gate()->approximativeRegion().value_or(""), "EU");
    h->tick(2);
    ASSERT_EQ(reports().size(), 1u) << "one consent report";
    auto report = reports()[0];
    EXPECT_EQ(report.queryValue("int_age"), "18");
    EXPECT_EQ(report.queryValue("str_os"), "LNX");
    EXPECT_EQ(report.query.find("int_from_menu"), std::string::npos);
    EXPECT_EQ(storedLevel().value("int_callback", -1.0), 0.0) << "the delivered report is no longer due";
    EXPECT_EQ(storedScript(), devserver::DevServer::consentScript()) << "kept for the next start";
    ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 8000));
    EXPECT_EQ(acquired, 1);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(Gate, AReturningPlayerGoesStraightOn) {
    serveScript(" btnMainConsent.scaleX:'0', onStart:' int_iba=1;',\n popup_group:{ p:{ btn_ok:{ text:'OK',"
                " onPress:'int_agree=1; btnMainConsent=1; goto=game;' } } }");
    start();
    h->tick(2);
    ASSERT_TRUE(tapPopup("btn_ok"));
    ASSERT_TRUE(gate()->isInit());
    h->tick(2);
    ASSERT_EQ(reports().size(), 1u);
    restart();
    EXPECT_FALSE(gate()->isInit());
    h->tick();  // initRoot: the saved script runs again and the chain runs in the same tick
    EXPECT_TRUE(gate()->isInit());
    EXPECT_EQ(acquired, 1);
    EXPECT_EQ(ctrl()->btnMainConsent->scaleX(), 1) << "the consent button's scale comes back";
    EXPECT_FALSE(ctrl()->element("agebtns20_age")) << "no popup";
    h->tick(3);
    EXPECT_EQ(scriptRequests(), 0u) << "no script request";
    EXPECT_TRUE(reports().empty()) << "no report: the last one was delivered";
    EXPECT_EQ(requestsTo("/privacy.mobile.html").size(), 1u);
}

// A saved script whose top-level commands end the flow themselves runs the chain inside the
// parse, and the answered player's own pass then ends at the guard.
TEST_F(Gate, ASavedScriptThatEndsTheFlowRunsTheChainTwice) {
    serveScript(answeringScript("int_agree=1; int_callback=0;"));
    start();
    h->tick(2);
    ASSERT_TRUE(gate()->isInit());
    restart();
    h->tick();
    EXPECT_TRUE(gate()->isInit());
    EXPECT_EQ(acquired, 1);
    EXPECT_TRUE(rt::log::contains("[BootUp] startApp() prevent from executing more..."));
    EXPECT_EQ(scriptRequests(), 0u);
}

// A user whose agreement holds another value than 1 is asked again, and the chain runs at once.
TEST_F(Gate, AnAgreementOtherThanOneAsksTheServerAgain) {
    serveScript(answeringScript("int_agree=0; int_callback=0;"));
    start();
    h->tick(2);
    ASSERT_TRUE(gate()->isInit());
    restart();
    h->tick();
    EXPECT_TRUE(gate()->isInit()) << "the chain ran at once";
    h->tick();
    EXPECT_EQ(scriptRequests(), 1u);
    EXPECT_TRUE(rt::log::contains("[BootUp] startApp() prevent from executing more..."));
}

// Answers that are no script: each brings the built-in script, where the Parts say, and the
// start reaches the menu; nothing of them is kept.
struct BadAnswer {
    const char* what;
    devserver::Switches sw;
    int defaultOnTick;  // ticks of the script watcher when the built-in script takes over
    bool forcedReport;
};

TEST_F(Gate, ABadAnswerBringsTheBuiltInScript) {
    devserver::Switches refuse, status500, empty, garbage, status404;
    refuse.refuse = true;
    status500.status = 500;
    status404.status = 404;
    empty.empty = true;
    garbage.garbage = true;
    const BadAnswer cases[] = {
        {"refused", refuse, 1, true},
        {"500", status500, 1, true},
        {"404", status404, 1, true},
        {"empty", empty, 151, false},
        {"garbage", garbage, 151, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearRequests();
        server->setSwitches("/consent.php", c.sw);
        start();
        h->tick();  // initRoot
        ASSERT_TRUE(h->runUntil([&] { return facade()->scriptTaken(); }, 8000));
        EXPECT_EQ(facade()->popupRequestDelay(), c.defaultOnTick == 1 ? 1 : 151);
        EXPECT_TRUE(gate()->isInit());
        EXPECT_TRUE(rt::log::contains("[PrivacyPolicy] loadDefaultGlobVar()"));
        EXPECT_EQ(storedScript(), PrivacyPolicy::BUILT_IN_SCRIPT) << "nothing of the bad answer is kept";
        EXPECT_EQ(global("int_iba").toInt32(), 1);
        EXPECT_TRUE(global("int_agree").isNone());
        h->tick(2);
        EXPECT_EQ(scriptRequests(), 1u) << "asked once";
        EXPECT_EQ(reports().size(), c.forcedReport ? 1u : 0u);
        ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 8000));
        server->clearSwitches();
    }
}

TEST_F(Gate, ASilentServerGetsItsTimeAndALateAnswerIsIgnored) {
    devserver::Switches hold;
    hold.hold = true;
    server->setSwitches("/consent.php", hold);
    start();
    h->tick();  // initRoot: the watcher counts from here
    ASSERT_TRUE(h->runUntil([&] { return facade()->popupRequestDelay() == 150; }, 8000));
    EXPECT_FALSE(facade()->scriptTaken());
    EXPECT_FALSE(gate()->isInit());
    h->tick();
    EXPECT_EQ(facade()->popupRequestDelay(), 151);
    EXPECT_TRUE(facade()->scriptTaken()) << "the built-in script on the 151st tick";
    EXPECT_TRUE(gate()->isInit());
    // The answer comes now: its request was closed, so it is never seen.
    server->clearSwitches();
    server->releaseHeld();
    h->tick(5);
    EXPECT_FALSE(ctrl()->element("agebtns20_age"));
    EXPECT_EQ(storedScript(), PrivacyPolicy::BUILT_IN_SCRIPT);
    EXPECT_TRUE(reports().empty()) << "no report is forced on the time-out path";
    EXPECT_EQ(scriptRequests(), 1u);
}

TEST_F(Gate, AScriptOfSeveralMegabytesStillReachesTheMenu) {
    std::string huge = " btnMainConsent.scaleX:'0',";
    while (huge.size() < (4u << 20)) huge += " pad_" + std::to_string(huge.size()) + ":'" + std::string(200, 'x') + "',";
    // Sent as it is (a text type would have the server compress four megabytes for the test).
    server->route("/consent.php", devserver::Answer{200, huge, "application/octet-stream", 0, false, false, {}});
    start();
    ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 12000));
    EXPECT_TRUE(gate()->isInit());
    EXPECT_EQ(storedScript(), PrivacyPolicy::BUILT_IN_SCRIPT) << "a script that opens nothing is not kept";
}

TEST_F(Gate, ACorruptConsentStoreReadsAsNoValues) {
    start();
    h->tick(2);
    answerAsAnAdult();
    h->tick(2);
    auto store = rt::store::Store::open(privacy::CtrlEU::SAVE_NAME);
    ASSERT_TRUE(store.set("level", rt::store::StoreValue("not a table")));
    ASSERT_TRUE(store.flush());
    restart();
    h->tick();
    EXPECT_TRUE(global("int_agree").isNone()) << "the table is not restored: a new player again";
    h->tick();
    EXPECT_EQ(scriptRequests(), 1u);
    EXPECT_TRUE(rt::log::contains("[CtrlEU] the stored table 'level' of 'lumEU' is no table"));
}

}  // namespace

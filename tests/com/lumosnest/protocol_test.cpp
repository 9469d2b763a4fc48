// What the library sends and how it takes the answers: a tap's event, store page and click report;
// nothing identifying for a child; encoded values and masked diagnostics; only safe links; and
// answers of every wrong kind, which leave the game going.
#include "com/lumosnest/LumosTestSupport.h"

#include "runtime/media/Media.h"
#include "runtime/net/Net.h"

namespace lumostest {
namespace {

using Fault = CrossPromo::Fault;

// Records, at each link, how many requests had gone out before it.
// Serves `auth` (a JSON document) for the auth request; the other routes answer as usual.
void serveAuth(devserver::DevServer& server, const nlohmann::json& auth) {
    // The body is captured by value because the handler stays registered after this function has
    // returned.
    auto body = auth.dump();
    server.route("/index.php", [&server, body](const devserver::Request& r) {
        // One path serves all commands and the r parameter tells them apart, so the handler must
        // also answer the reports, which get a plain ok.
        if (r.queryValue("r") == "getAuth/index") {
            devserver::Answer a;
            a.body = body;
            return a;
        }
        devserver::Answer a;
        a.body = "{\"result\": \"ok\"}";
        return a;
    });
}

TEST_F(LumosGame, ATapGivesTheEventThenTheStorePageThenTheClickReportAndADragNothing) {
    start();
    auto ordered = std::make_shared<OrderedLinks>();
    rt::setLinkOpener(ordered);
    untilStarted();
    openScreen();
    ASSERT_TRUE(screenOpen());
    // 99 is a value the handler cannot produce here, so a handler that never ran is told apart
    // from one that ran before any link was opened.
    size_t linksAtEvent = 99;
    LumosNest::DISPACHER().on(LumosNest::MOREAPPS_CLICKED, [&](rt::Event&) { linksAtEvent = ordered->opened.size(); });
    auto row0 = rowCentre(0);
    ASSERT_TRUE(row0);
    // Taken right before the tap: if the opener then notes the same number, no request went out
    // between the tap and the store page.
    size_t before = rt::net::record().size();
    h->tap(row0->x, row0->y);
    EXPECT_EQ(log.events, std::vector<std::string>{LumosNest::MOREAPPS_CLICKED});
    EXPECT_EQ(linksAtEvent, 0u) << "the event comes first";
    ASSERT_EQ(ordered->opened.size(), 1u);
    EXPECT_EQ(ordered->opened[0].first, "market://details?id=com.example.bubblebath");
    EXPECT_EQ(ordered->requestsBefore[0], before) << "the store page opens before the report goes out";
    h->tick();
    auto clicks = requests("sendData/moreappsClick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].query, "r=sendData/moreappsClick&id_campaign=101&game_id=11&master_id=7&device_id=" + kTracking);
    EXPECT_TRUE(screenOpen()) << "the screen stays open";

    // A press, a drag of more than 3 stage units in one tick, a release on the same row: nothing.
    auto row1 = rowCentre(1);
    ASSERT_TRUE(row1);
    // The pointer comes back to where it was pressed before the release, so the end points alone
    // would look like a tap; the movement in between has to be remembered. Each move gets its own
    // tick because the distance is judged per tick.
    h->move(row1->x, row1->y);
    h->press(row1->x, row1->y);
    h->tick();
    h->move(row1->x, row1->y - 6);
    h->tick();
    h->move(row1->x, row1->y);
    h->tick();
    h->release(row1->x, row1->y);
    h->tick();
    // A press on one row and a release on another: nothing either.
    auto row2 = rowCentre(2);
    // No tick runs between this press and the release, so what is tested is the change of row
    // rather than the drag rule above.
    h->move(row1->x, row1->y);
    h->press(row1->x, row1->y);
    h->move(row2->x, row2->y);
    h->release(row2->x, row2->y);
    h->tick();
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(ordered->opened.size(), 1u);
    EXPECT_EQ(count("sendData/moreappsClick"), 1);
}

TEST_F(LumosGame, WithAChildsConsentNoRequestCarriesAnIdentifier) {
    Consent child = Consent::child();
    // With an identifier present, the checks below show that it is withheld, not merely that there
    // was none to send.
    child.tracking = kTracking;  // even when the device had one
    start(child);
    untilStarted();
    openScreen();
    auto row = rowCentre(3);
    ASSERT_TRUE(row);
    h->tap(row->x, row->y);
    h->advance(6100);
    net->notify();
    LumosNest::sendBannerClick("11", 101, 7);
    LumosNest::impressionBannerV2(101, 11);
    h->tick(3);
    auto all = server.requests();
    // Guards the loop below, which would pass without checking anything if no requests had been
    // made.
    ASSERT_GE(all.size(), 5u);
    for (const auto& r : all) {
        SCOPED_TRACE(r.path + "?" + r.query);
        for (const auto* fields : {&r.queryFields, &r.form}) {
            for (const auto& [name, value] : *fields) {
                EXPECT_EQ(value.find(kTracking), std::string::npos) << name;
                EXPECT_EQ(value.find("fake-vendor-id"), std::string::npos) << name;
                if (name == "udid" || name == "device_id") {
                    // The field is still sent, with the four letters null as its value, instead of
                    // being left out.
                    EXPECT_EQ(value, "null") << name;
                }
            }
        }
    }
}

TEST_F(LumosGame, QueryValuesArePercentEncodedAndDiagnosticsMasked) {
    Consent c = Consent::adult();
    // Holds what would break a query if sent raw: & and = would start a new field, and the space,
    // the slash and the two bytes of the accented letter need escapes as well. The space must
    // become %20, not a plus sign.
    c.tracking = "id&x=1 2/\xC3\xA9";
    start(c);
    untilStarted();
    auto auth = requests("getAuth/index");
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_NE(auth[0].query.find("&udid=id%26x%3D1%202%2F%C3%A9&"), std::string::npos) << auth[0].query;
    EXPECT_EQ(auth[0].queryValue("udid"), *c.tracking);
    EXPECT_EQ(auth[0].queryValue("instantiate"), "true");

    const std::string line = LumosNest::testEventText();
    // rfind with position 0 can match at the very start only, so this is a prefix test.
    EXPECT_EQ(line.rfind("[Request : getAuth()]:" + server.baseUrl() + "index.php?r=getAuth/index&key=", 0), 0u) << line;
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(line.find("id%26x"), std::string::npos) << line;
    // Free text instead of a request address: the masking has to find the values wherever they
    // stand in a line.
    LumosNest::debugLog("Device Id : fake-vendor-id, key " + kKey);
    EXPECT_EQ(LumosNest::testEventText().find("fake-vendor-id"), std::string::npos);
    EXPECT_EQ(LumosNest::testEventText().find(kKey), std::string::npos);
}

TEST_F(LumosGame, OnlyWebAndStoreLinksAreOpened) {
    const std::vector<std::pair<std::string, bool>> links_ = {
        {"https://example.com/game?id=1", true}, {"market://details?id=com.example.a", true},
        {"itms-apps://apps.example.com/app/id1", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false}, {"intent://scan/#Intent;end", false}, {"https://example.com/a b", false},
        {"", false}};
    std::vector<nlohmann::json> games;
    for (size_t i = 0; i < links_.size(); ++i) {
        // Campaigns 500 to 507 with game 1 give the keys 500_1 to 507_1, so no two entries share a
        // key and position i in the list belongs to link i.
        auto g = entry(500 + static_cast<int>(i), 1, "Game " + std::to_string(i), "", "2024-01-01");
        g["market_url"] = links_[i].first;
        games.push_back(g);
    }
    serveAuth(server, {{"success", true}, {"master_id", 1}, {"moreapps", listOf(games)}});
    start();
    untilStarted();
    openScreen();
    for (size_t i = 0; i < links_.size(); ++i) {
        SCOPED_TRACE(links_[i].first);
        auto record = more()->getGameInfo(static_cast<int>(i));
        ASSERT_TRUE(record);
        size_t before = links->opened.size();
        // Called directly, without a tap on a row, so all eight records can be tried wherever they
        // stand in the list. Three of them open a link, yet eight reports are expected at the end.
        LumosNest::moreAppSendClick(record);
        EXPECT_EQ(links->opened.size() - before, links_[i].second ? 1u : 0u);
    }
    h->tick();
    EXPECT_EQ(count("sendData/moreappsClick"), static_cast<int>(links_.size())) << "every tap is reported";
}

TEST_F(LumosGame, BadServersLeaveTheGameGoing) {
    struct Case {
        const char* what;
        Fault fault;
    };
    const std::vector<Case> cases = {{"404", Fault::NotFound},        {"500", Fault::ServerError},
                                     {"refused", Fault::Refuse},      {"not JSON", Fault::NotJson},
                                     {"members missing", Fault::Missing}, {"no answer", Fault::Hold}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers held by an earlier case are released before the next fault is set, so they
        // cannot reach into the new run.
        server.releaseHeld();
        switches(fault(c.fault));
        start();
        untilStarted();
        ASSERT_TRUE(h->runUntil([&] { return m()->currentFrame() == 2; }, 8000)) << "the menu comes";
        h->advance(1600);
        openScreen();
        EXPECT_FALSE(screenOpen()) << "nothing usable to show";
        EXPECT_TRUE(log.events.empty());
        ASSERT_TRUE(h->tap("main.play_btn"));
        EXPECT_TRUE(h->runUntil([&] { return m()->currentFrame() == 5; }, 3000)) << "the game plays on";
        h.reset();
    }
    // The last case holds its answers, so some may still be waiting here. Normal service is
    // restored first, then they are let go.
    switches({});
    server.releaseHeld();
}

TEST_F(LumosGame, AnswersOfTheWrongShapeAreSkipped) {
    // 300 opening and 300 closing brackets are well-formed JSON, so the depth is the one thing
    // wrong with this body.
    std::string deep(300, '[');
    deep += std::string(300, ']');
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"a list", "[]"},
        {"a text", "\"success\""},
        {"nested too deep", deep},
        {"moreapps a list", R"({"success": true, "moreapps": []})"},
        {"games an object", R"({"success": true, "moreapps": {"total": 3, "games": {"a": 1}}})"},
        {"total a text, entries of every kind",
         R"({"success": true, "master_id": "12x", "moreapps": {"total": "4", "games": [1, "x", null, {"campaign_id": "7", "id_game": "x", "title": 5}]}})"},
        {"total beyond the list", R"({"success": true, "moreapps": {"total": 1000000000000, "games": [{"campaign_id": 8, "id_game": 9}]}})"},
        {"negative and huge ids", R"({"success": true, "moreapps": {"total": 2, "games": [{"campaign_id": -4, "id_game": 1e300}, {"campaign_id": 2147483648, "id_game": -2147483648}]}})"},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        server.route("/index.php", devserver::Answer{200, body, "application/json", 0, false, false, {}});
        start();
        untilStarted();
        openScreen();
        // The list may be empty for a given body. What must hold is that a listed key leads to a
        // record, and that this record yields the same key again.
        for (const auto& key : more()->viewList()) {
            auto r = more()->record(key);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->key(), key);
        }
        h->tick(60);  // icon tries of records without an address
        h.reset();
    }
    // Of the entries of every kind only the object counts: campaign "7", game "x" make "7_0".
    server.route("/index.php", devserver::Answer{200, bodies[5].second, "application/json", 0, false, false, {}});
    // Index 5 counts from zero and means the body with the text total, so a body inserted before
    // it would shift this check to another one.
    start();
    untilStarted();
    EXPECT_EQ(more()->viewList(), std::vector<std::string>{"7_0"});
    // The master id "12x" gives 0, not 12: a text that is not wholly a number is not read up to
    // its first letter, whereas the campaign "7" is accepted as 7.
    EXPECT_EQ(LumosNest::master_id(), 0);
    EXPECT_TRUE(LumosNest::moreGamesEnable());
}

TEST_F(LumosGame, AHugeListIsCut) {
    auto s = CrossPromo::Switches{};
    s.games = 5000;
    switches(s);
    start();
    untilStarted();
    // The cut applies to the list itself, before the screen is opened, so the screen and the icon
    // queue then work with the shortened list.
    EXPECT_EQ(more()->viewList().size(), MoreGamesApp::kMaxGames);
    openScreen();
    EXPECT_TRUE(screenOpen());
    // Long enough for the first icon tries, which start at tick 30, to run with the list at its
    // limit.
    h->tick(60);
}

}  // namespace
}  // namespace lumostest

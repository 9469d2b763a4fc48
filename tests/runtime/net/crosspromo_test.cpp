// The dev server's cross-promotion routes: the default content and every switch.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "runtime/core/Scheduler.h"
#include "runtime/net/Net.h"

namespace {

using devserver::CrossPromo;
using Fault = CrossPromo::Fault;

// Gives each test a fresh server with default content and switches, plus blocking helpers that
// hide the loop.
struct Promo : ::testing::Test {
    devserver::DevServer server;
    void SetUp() override {
        rt::scheduler().reset();
        rt::net::cancelAll();
    }
    void TearDown() override {
        server.releaseHeld();
        rt::net::cancelAll();
    }
    rt::net::Response get(const std::string& path) {
        std::optional<rt::net::Response> got;
        rt::net::Request r;
        r.url = server.url(path);
        // The request gives up at 4000 ms, before the 5000 ms wait ends, so a hanging route comes
        // back as an error response.
        r.timeoutMs = 4000;
        rt::net::send(r, [&](const rt::net::Response& res) { got = res; });
        rt::net::waitFor([&] { return got.has_value(); }, 5000);
        // With no answer at all the caller gets a default Response, so tests can read its fields
        // without checking first.
        return got.value_or(rt::net::Response{});
    }
    // Parsing throws on a body that is not JSON, and the NotJson test relies on that.
    nlohmann::json json(const std::string& path) { return nlohmann::json::parse(get(path).body); }
};

TEST_F(Promo, TheDefaultContentListsMadeUpGamesWithTheirIcons) {
    auto auth = json("/index.php?r=getAuth/index&key=k&install=true");
    EXPECT_EQ(auth["success"], true);
    EXPECT_EQ(auth["master_id"], 7);
    const auto& games = auth["moreapps"]["games"];
    ASSERT_EQ(auth["moreapps"]["total"], 10);
    ASSERT_EQ(games.size(), 10u);
    EXPECT_EQ(games[0]["title"], "Bubble Bath Party");
    // icon_url is a full address under the server's base, while the banner entry below carries
    // just the file name.
    EXPECT_EQ(games[0]["icon_url"], server.baseUrl() + "images/uploads/bubble-bath.png");
    EXPECT_EQ(auth["banners"]["total"], 3);
    EXPECT_EQ(auth["banners"]["games"][0]["icon"], "bubble-bath.png");
    auto icon = get("/images/uploads/bubble-bath.png");
    EXPECT_EQ(icon.status, 200);
    // A PNG starts with one non-text byte followed by the letters PNG, hence the offset 1.
    EXPECT_EQ(icon.body.substr(1, 3), "PNG");
    EXPECT_EQ(json("/index.php?r=campaign/viewMoreapps")["games"].size(), 10u);
    EXPECT_EQ(json("/index.php?r=sendData/moreappsClick&id_campaign=1")["result"], "ok");
    EXPECT_EQ(get("/index.php?r=sendData/impression").body, "ok");
    EXPECT_EQ(get("/index.php?r=nothing").status, 404);
}

TEST_F(Promo, SwitchesMakeTheAnswersGoWrong) {
    // Builds new Switches on each call, so nothing carries over from the previous step. An empty
    // route set applies the fault everywhere, as the image request under ServerError shows.
    auto set = [&](Fault f, std::set<std::string> routes = {}) {
        CrossPromo::Switches s;
        s.fault = f;
        s.routes = std::move(routes);
        server.crossPromo().setSwitches(s);
    };
    set(Fault::NotFound, {"auth"});
    EXPECT_EQ(get("/index.php?r=getAuth/index").status, 404);
    EXPECT_EQ(get("/index.php?r=campaign/viewMoreapps").status, 200) << "other routes as usual";
    set(Fault::ServerError);
    EXPECT_EQ(get("/images/uploads/bubble-bath.png").status, 500);
    set(Fault::Refuse);
    // Status 0 means that no HTTP answer arrived.
    EXPECT_EQ(get("/index.php?r=getAuth/index").status, 0);
    set(Fault::NotJson);
    EXPECT_THROW(json("/index.php?r=getAuth/index"), nlohmann::json::exception);
    EXPECT_EQ(get("/images/uploads/bubble-bath.png").body, "this is not a picture");
    set(Fault::Missing);
    EXPECT_EQ(json("/index.php?r=getAuth/index"), nlohmann::json({{"success", true}}));
    EXPECT_FALSE(json("/index.php?r=campaign/viewMoreapps").contains("games"));
    CrossPromo::Switches s;
    s.authFails = true;
    // 25 exceeds the ten default games, so the list has to repeat them; index 12 is one of the
    // repeats and must carry its own campaign id.
    s.games = 25;
    server.crossPromo().setSwitches(s);
    EXPECT_EQ(json("/index.php?r=getAuth/index")["success"], false);
    auto list = json("/index.php?r=campaign/viewMoreapps");
    ASSERT_EQ(list["games"].size(), 25u);
    EXPECT_EQ(list["games"][12]["campaign_id"], 1103) << "repeated under new campaigns";
    Fault f;
    EXPECT_TRUE(CrossPromo::parseFault("notjson", f));
    EXPECT_EQ(f, Fault::NotJson);
    // An unknown name is reported by the return value, without throwing.
    EXPECT_FALSE(CrossPromo::parseFault("slowly", f));
}

}  // namespace

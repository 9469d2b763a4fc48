// The cross-promotion facade in the game: one start after consent, the auth request and its gate,
// the list gate, the key hooks ahead of the leave dialog, and what the shell hears.
#include "com/lumosnest/LumosTestSupport.h"

#include "com/lumosnest/utils/Data.h"
#include "consent/BootUp.h"
#include "runtime/input/Events.h"
#include "shell/LeaveUi.h"

namespace lumostest {
namespace {

using Fault = CrossPromo::Fault;

// Covers the start from both sides: repeated calls by the preloader must change nothing, and a
// direct second call changes only a few values. Comparing the component pointer shows that no
// second set of components was made.
TEST_F(LumosGame, StartsOnceUnderThePreloadersCallsAndOnlyAfterConsent) {
    start();
    EXPECT_FALSE(LumosNest::inited()) << "the consent gate has not settled yet";
    EXPECT_EQ(LumosNest::age(), "-1");
    untilStarted();
    auto first = more();
    ASSERT_TRUE(first);
    h->advance(3000);  // the preloader calls initByEvent on every tick
    EXPECT_EQ(more(), first) << "the components are made once";
    EXPECT_EQ(count("getAuth/index"), 1);
    EXPECT_EQ(plugin->calls.size(), 1u) << "the extension is started once; the auth request reads its identifier";
    EXPECT_EQ(plugin->calls[0], "deviceUniqueId:vendor");
    EXPECT_EQ(LumosNest::age(), consent::BootUp::instance()->getContentRating());

    // A direct second start takes the banner values and the rating, drops the banner layout, stops.
    LumosNest::show("horizontal", 1, 2, 3, 4, m(), 0, 0, 10, 10, 0);
    LumosNest::initWithData(kKey, 1, -1);
    EXPECT_EQ(LumosNest::testEventText(), "[LumosNest] already initiated");
    EXPECT_EQ(LumosNest::bannerVersion(), 1);
    EXPECT_EQ(LumosNest::bannerAlign(), -1);
    EXPECT_EQ(LumosNest::params(), nlohmann::json({{"key", kKey}}));
    EXPECT_EQ(more(), first);
}

// Compares the whole query text, so the order and spelling of the parameters are fixed here along
// with their values. A change to either has to be made in this test too.
TEST_F(LumosGame, TheAuthQueryFollowsEveryConsentPredicate) {
    const std::string rating = "&age=";
    struct Case {
        const char* who;
        Consent consent;
        std::string install, udid, installed;
    };
    // The three consent-dependent values vary separately. A child has no identifier and still gets
    // install=true, so install follows the right to store and not the identifier. Refused values
    // are sent as the text "null", not left out.
    const std::vector<Case> cases = {
        {"an adult outside the EU", Consent::adult(), "true", kTracking, kKey},
        {"a child outside the EU (no identifier; the maker's games may be named)", Consent::child(), "true", "null",
         kKey},
        {"an adult in the EU who agreed to nothing", Consent::euNone(), "false", "null", "null"},
        {"the gate's own answer on the desktop (no identifier, nothing refused)", Consent::none(), "true", "null",
         kKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        server.clearRequests();
        // Each case starts a new game with its own consent. Install can be true in more than one
        // case only because start begins with nothing stored.
        start(c.consent);
        untilStarted();
        auto auth = requests("getAuth/index");
        ASSERT_EQ(auth.size(), 1u);
        EXPECT_EQ(auth[0].query, "r=getAuth/index&key=" + kKey + "&install=" + c.install + "&udid=" + c.udid +
                                     "&instantiate=true&installed_games=" + c.installed + rating +
                                     consent::BootUp::instance()->getContentRating());
    }
}

TEST_F(LumosGame, InstallIsTrueOnlyOnTheFirstRunThatMayStore) {
    start();
    untilStarted();
    EXPECT_EQ(requests("getAuth/index")[0].queryValue("install"), "true");
    EXPECT_EQ(com::lumosnest::utils::Data::load("UDID"), kTracking);
    EXPECT_EQ(LumosNest::udid(), kTracking);
    server.clearRequests();
    // A restart keeps what was stored, unlike start. The identifier saved in the first run is what
    // turns install to false here.
    ASSERT_TRUE(h->restart());
    untilStarted();
    EXPECT_EQ(requests("getAuth/index")[0].queryValue("install"), "false");

    // A new tracking identifier overwrites the stored one; install stays false.
    consent.tracking = "track-new-2222";
    server.clearRequests();
    ASSERT_TRUE(h->restart());
    untilStarted();
    EXPECT_EQ(requests("getAuth/index")[0].queryValue("install"), "false");
    EXPECT_EQ(com::lumosnest::utils::Data::load("UDID"), "track-new-2222");

    // Without the right to store, nothing is stored and install is never true.
    start(Consent::euNone());
    untilStarted();
    EXPECT_EQ(requests("getAuth/index").back().queryValue("install"), "false");
    EXPECT_FALSE(com::lumosnest::utils::Data::has("UDID"));
}

// The gate is timed from the request, not from its answer. Changes at about 2 s and 4 s are
// dropped rather than queued, and the one at 7 s sends the second request. The later steps repeat
// this with an answer held back by the server.
TEST_F(LumosGame, AtMostOneAuthRequestEverySixSecondsAndALateAnswerDoesNotEndThem) {
    start();
    untilStarted();
    ASSERT_EQ(count("getAuth/index"), 1);
    h->advance(2000);
    net->notify();
    h->advance(2000);
    net->notify();
    h->tick(2);
    EXPECT_EQ(count("getAuth/index"), 1) << "network changes within 6 s of the request are dropped";
    h->advance(3000);
    net->notify();
    h->tick(2);
    EXPECT_EQ(count("getAuth/index"), 2) << "one 7 s after the request sends again";

    // An answer that comes only after the 6 s: the next change 6 s after it may ask again.
    switches(fault(Fault::Hold, {"auth"}));
    h->advance(6500);
    net->notify();
    h->tick(2);
    ASSERT_EQ(count("getAuth/index"), 3);
    h->advance(7000);
    EXPECT_EQ(LumosNest::getAuthLoaded(), 0) << "the gate reopens 6 s after the request";
    // The fault is lifted before the held answer is released, so that this answer and the ones
    // after it go out normally.
    switches({});
    server.releaseHeld();
    h->tick(2);
    EXPECT_EQ(LumosNest::getAuthLoaded(), 1) << "the late answer is taken: " << LumosNest::testEventText();
    h->advance(6100);
    net->notify();
    h->tick(2);
    EXPECT_EQ(count("getAuth/index"), 4);
}

TEST_F(LumosGame, TheListIsRequestedAtMostOnceInOnePointFiveSecondsAndNeverAfterASuccessfulAuth) {
    // The auth request has to fail here, because a successful answer would end the list requests
    // before the 1.5 s gate could be seen working.
    switches(fault(Fault::ServerError, {"auth"}));
    start();
    untilStarted();
    openScreen();
    EXPECT_EQ(count("campaign/viewMoreapps"), 0) << "not in the first 1.5 s";
    EXPECT_FALSE(screenOpen());
    // Three attempts to open the screen: the first falls within 1.5 s and sends nothing, the
    // second sends the only list request, and the third comes after its answer and sends no more.
    // The screen stays shut, so there is no impression either.
    h->advance(1600);
    openScreen();
    EXPECT_EQ(count("campaign/viewMoreapps"), 1);
    EXPECT_FALSE(screenOpen()) << "a list that came by this request alone does not open the screen";
    EXPECT_EQ(more()->viewList().size(), 10u) << "but it fills the list";
    h->advance(1600);
    openScreen();
    EXPECT_EQ(count("campaign/viewMoreapps"), 1) << "an answer to the list request ends them";
    EXPECT_EQ(count("sendData/moreappsImpression"), 0);
}

TEST_F(LumosGame, TheScreenOpensFromTheAuthAnswerAndEveryOpeningIsReported) {
    start();
    untilStarted();
    ASSERT_TRUE(LumosNest::moreGamesEnable());
    openScreen();
    EXPECT_TRUE(screenOpen());
    openScreen();
    auto shown = requests("sendData/moreappsImpression");
    ASSERT_EQ(shown.size(), 2u) << "also when the screen was open already";
    // One request reports the whole list, ten campaign and game pairs joined by commas in list
    // order.
    EXPECT_EQ(shown[0].queryValue("id_campaigns"), "101_11,102_14,103_17,104_20,105_23,106_26,107_29,108_32,109_35,110_38");
    EXPECT_EQ(shown[0].queryValue("master_id"), "7");
    EXPECT_EQ(shown[0].queryValue("device_id"), kTracking);
    h->advance(1600);
    openScreen();
    EXPECT_EQ(count("campaign/viewMoreapps"), 0) << "a successful auth answer ends the list requests";
}

// One key press does one thing: with the screen open it closes the screen and stops there, and the
// next press reaches the leave dialog. The same round is run with Back and then with Menu.
TEST_F(LumosGame, BackAndMenuCloseTheScreenAheadOfTheLeaveDialog) {
    start();
    untilStarted();
    ASSERT_TRUE(h->runUntil([&] { return m()->currentFrame() == 2; }, 8000));
    openScreen();
    ASSERT_TRUE(screenOpen());
    EXPECT_FALSE(h->back()) << "Back's default is always cancelled";
    EXPECT_FALSE(screenOpen());
    EXPECT_EQ(log.events, std::vector<std::string>{LumosNest::MOREAPPS_DISMISSED});
    EXPECT_FALSE(m()->leaveui->onStage()) << "the key went no further";

    EXPECT_FALSE(h->back());
    EXPECT_TRUE(m()->leaveui->onStage()) << "with the screen closed the leave dialog opens";
    // Takes the dialog off again, so that the Menu half begins from the same state and its check
    // that the dialog is not on the stage means something.
    m()->leaveui->removeFromParent();

    openScreen();
    h->menu();
    EXPECT_FALSE(screenOpen());
    EXPECT_FALSE(m()->leaveui->onStage());
    h->menu();
    EXPECT_TRUE(m()->leaveui->onStage());
    // One dismissal from Back and one from Menu. The presses that opened the leave dialog must not
    // add any.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), LumosNest::MOREAPPS_DISMISSED), 2);
}

TEST_F(LumosGame, AnAuthAnswerWithoutGamesClosesTheOpenScreen) {
    start();
    untilStarted();
    openScreen();
    ASSERT_TRUE(screenOpen());
    auto s = CrossPromo::Switches{};
    s.games = 0;
    switches(s);
    // Waits out the 6 s auth gate, so the network change sends a second auth request, which is now
    // answered with no games.
    h->advance(6100);
    net->notify();
    h->tick(3);
    EXPECT_FALSE(screenOpen());
    EXPECT_FALSE(LumosNest::moreGamesEnable());
    EXPECT_EQ(log.events, std::vector<std::string>{LumosNest::MOREAPPS_DISMISSED});
    EXPECT_EQ(more()->viewList().size(), 10u) << "the list keeps its games until the next start";
}

// The server answers but rejects the key. The master id becomes 0, the list state reads -1, and no
// games are taken over, so the More Games screen stays disabled.
TEST_F(LumosGame, ARefusedKeyChangesNothingButTheMasterId) {
    auto s = CrossPromo::Switches{};
    s.authFails = true;
    switches(s);
    start();
    untilStarted();
    EXPECT_EQ(LumosNest::testEventText(), "[LumosNest] Cant't load the LumosNest API. Put a correct game key.");
    EXPECT_EQ(LumosNest::master_id(), 0);
    EXPECT_FALSE(LumosNest::moreGamesEnable());
    EXPECT_EQ(LumosNest::moreGameListloaded(), -1);
    EXPECT_TRUE(more()->viewList().empty());
}

TEST_F(LumosGame, BannerValuesComeFromTheAuthAnswerAndZeroLeavesThemAsTheyWere) {
    // The route handler reads this value while the test changes it. Being atomic, it does not
    // depend on both running in the same thread.
    std::atomic<int> align{1};
    server.route("/index.php", [&](const devserver::Request& r) {
        devserver::Answer a;
        if (r.queryValue("r") != "getAuth/index") return a;
        a.body = nlohmann::json({{"success", true}, {"master_id", 3}, {"banner_version", 1}, {"banner_align", align.load()},
                                 {"moreapps", listOf({})}})
                     .dump();
        return a;
    });
    // The route is in place before the start, so even the first auth answer carries these values.
    // Requests for other routes get a default answer.
    start();
    untilStarted();
    EXPECT_EQ(LumosNest::bannerVersion(), 1);
    EXPECT_EQ(LumosNest::bannerAlign(), 1);
    align = 0;
    h->advance(6100);
    net->notify();
    h->tick(3);
    // Shows that the second request was really sent, so the unchanged alignment comes from the
    // rule that 0 means "leave as it is" and not from a dropped network change.
    EXPECT_EQ(count("getAuth/index"), 2);
    EXPECT_EQ(LumosNest::bannerAlign(), 1);
    EXPECT_EQ(LumosNest::master_id(), 3);
}

TEST_F(LumosGame, WithoutTheExtensionOrTheNetworkNoticeTheStartGoesOn) {
    start();
    // Set after start but before the consent gate settles, which is when the library starts. Both
    // the identifier lookup and the network notice then meet an unsupported platform.
    plugin->isPresent = false;
    net->supported = false;
    untilStarted();
    EXPECT_EQ(count("getAuth/index"), 1) << "the auth request is sent all the same";
    EXPECT_TRUE(LumosNest::moreGamesEnable());
    EXPECT_TRUE(LumosNest::inited());
}

TEST_F(LumosGame, CallsBeforeTheStartDoNothingAndScanNeedsBothTexts) {
    // The maker's script names two games installed beside this one; the gate hands them over.
    Consent c = Consent::adult();
    c.globals = {{"str_app_ids", "com.a,com.b"}, {"str_keys", kKey + ",other-key"}};
    switches(fault(Fault::Missing, {"auth"}));  // an auth answer without an interstitial set
    start(c);
    // The key has to be recorded by now, while the library itself has not started. The calls below
    // run in that gap and must send nothing.
    h->tick();  // the shell's first frame records the key
    LumosNest::showMoreGamesApp(m());
    LumosNest::showInterstitialAds(m());
    for (const auto& r : server.requests()) EXPECT_EQ(routeOf(r), "") << "no cross-promotion request before the start";
    // One empty text is enough to stop the scan: it only leaves its message and makes no store.
    // The full pair of texts comes from the consent globals during the start.
    LumosNest::scanInstalledGames("", "a,b");
    EXPECT_FALSE(LumosNest::storageInstalledGames());
    EXPECT_EQ(LumosNest::testEventText(), "scanInstalledGames appKeys : a,b");
    untilStarted();
    ASSERT_TRUE(LumosNest::storageInstalledGames());
    EXPECT_EQ(requests("getAuth/index")[0].queryValue("installed_games"), kKey) << "the store made by the scan is used";
    // An auth answer without an interstitial set leaves DATA null, and showInterstitialAds has to
    // cope with that by returning without an event or a report.
    EXPECT_EQ(LumosNest::interstitialAds()->DATA, nullptr);
    LumosNest::showInterstitialAds(m());
    EXPECT_TRUE(log.events.empty()) << "no interstitial data: no event and no report";
    EXPECT_EQ(count("sendData/interstitialImpression"), 0);
}

}  // namespace
}  // namespace lumostest

// What every load asks of the network: the consent tag chosen from the consent values of that
// moment, the sticky content rating, the test devices; the units chosen; identifiers kept out of the
// log; and a child's consent on every request of a session.
#include "adverts/AdvertTestSupport.h"

namespace {

using namespace advtest;
using rt::ext::AdRequest;

struct Requests : AdvertGame {
    // A game whose loads never end, so each preload asks the network again.
    void startPending(nlohmann::json consent = nlohmann::json::object()) {
        start([](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Never; }, std::move(consent));
        toMenu();
    }
    // The request of a preload made with these consent values.
    AdRequest preloadWith(const nlohmann::json& consent) {
        // A later pass through the consent chain (as the consent button's popups end) settles them.
        runCommands(consentCommands(consent, true) + "goto=game;");
        h->tick(4);
        const size_t before = ads->requests.size();
        adMob()->loadInterstitialAd(false, 0, true);
        EXPECT_EQ(ads->requests.size(), before + 1);
        return ads->requests.back().request;
    }
};

struct TagCase {
    nlohmann::json consent;
    bool underAge, childDirected, nonPersonalised;
    const char* line;
};

TEST_F(Requests, OneConsentTagFollowsTheConsentValuesOfEachRequest) {
    const TagCase cases[] = {
        {nlohmann::json::object(), false, false, true, "NPA Old Consent Setup"},
        {{{"int_iba", 1}}, false, false, false, "normal ads served"},
        {{{"int_iba", 0}, {"int_fundingchoice", 1}}, false, false, false, "normal ads served"},
        {{{"int_iba", 2}}, false, false, true, "NPA Old Consent Setup"},
        {{{"int_coppa_eu", 1}, {"int_coppa", 1}}, true, false, false, "tag for under age for consent ads served"},
        {{{"int_coppa", 1}, {"int_iba", 1}}, false, true, false, "child directed ads served for USA"},
        {{{"int_coppa_wr", 1}, {"int_iba", 1}}, false, false, true, "NPA served for world"},
        {{{"int_coppa", 0}, {"int_coppa_eu", 0}, {"int_iba", 1}}, false, false, false, "normal ads served"},
    };
    startPending();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consent.dump());
        rt::log::clear();
        auto r = preloadWith(c.consent);
        EXPECT_EQ(r.tagForUnderAgeOfConsent, c.underAge);
        EXPECT_EQ(r.tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(r.nonPersonalisedAds, c.nonPersonalised);
        EXPECT_EQ(logLines(std::string("[AdMob] ") + c.line), 1);
        EXPECT_EQ(r.testDevices, AdMobAsV3::testDevices()) << "the three test devices, in order, every time";
        EXPECT_EQ(ads->requests.back().adUnitId, adMob()->interstitialId());
    }
}

TEST_F(Requests, TheContentRatingIsStickyOnceGiven) {
    startPending();
    EXPECT_EQ(ads->requests.front().request.maxAdContentRating, "T") << "until consent gives one";
    EXPECT_EQ(preloadWith({{"str_content_rating", ""}}).maxAdContentRating, "T");
    EXPECT_EQ(preloadWith({{"str_content_rating", "MA"}}).maxAdContentRating, "MA");
    EXPECT_EQ(preloadWith({{"str_content_rating", ""}}).maxAdContentRating, "MA") << "an empty rating keeps the last";
    EXPECT_EQ(preloadWith(nlohmann::json::object()).maxAdContentRating, "MA");
    EXPECT_EQ(preloadWith({{"str_content_rating", "G"}}).maxAdContentRating, "G");
    EXPECT_TRUE(rt::log::contains("[AdMob] Content Rating : G"));
}

TEST_F(Requests, TheUnitsFollowThePlatformAndTheSampleUnitsServeTests) {
    start();
    EXPECT_EQ(adMob()->interstitialId(), "ca-app-pub-4271306658021937/3052917462");
    start({}, nlohmann::json::object(), "ios");
    EXPECT_EQ(adMob()->interstitialId(), "ca-app-pub-4271306658021937/2419063735");
    for (const char* device : {"ios", "android"}) {
        start({}, nlohmann::json::object(), device);
        AdMobAsV3 sample(&h->stage(), "", "a", "", "b", 1280, 768, false, true);
        EXPECT_EQ(sample.interstitialId(), std::string(device) == "ios" ? "ca-app-pub-3940256099942544/4411468910"
                                                                         : "ca-app-pub-3940256099942544/1033173712");
    }
}

// The desktop stand-in logs each request; no line of a session names a unit or a test device.
TEST(RequestLog, IdentifiersNeverShowInALogLine) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.device = "android";
    o.boot = [](rt::Stage& s) { shelltest::bootShell(s, {"/art/localization", "/art/shell", "/art/adverts"}); };
    rt::log::clear();
    rt::testing::Harness h(o);
    ASSERT_TRUE(h.ok()) << h.error();
    ASSERT_TRUE(h.runUntil([&] {
        auto f = h.property("main.currentFrame");
        return f && f->toNumber() == 2;
    }, 8000));
    h.advance(1100);
    ASSERT_TRUE(h.tap("main.play_btn"));
    h.advance(3100);
    ASSERT_TRUE(h.tap("standInAdvert.close_btn"));
    h.advance(2500);
    shelltest::unlinkScenes();
    // Without the maker's server the built-in script allows interest-based adverts.
    EXPECT_TRUE(rt::log::contains("[rt.ext] admob: request for interstitial: rating T, tag none, 3 test devices"));
    EXPECT_TRUE(rt::log::contains("[AdMob] initialisedHandler() called [interstitial support] : true id: ***"));
    std::vector<std::string> ids = AdMobAsV3::testDevices();
    ids.push_back("4271306658021937");
    ids.push_back("desktop-advertising-id");  // the identifier stand-in's answer
    for (const auto& line : rt::log::recent())
        for (const auto& id : ids) EXPECT_EQ(line.find(id), std::string::npos) << line;
}

// A child's consent: every request of a session (the first preload, the one after the advert's
// close, the watcher's reload) is tagged for the child or asks for non-personalised adverts, so
// none may be personalised; a child in the US or the EU also carries the child's own tag.
TEST_F(Requests, AChildsConsentMarksEveryRequest) {
    for (const char* flag : {"int_coppa", "int_coppa_eu", "int_coppa_wr"}) {
        SCOPED_TRACE(flag);
        start([](FakeAdNetwork& a) { a.script.nextLoads = {{}, {AdScript::Load::Error, 0, 3}}; },
              {{flag, 1}, {"int_iba", 1}, {"int_fundingchoice", 1}});
        toMenu();
        pressPlay();
        count();
        h->tick();
        ads->interstitial()->close();
        h->tick(2);
        net->notify();
        h->tick();
        net->setReachable(false);
        h->tick();
        net->setReachable(true);
        h->tick(2);
        ASSERT_EQ(ads->requests.size(), 3u);
        for (const auto& r : ads->requests) {
            EXPECT_FALSE(r.request.personalised()) << r.request.describe();
            if (std::string(flag) != "int_coppa_wr") {
                EXPECT_TRUE(r.request.tagForChildDirectedTreatment || r.request.tagForUnderAgeOfConsent);
            }
        }
    }
}

}  // namespace

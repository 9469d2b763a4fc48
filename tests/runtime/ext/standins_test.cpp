// The desktop stand-ins of the ad network and of reachability, as their settings drive them: what is
// offered, when the network initialises, how loads end, the advert card a person closes, the request
// record; and the reachability changes over time.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/ext/Reachability.h"
#include "runtime/testing/Harness.h"

namespace {

using namespace rt::ext;

// The harness supplies the clock, the stage and the device profile; events lists advert events
// from every object passed to record, in one common order.
struct StandIns : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;
    std::vector<std::string> events;

    void SetUp() override {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = "android";
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
    }
    // Makes the network directly from its settings, without the registry, and lets it draw on the
    // stage itself, where the tests can find and tap its card.
    std::shared_ptr<DesktopAdNetwork> network(const nlohmann::json& cfg) {
        auto n = std::make_shared<DesktopAdNetwork>(cfg);
        n->setDisplayHost(h->stage().weakSelf<rt::Container>());
        return n;
    }
    void record(AdObject& ad) {
        // The listener copies type because the list it comes from is gone once the loop ends.
        for (const auto& type : {AdEvent::LOADED, AdEvent::FAILED_TO_LOAD, AdEvent::OPENED, AdEvent::CLOSED,
                                 AdEvent::LEFT_APPLICATION, AdEvent::REWARDED})
            ad.on(type, [this, type](rt::Event& e) {
                auto* a = dynamic_cast<AdEvent*>(&e);
                // A non-zero error code is appended, so a failed load with code 2 reads as the
                // event name followed by ":2"; other events keep the bare name.
                events.push_back(type + (a && a->errorCode ? ":" + std::to_string(a->errorCode) : ""));
            });
    }
};

TEST_F(StandIns, TheProfileDecidesSupportAndTheSettingsTheRest) {
    EXPECT_TRUE(DesktopAdNetwork(nlohmann::json::object()).isSupported()) << "android";
    EXPECT_FALSE(DesktopAdNetwork(nlohmann::json{{"supported", false}}).isSupported());
    DesktopAdNetwork none(nlohmann::json{{"interstitials", false}, {"rewarded", false}});
    EXPECT_FALSE(none.isInterstitialSupported());
    EXPECT_FALSE(none.isRewardedVideoSupported());
    rt::log::clear();
    // Three wrong values of different sorts: wrong type, out of range and unknown word. Each is
    // logged and replaced by its own default, and the network is still usable.
    DesktopAdNetwork bad(nlohmann::json{{"fill", "yes"}, {"loadMs", -5}, {"tap", "shake"}});
    EXPECT_TRUE(rt::log::contains("[rt.ext] admob: setting 'fill' must be true or false; using true"));
    EXPECT_TRUE(rt::log::contains("[rt.ext] admob: setting 'loadMs' must be a number of at least 0; using 500"));
    EXPECT_TRUE(rt::log::contains("[rt.ext] admob: setting 'tap' must be one of \"close\", \"leave\"; using \"close\""));
    EXPECT_EQ(bad.script.load.outcome, AdScript::Load::Fill);
}

TEST_F(StandIns, InitialisationComesAfterItsDelayOrNever) {
    // Each pair holds the settings and the number of notices expected at the end. With 300 ms
    // nothing is heard at 200 ms and one notice by 5200 ms; with "never" the count stays 0.
    for (auto [cfg, after] : {std::pair{nlohmann::json{{"initMs", 300}}, 1}, std::pair{nlohmann::json{{"initMs", "never"}}, 0}}) {
        auto n = network(cfg);
        int heard = 0;
        n->on(AdNetwork::INITIALISED, [&](rt::Event&) { ++heard; });
        n->initialise();
        // A second request while the first is pending must not lead to a second notice.
        n->initialise();
        h->advance(200);
        EXPECT_EQ(heard, 0);
        h->advance(5000);
        EXPECT_EQ(heard, after) << cfg.dump();
    }
}

TEST_F(StandIns, LoadsEndAsTheSettingsSay) {
    auto filled = network({{"loadMs", 400}});
    auto ad = filled->createInterstitial();
    record(*ad);
    ad->load(AdRequestBuilder().setMaxAdContentRating("T").setNonPersonalisedAds(true).addTestDevice("d").build());
    // The load takes 400 ms, so the checks at 300 and 500 ms sit on either side of its end.
    h->advance(300);
    EXPECT_FALSE(ad->isLoaded());
    h->advance(200);
    EXPECT_TRUE(ad->isLoaded());
    ASSERT_EQ(filled->requests.size(), 1u);
    EXPECT_EQ(filled->requests[0].kind, AdKind::Interstitial);
    EXPECT_FALSE(filled->requests[0].request.personalised());
    EXPECT_TRUE(rt::log::contains("[rt.ext] admob: request for interstitial: rating T, tag non-personalised, 1 test devices"));

    auto empty = network({{"fill", false}, {"errorCode", 2}, {"loadMs", 0}});
    auto other = empty->createInterstitial();
    record(*other);
    other->load({});
    // Even with a delay of 0 the load ends on a tick, not inside load().
    h->tick();
    EXPECT_FALSE(other->isLoaded());
    EXPECT_THROW(other->show(), std::runtime_error) << "nothing to show";

    // Here load() itself throws. This advert is not recorded, so the list below holds just the
    // results of the first two.
    auto refusing = network({{"loadThrows", true}});
    EXPECT_THROW(refusing->createInterstitial()->load({}), std::runtime_error);
    EXPECT_EQ(events, (std::vector<std::string>{AdEvent::LOADED, AdEvent::FAILED_TO_LOAD + ":2"}));
}

TEST_F(StandIns, TheAdvertCardClosesOnATapOrByItself) {
    auto n = network({{"loadMs", 0}, {"showMs", 4000}});
    auto ad = n->createInterstitial();
    record(*ad);
    ad->load({});
    h->tick();
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "the show used the advert up";
    ASSERT_TRUE(h->find("standInAdvert"));
    auto late = std::make_shared<rt::Container>();
    // The card was put up first, so the new child covers it until the next tick, when the card
    // goes back to the top.
    h->stage().addChild(late);  // the game adds something over it
    h->tick();
    EXPECT_EQ(h->stage().getChildAt(h->stage().numChildren() - 1), n->card()) << "the advert stays on top";
    h->tap(640, 600);
    h->tick();
    EXPECT_FALSE(h->find("standInAdvert"));
    EXPECT_EQ(events, (std::vector<std::string>{AdEvent::LOADED, AdEvent::OPENED, AdEvent::CLOSED}));

    events.clear();
    // A show uses the advert up, so the same object must load again before its second show. Its
    // listeners stay attached.
    ad->load({});
    h->tick();
    ad->show();
    // This time nobody taps: the card lasts 4000 ms, so it is still there at 3900 ms and gone at
    // 4100 ms.
    h->advance(3900);
    EXPECT_TRUE(h->find("standInAdvert"));
    h->advance(200);
    EXPECT_FALSE(h->find("standInAdvert"));
    EXPECT_EQ(events, (std::vector<std::string>{AdEvent::LOADED, AdEvent::OPENED, AdEvent::CLOSED}));
}

TEST_F(StandIns, ATapCanFollowTheAdvertAndTheAppCanBeSwitchedAround) {
    // A tap now leaves the app instead of just closing the card, and appSwitch makes the app
    // active again before the closing event is sent.
    auto n = network({{"loadMs", 0}, {"tap", "leave"}, {"appSwitch", "activateBeforeClose"}});
    auto ad = n->createRewardedVideo();
    record(*ad);
    auto& a = rt::Application::instance();
    a.on(rt::Application::DEACTIVATE, [&](rt::Event&) { events.push_back("deactivate"); });
    a.on(rt::Application::ACTIVATE, [&](rt::Event&) { events.push_back("activate"); });
    ad->load({});
    h->tick();
    ad->show();
    h->tick();
    h->tap(640, 600);
    h->tick();
    // The order matters to code that pauses and resumes around adverts: the app is active again
    // before the reward arrives, and the reward comes before the close.
    EXPECT_EQ(events, (std::vector<std::string>{AdEvent::LOADED, AdEvent::OPENED, "deactivate", AdEvent::LEFT_APPLICATION,
                                                "activate", AdEvent::REWARDED, AdEvent::CLOSED}));
}

TEST_F(StandIns, TheBannerStripFollowsItsView) {
    auto n = network({{"loadMs", 0}});
    auto banner = n->createBannerView();
    banner->load({});
    banner->place(BannerView::HAlign::Center, BannerView::VAlign::Top);
    banner->show();
    h->tick();
    ASSERT_TRUE(n->bannerStrip());
    EXPECT_EQ(banner->heightPixels(), 50);
    // The strip goes at once, without a tick, and comes back on show() without a new load. Only
    // destroy() is final.
    banner->hide();
    EXPECT_FALSE(n->bannerStrip());
    banner->show();
    banner->destroy();
    EXPECT_FALSE(n->bannerStrip());
    banner->show();
    EXPECT_FALSE(n->bannerStrip()) << "a destroyed view shows nothing";
}

TEST_F(StandIns, ReachabilityChangesAtItsTimes) {
    // The third change has no usable time and lacks its state. It is skipped with a log line that
    // counts entries from 1, and the two valid ones still run.
    DesktopReachability r(nlohmann::json{{"reachable", true},
                           {"changes", {{{"atMs", 1000}, {"reachable", false}}, {{"atMs", 2000}, {"reachable", true}},
                                        {{"atMs", "soon"}}}}});
    std::vector<bool> seen;
    // Reads the state inside the notice, so the list holds what a listener would see at that
    // moment, not the final state.
    r.on(Reachability::CHANGE, [&](rt::Event&) { seen.push_back(r.isReachable()); });
    h->tick();
    EXPECT_EQ(seen, (std::vector<bool>{true})) << "a notice when it starts";
    // One long step passes both changes, at 1000 and 2000 ms; each must still give its own notice,
    // in order.
    h->advance(2100);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(rt::log::contains("[rt.ext] reachability: setting 'changes' entry 3 must be {\"atMs\": number of at "
                                  "least 0, \"reachable\": bool}; skipped"));
    EXPECT_FALSE(DesktopReachability(nlohmann::json{{"supported", false}}).isSupported());
}

}  // namespace

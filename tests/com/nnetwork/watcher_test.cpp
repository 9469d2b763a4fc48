// The network watcher that the consent gate starts: a return of the network reloads the advert,
// at once in the foreground, at the next activation in the background; the first notice only records.
#include "adverts/AdvertTestSupport.h"

namespace {

using namespace advtest;

struct Watcher : AdvertGame {
    // Loads never end here, so every reload asks the network again.
    void startWith(bool reachableAtStart, bool supported = true) {
        start([](FakeAdNetwork& a) { a.script.load.outcome = AdScript::Load::Never; });
        net->reachable = reachableAtStart;
        net->supported = supported;
        toMenu();
        loads = ads->count("load:interstitial");
    }
    void setNetwork(bool up) {
        net->setReachable(up);
        h->tick();
    }
    int reloads() const { return ads->count("load:interstitial") - loads; }
    int loads = 0;
};

TEST_F(Watcher, TheFirstNoticeOnlyRecordsEvenWhenTheNetworkComesUp) {
    startWith(false);
    setNetwork(true);
    EXPECT_EQ(reloads(), 0);
    EXPECT_TRUE(rt::log::contains("[NetworkInfoState] network null"));
    setNetwork(false);
    EXPECT_EQ(reloads(), 0) << "a loss is only recorded";
    setNetwork(true);
    EXPECT_EQ(reloads(), 1);
}

TEST_F(Watcher, AReturnInTheForegroundReloadsAtOnce) {
    startWith(true);
    net->notify();  // the platform's notice when watching starts
    h->tick();
    setNetwork(true);
    EXPECT_EQ(reloads(), 0) << "no change";
    setNetwork(false);
    setNetwork(true);
    EXPECT_EQ(reloads(), 1);
    EXPECT_TRUE(rt::log::contains("[NetworkInfoState] reload admob now"));
    EXPECT_TRUE(rt::log::contains("[NetworkInfoState] inApp_networkInfo_changeHandler calle state : true - previous state : false"));
}

TEST_F(Watcher, ReturnsInTheBackgroundReloadOnceAtTheActivation) {
    startWith(true);
    net->notify();
    h->tick();
    h->deactivate();
    for (int i = 0; i < 2; ++i) {
        setNetwork(false);
        setNetwork(true);
    }
    EXPECT_EQ(reloads(), 0);
    h->activate();
    EXPECT_EQ(reloads(), 1);
    EXPECT_TRUE(rt::log::contains("[NetworkInfoState] reload admobActivateBackOn"));
    h->deactivate();
    h->activate();
    EXPECT_EQ(reloads(), 1) << "the listener was for one activation";
}

TEST_F(Watcher, WithoutTheExtensionNothingHappens) {
    startWith(true, false);
    rt::log::clear();
    setNetwork(false);
    setNetwork(true);
    EXPECT_EQ(reloads(), 0);
    for (const auto& line : rt::log::recent()) EXPECT_EQ(line.find("[NetworkInfoState]"), std::string::npos) << line;
}

}  // namespace

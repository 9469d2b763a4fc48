// Advertising consent: the predicates by group of users, the TCF strings, and every way a consent
// flow ends, each announced once by "COMPLETED".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/privacy/AdvertConsent.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/ext/AdConsentForm.h"
#include "runtime/ext/AppExtension.h"
#include "runtime/testing/Harness.h"

namespace {

using privacy::AdvertConsent;
using privacy::PrivacyPolicy;

// Each test calls start() itself, as often as it needs a new run, because the globals and device
// strings must be in place before AdvertConsent::init(). SetUp() could not know them.
struct Consent : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<rt::ext::FakeAdConsentForm> form;
    std::shared_ptr<rt::ext::FakeAppExtension> app;
    // Counts the COMPLETED events. start() leaves it alone, so a test that goes through several
    // runs sets it back to 0 for each.
    int completed = 0;

    // A run with the popup interpreter holding `globals`, the fakes installed (`withForm`: the ad
    // network's consent service is there) and the TCF strings on the device.
    void start(std::vector<std::pair<std::string, rt::Value>> globals, bool withForm = true,
               std::string publisherConsent = "", std::string legitimateInterests = "") {
        h.reset();  // the previous case's run ends before the next begins
        rt::run::resetAll();
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = "android";
        h = std::make_unique<rt::testing::Harness>(o);
        // The fatal assertions of GoogleTest need a function returning void, which is why start()
        // hands its results over in the members.
        ASSERT_TRUE(h->ok()) << h->error();
        // Both fakes are made anew for each run, so the recorded calls and parameters begin empty,
        // and they are installed before any privacy code of the run asks for them.
        form = std::make_shared<rt::ext::FakeAdConsentForm>();
        form->supported = withForm;
        app = std::make_shared<rt::ext::FakeAppExtension>();
        app->preferences["IABTCF_PublisherConsent"] = publisherConsent;
        app->preferences["IABTCF_PublisherLegitimateInterests"] = legitimateInterests;
        rt::ext::registry().install(rt::ext::AdConsentForm::NAME, form);
        rt::ext::registry().install(rt::ext::AppExtension::NAME, app);
        auto host = std::make_shared<rt::Container>();
        h->stage().addChild(host);
        PrivacyPolicy::INS()->DEBUG_POPUP_ALWAYS_ASK_AGE = 1;
        PrivacyPolicy::INS()->init(host, 1280, 768);
        h->tick(2);  // offline: the built-in script has run; the test's values go over it
        for (auto& [k, v] : globals) PrivacyPolicy::INS()->setGlobalValue(k, v);
        // Subscribed last, on the dispatcher of the new run, yet before the test calls init():
        // without the consent service the event already comes from within init() and would
        // otherwise be missed.
        AdvertConsent::dispatcher().on(AdvertConsent::COMPLETED, [this](rt::Event&) { ++completed; });
    }
    // The same order as in start(): the harness goes first, then the state of the run it was
    // using.
    void TearDown() override {
        h.reset();
        rt::run::resetAll();
    }
};

TEST_F(Consent, ThePredicatesFollowTheGroupOfTheUser) {
    struct Case {
        const char* group;
        std::vector<std::pair<std::string, rt::Value>> globals;
        std::string pc, pli;
        bool storage, create, select, measure;
    };
    // Outside the EU the TCF strings are empty and do not matter; a child there loses measuring
    // but keeps the other rights. The EU child has all ten purposes granted and still gets
    // nothing, so the child flag outweighs the strings. For "1101001000" the third place is 0,
    // which takes away creating a profile, while places 1, 4 and 7 give storage, selecting and
    // measuring.
    const std::vector<Case> cases = {
        {"not EU, adult", {{"str_country", "US"}}, "", "", true, true, true, true},
        {"not EU, child", {{"str_country", "US"}, {"int_coppa", 1}}, "", "", true, true, true, false},
        {"EU, child", {{"str_country", "EU"}, {"int_coppa_eu", 1}}, "1111111111", "1111111111", false, false, false, false},
        {"EU adult, purposes 1, 2, 4, 7 of legitimate interest", {{"str_country", "EU"}}, "", "1101001000", true, false,
         true, true},
        {"EU adult, consent to storage only", {{"str_country", "EU"}}, "1", "", true, false, false, false},
        {"EU adult, no purpose", {{"str_country", "EU"}}, "0000000000", "0000000000", false, false, false, false},
        {"'eu' in small letters is not the EU", {{"str_country", "eu"}}, "", "", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        start(c.globals, true, c.pc, c.pli);
        auto ac = AdvertConsent::init();
        EXPECT_EQ(ac->storageSupported(), c.storage);
        EXPECT_EQ(ac->createPersonalisedAdsSupported(), c.create);
        EXPECT_EQ(ac->selectPersonalisedAdsSupported(), c.select);
        EXPECT_EQ(ac->measureAdPerformanceSupported(), c.measure);
        // Basic adverts are expected for every group, even where the other four answers are all
        // no.
        EXPECT_TRUE(ac->basicAdsSupported());
    }
}

TEST_F(Consent, PurposeTextsReadCharacterByCharacter) {
    using P = AdvertConsent::Purposes;
    // The result has ten entries whatever the length of the text; places the text does not reach
    // are false.
    EXPECT_EQ(AdvertConsent::getPurposes(""), P(10, false));
    EXPECT_EQ(AdvertConsent::getPurposes("1"), (P{true, false, false, false, false, false, false, false, false, false}));
    // The "x" takes up the third place and reads as false without shifting the digits behind it,
    // and whatever follows the tenth character is dropped.
    EXPECT_EQ(AdvertConsent::getPurposes("01x1111111111"),
              (P{false, true, false, true, true, true, true, true, true, true}));
}

TEST_F(Consent, WithoutTheConsentServiceInitCompletesAtOnceAndLoadConsentAgain) {
    start({{"str_country", "US"}}, false);
    AdvertConsent::init();
    EXPECT_EQ(completed, 1) << "within init";
    AdvertConsent::instance()->loadConsent();
    EXPECT_EQ(completed, 2);
    // No service has reported a status, so -1 stands for "unknown" here.
    EXPECT_EQ(AdvertConsent::instance()->consentStatus(), -1);
}

TEST_F(Consent, EveryEndOfAFlowCompletesOnce) {
    struct Case {
        const char* end;
        bool updateFails, formAvailable, loadFails;
        int status, showAt;
        bool agreed;
        std::vector<std::string> calls;
    };
    // The rows stop the flow one step later each time, which the recorded calls show. In the third
    // row the form is loaded, but its status 2 is not the 3 asked for, so showForm is not reached.
    // Only the dismissed form sets the agreement.
    const Case cases[] = {
        {"update failed", true, true, false, 2, 2, false, {"update:underAge=0"}},
        {"no form available", false, false, false, 2, 2, false, {"update:underAge=0"}},
        {"status other than wanted", false, true, false, 2, 3, false, {"update:underAge=0", "loadForm"}},
        {"form failed to load", false, true, true, 2, 2, false, {"update:underAge=0", "loadForm"}},
        {"form dismissed", false, true, false, 2, 2, true, {"update:underAge=0", "loadForm", "showForm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        completed = 0;
        start({{"str_country", "EU"}});
        form->updateFails = c.updateFails;
        form->formAvailable = c.formAvailable;
        form->loadFails = c.loadFails;
        form->status = c.status;
        auto ac = AdvertConsent::init();
        // With the service present init() announces nothing, so the single event counted below
        // belongs to loadConsent().
        ASSERT_EQ(completed, 0);
        ac->loadConsent(c.showAt);
        // Several ticks let the flow run to its end and give a second announcement, if there were
        // one, the time to be counted.
        h->tick(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(form->calls, c.calls);
        rt::Value agree = PrivacyPolicy::INS()->getGlobalValue("int_agree");
        // A global never written and one holding 0 both count as not agreed.
        EXPECT_EQ(agree.isNone() ? 0 : agree.toInt32(), c.agreed ? 1 : 0);
    }
}

TEST_F(Consent, AnEuChildIsTaggedUnderAgeAndAChildDeclaredLaterLosesTheAdultRights) {
    start({{"str_country", "EU"}, {"int_coppa_eu", 1}});
    auto ac = AdvertConsent::init();
    ac->loadConsent();
    h->tick(5);
    // Stops the test here when no update was requested, since front() on an empty list is
    // undefined.
    ASSERT_FALSE(form->parameters.empty());
    EXPECT_TRUE(form->parameters.front().tagForUnderAgeOfConsent);
    EXPECT_TRUE(rt::log::contains("[AdvertConsent] setTagForUnderAgeOfConsent() : true"));

    // The second run starts from nothing: the child flag of the first is gone, and the old object
    // is replaced by what init() returns for the new run.
    start({{"str_country", "US"}});
    ac = AdvertConsent::init();
    ASSERT_TRUE(ac->measureAdPerformanceSupported());
    PrivacyPolicy::INS()->setGlobalValue("int_coppa", 1);
    ac->refreshFlags();
    EXPECT_FALSE(ac->measureAdPerformanceSupported()) << "the child flag is read again";
    EXPECT_FALSE(ac->ageToConsent());
}

TEST_F(Consent, TheTrackingIdentifierIsKeptAndConstructionGuarded) {
    start({{"str_country", "US"}});
    // start() has reset the run, so no instance exists until init(). Constructing one directly is
    // refused too, and a second init() returns the first object.
    EXPECT_THROW(AdvertConsent::instance(), std::logic_error);
    EXPECT_THROW(AdvertConsent(), std::logic_error);
    auto ac = AdvertConsent::init();
    EXPECT_EQ(AdvertConsent::init(), ac);
    EXPECT_FALSE(ac->getTrackingId());
    ac->setTrackingId("device-7");
    EXPECT_EQ(ac->getTrackingId().value_or(""), "device-7");
}

}  // namespace

// The desktop stand-ins of the consent chain's extensions: present where the profile has them,
// answering at once, later, never or with a failure as their settings say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Scheduler.h"
#include "runtime/device/Settings.h"
#include "runtime/display/Stage.h"
#include "runtime/ext/AdConsentForm.h"
#include "runtime/ext/AdIdentifier.h"
#include "runtime/ext/AppExtension.h"
#include "runtime/ext/AppGroupDefaults.h"
#include "runtime/input/Input.h"
#include "runtime/testing/Harness.h"

namespace {

using nlohmann::json;

// Each test calls start first, since the extensions are fetched from a registry that is filled
// there. heard collects the status events of every extension fetched through get, in order of
// arrival.
struct ConsentStandIns : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;
    std::vector<std::string> heard;

    void start(const std::string& device, json extensions = json::object()) {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        o.settings.extensions = std::move(extensions);
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        rt::ext::registerAppExtensionStandIn();
        rt::ext::registerAdIdentifierStandIn();
        rt::ext::registerAppGroupDefaultsStandIn();
        rt::ext::registerAdConsentFormStandIn();
    }
    // Fetches an extension and records its statuses as "CODE" or "CODE:level". Each call adds a
    // listener, so calling it twice for the same object would record every status twice.
    template <class T>
    std::shared_ptr<T> get(const std::string& name) {
        auto e = rt::ext::registry().get<T>(name);
        if (e) e->on(rt::ext::STATUS, [this](rt::Event& ev) {
            heard.push_back(ev.code + (ev.level.empty() ? "" : ":" + ev.level));
        });
        return e;
    }
};

TEST_F(ConsentStandIns, PresentOnPhonesAbsentOnTheDesktopProfile) {
    start("linux");
    // The lookup still yields an object on the desktop profile; it is the object that reports
    // itself unsupported.
    EXPECT_FALSE(get<rt::ext::AppExtension>("application")->isSupported());
    EXPECT_FALSE(get<rt::ext::AdIdentifier>("adId")->isSupported());
    EXPECT_FALSE(get<rt::ext::AppGroupDefaults>("appGroup")->isSupported());
    EXPECT_FALSE(get<rt::ext::AdConsentForm>("adConsent")->isSupported());
    start("android");
    EXPECT_TRUE(get<rt::ext::AppExtension>("application")->isSupported());
    EXPECT_TRUE(get<rt::ext::AdIdentifier>("adId")->isSupported());
    EXPECT_TRUE(get<rt::ext::AdConsentForm>("adConsent")->isSupported());
}

TEST_F(ConsentStandIns, TheApplicationExtensionReadsItsPreferences) {
    start("ios", {{"application", {{"preferences", {{"IABTCF_PublisherConsent", "101"}}}, {"deviceId", "dev-1"}}}});
    auto app = get<rt::ext::AppExtension>("application");
    EXPECT_EQ(app->preference("IABTCF_PublisherConsent"), "101");
    EXPECT_EQ(app->preference("IABTCF_TCString"), "") << "a key the store lacks reads as the empty text";
    EXPECT_EQ(app->deviceUniqueId(), "dev-1");
    EXPECT_FALSE(app->externalFilesDirectory().empty());
}

TEST_F(ConsentStandIns, TheIdentifierAnswersAsItsSettingsSay) {
    struct Case {
        json settings;
        double waitMs;
        std::vector<std::string> heard;
    };
    // The two rows with a 500 ms delay probe both sides of it: 400 + 50 = 450 ms is too early, 600
    // + 50 = 650 ms is late enough. A failure arrives as the same completion code, but without an
    // identifier.
    const Case cases[] = {
        {{{"id", "ad-1"}}, 0, {"IDFA_COMPLETE:ad-1"}},
        {{{"id", "ad-2"}, {"answer", "later"}, {"delayMs", 500}}, 400, {}},
        {{{"id", "ad-2"}, {"answer", "later"}, {"delayMs", 500}}, 600, {"IDFA_COMPLETE:ad-2"}},
        {{{"answer", "never"}}, 5000, {}},
        {{{"answer", "fail"}}, 0, {"IDFA_COMPLETE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        // The fixture lives through all rows, so the list must be emptied or a row would see the
        // answers of the one before.
        heard.clear();
        start("android", {{"adId", c.settings}});
        auto id = get<rt::ext::AdIdentifier>("adId");
        id->requestIdentifier();
        EXPECT_TRUE(heard.empty()) << "never inside the request";
        // The extra 50 ms give rows with no wait some frames to answer in, as the answer does not
        // come inside the request.
        h->advance(c.waitMs + 50);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(ConsentStandIns, TheAppGroupKeepsItsTextsAcrossARestart) {
    start("ios", {{"appGroup", {{"ready", "later"}, {"delayMs", 200}}}});
    auto group = get<rt::ext::AppGroupDefaults>("appGroup");
    group->setup("12345678", "group.corvalane", "provider");
    // With a delay of 200 ms nothing may be heard at 100 ms; the next step brings the clock to 300
    // ms and READY with it.
    h->advance(100);
    EXPECT_TRUE(heard.empty());
    h->advance(200);
    EXPECT_EQ(heard, std::vector<std::string>{"READY"});
    EXPECT_FALSE(group->get("installedGames"));
    EXPECT_TRUE(group->set("installedGames", "a,b"));
    ASSERT_TRUE(h->restart());
    // The extension is fetched and set up afresh after the restart, so the text read below must
    // come from what was stored, not from the old object.
    group = get<rt::ext::AppGroupDefaults>("appGroup");
    group->setup("12345678", "group.corvalane", "provider");
    EXPECT_EQ(group->get("installedGames").value_or(""), "a,b");
}

TEST_F(ConsentStandIns, TheConsentFormShowsACardAndWritesTheTcfStrings) {
    start("android", {{"adConsent", {{"status", 2}}}});
    auto app = get<rt::ext::AppExtension>("application");
    auto form = get<rt::ext::AdConsentForm>("adConsent");
    auto host = std::make_shared<rt::Container>();
    // The form draws its card into this container, which must be on the stage for the tap below to
    // reach it.
    h->stage().addChild(host);
    form->setDisplayHost(host);
    form->requestConsentInfoUpdate({.tagForUnderAgeOfConsent = true});
    // Update and load answer on a later frame, so each gets a tick before the next step. showForm
    // puts its card up at once.
    h->tick();
    form->loadForm();
    h->tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"CONSENT_INFO_UPDATE_SUCCESS", "CONSENT_FORM_LOADED"}));
    EXPECT_EQ(form->consentStatus(), 2);
    form->showForm();
    ASSERT_EQ(host->numChildren(), 1);
    // The point has to lie on the card's Consent button, so it depends on the card's layout.
    h->tap(520, 540);  // Consent
    h->tick();
    EXPECT_EQ(host->numChildren(), 0);
    EXPECT_EQ(heard.back(), "CONSENT_FORM_DISMISSED");
    EXPECT_EQ(form->consentStatus(), 3);
    // The form's answer is read through the application extension: both work on the same
    // preferences, and app was fetched before the form was shown.
    EXPECT_EQ(app->preference("IABTCF_PublisherLegitimateInterests"), "1111111111");
}

TEST_F(ConsentStandIns, AFailedConsentUpdateCarriesItsCode) {
    start("android", {{"adConsent", {{"update", "fail"}, {"errorCode", 7}, {"errorMessage", "offline"}}}});
    auto form = get<rt::ext::AdConsentForm>("adConsent");
    int code = 0;
    // A second listener next to the one from get: the message travels as the event's level, the
    // number in its data.
    form->on(rt::ext::STATUS, [&](rt::Event& e) { code = e.data.toInt32(); });
    form->requestConsentInfoUpdate({});
    h->tick();
    EXPECT_EQ(heard, std::vector<std::string>{"CONSENT_INFO_UPDATE_FAILURE:offline"});
    EXPECT_EQ(code, 7);
}

}  // namespace

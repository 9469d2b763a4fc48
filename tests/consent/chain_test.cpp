// The consent chain after the popups: the ad network's form when funding choice asks for it (every
// way out goes on), the advertising identifier (limited tracking, denied, a status of no known
// kind), the tracking identifier, the permission predicates, a later pass through the consent
// button, and a child's privacy over everything the game sends and logs.
#include "GateTestSupport.h"

#include "runtime/ext/AdConsentForm.h"
#include "shell/LeaveUi.h"

namespace {

using namespace gatetest;

// The shell on a phone profile whose ad network's consent form is a fake.
struct Chain : Gate {
    std::shared_ptr<rt::ext::FakeAdConsentForm> form;
    int completed = 0;

    void startWith(const std::string& commands, const std::string& device = "android",
                   nlohmann::json extensions = nlohmann::json::object()) {
        serveScript(answeringScript(commands));
        form = std::make_shared<rt::ext::FakeAdConsentForm>();
        beforeBoot = [this] { rt::ext::registry().install(rt::ext::AdConsentForm::NAME, form); };
        start(device, std::move(extensions));
        completed = 0;
        AdvertConsent::dispatcher().on(AdvertConsent::COMPLETED, [this](rt::Event&) { ++completed; });
    }
    // A first pass through `script`'s popup "p" (its btn_ok ends the flow), on to the menu with its
    // corner menu.
    void startAtMenu(const std::string& script) {
        serveScript(script);
        form = std::make_shared<rt::ext::FakeAdConsentForm>();
        beforeBoot = [this] { rt::ext::registry().install(rt::ext::AdConsentForm::NAME, form); };
        start("android");
        h->tick(2);
        ASSERT_TRUE(tapPopup("btn_ok"));
        toInit();
        ASSERT_TRUE(h->runUntil([&] { return frame() == 2 && h->find(kConsentSlot); }, 8000));
        h->tick(2);
    }
    static inline const std::string kConsentSlot = "main.privacyTxtMc_36.btnConfig.menu.btnCns";
    static inline const std::string kConsentButton = kConsentSlot + ".btnMainConsent";
    // The server's answer has been parsed (the flow ended in it).
    void toFormsClosed() { h->tick(2); }
    void toInit() { ASSERT_TRUE(h->runUntil([&] { return gate()->isInit(); }, 2000)); }
    std::shared_ptr<AdvertConsent> ac() { return AdvertConsent::instance(); }
};

TEST_F(Chain, FundingChoiceOpensTheAdNetworksFormAndEveryEndGoesOn) {
    struct Case {
        const char* what;
        std::function<void(rt::ext::FakeAdConsentForm&)> shape;
        std::vector<std::string> calls;
        bool agreed;
    };
    const std::vector<Case> cases = {
        {"consent is asked for: the form shows and is dismissed", [](auto&) {},
         {"update:underAge=0", "loadForm", "showForm"}, true},
        {"the status differs: no form", [](auto& f) { f.status = 3; }, {"update:underAge=0", "loadForm"}, false},
        {"no form available", [](auto& f) { f.formAvailable = false; }, {"update:underAge=0"}, false},
        {"the update fails", [](auto& f) { f.updateFails = true; }, {"update:underAge=0"}, false},
        {"the form fails to load", [](auto& f) { f.loadFails = true; }, {"update:underAge=0", "loadForm"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWith("int_fundingchoice=1; int_iba=1; str_country=str_EU; int_callback=0;");
        c.shape(*form);
        toFormsClosed();
        EXPECT_EQ(m()->preloaderActive, rt::Value(1)) << "no resume form over the ad network's form";
        EXPECT_FALSE(gate()->isInit());
        toInit();
        EXPECT_EQ(form->calls, c.calls);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(global("int_agree").isNone(), !c.agreed);
        EXPECT_EQ(acquired, 1);
        EXPECT_EQ(m()->preloaderActive, rt::Value(0));
        EXPECT_TRUE(gate()->isFundingChoice());
        EXPECT_TRUE(rt::log::contains("[BootUp] Will request consent from funding choice"));
    }
}

TEST_F(Chain, AnEuAdultUnderTheOlderMethodGetsAllOrNothing) {
    struct Case {
        const char* commands;
        bool all;
        const char* line;
    };
    const Case cases[] = {
        {"str_country=str_EU; int_iba=1;", true, "[BootUp] WE FORCE OLD CONFIG IBA"},
        {"str_country=str_EU; int_iba=2;", true, "[BootUp] WE FORCE OLD CONFIG IBA"},
        {"str_country=str_EU; int_iba=0;", false, "[BootUp] WE FORCE OLD CONFIG NPA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        startWith(c.commands, "linux");
        toFormsClosed();
        ASSERT_TRUE(gate()->isInit());
        EXPECT_TRUE(rt::log::contains(c.line));
        EXPECT_TRUE(ac()->gdprSupported());
        EXPECT_EQ(ac()->storageSupported(), c.all);
        EXPECT_EQ(ac()->createPersonalisedAdsSupported(), c.all);
        EXPECT_EQ(ac()->selectPersonalisedAdsSupported(), c.all);
        EXPECT_EQ(ac()->measureAdPerformanceSupported(), c.all);
        EXPECT_EQ(gate()->isIBA(), std::string(c.commands).find("int_iba=1") != std::string::npos)
            << "interest-based adverts only for exactly 1";
    }
}

TEST_F(Chain, ThePredicatesOutsideTheEuAndForAChild) {
    struct Case {
        const char* commands;
        bool storage, create, select, measure;
    };
    const Case cases[] = {
        {"str_country=str_US; int_iba=1;", true, true, true, true},
        {"str_country=null; int_iba=0;", true, true, true, true},
        {"str_country=str_US; int_coppa=1;", true, true, true, false},
        {"str_country=str_EU; int_coppa_eu=1;", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        startWith(c.commands, "linux");
        toFormsClosed();
        ASSERT_TRUE(gate()->isInit());
        EXPECT_FALSE(rt::log::contains("WE FORCE OLD CONFIG"));
        EXPECT_EQ(ac()->storageSupported(), c.storage);
        EXPECT_EQ(ac()->createPersonalisedAdsSupported(), c.create);
        EXPECT_EQ(ac()->selectPersonalisedAdsSupported(), c.select);
        EXPECT_EQ(ac()->measureAdPerformanceSupported(), c.measure);
    }
}

TEST_F(Chain, LimitedOrDeniedTrackingTurnsInterestBasedAdvertsOff) {
    struct Case {
        nlohmann::json adId;
        bool asked;  // the identifier was asked for
    };
    const Case cases[] = {
        {{{"limitAdTracking", true}}, true},
        {{{"status", "denied"}}, false},
        {{{"status", "provisional"}}, false},  // a status of no known kind: answered as denied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adId.dump());
        startWith("str_country=str_US; int_iba=1;", "android", {{"adId", c.adId}});
        toFormsClosed();
        toInit();
        EXPECT_EQ(global("int_iba").toInt32(), 0);
        EXPECT_FALSE(gate()->isIBA());
        EXPECT_EQ(rt::log::contains("identifier: "), c.asked);
        EXPECT_EQ(gate()->advertiserId().has_value(), c.asked);
    }
}

TEST_F(Chain, TheTrackingIdentifierFollowsThePlatformAndIsNoneForAChild) {
    struct Case {
        const char* device;
        const char* commands;
        std::optional<std::string> tracking;
    };
    const Case cases[] = {
        {"android", "str_country=str_US; int_iba=1;", "desktop-advertising-id"},
        {"ios", "str_country=str_US; int_iba=1;", "desktop-device-id"},
        {"linux", "str_country=str_US; int_iba=1;", std::nullopt},
        {"android", "str_country=str_US; int_coppa=1;", std::nullopt},
        {"ios", "str_country=str_EU; int_coppa_eu=1;", std::nullopt},
        {"android", "int_coppa_wr=1;", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.commands);
        startWith(c.commands, c.device);
        toFormsClosed();
        toInit();
        EXPECT_EQ(ac()->getTrackingId(), c.tracking);
    }
}

// A child's answer: no request to the maker's server carries an identifier, and no log line
// holds one in the clear.
TEST_F(Chain, AChildsIdentifiersGoNowhere) {
    startWith("str_country=str_US; int_coppa=1; int_iba=0; int_agree=1; int_callback=1;", "android");
    toFormsClosed();
    toInit();
    h->advance(7000);
    ASSERT_EQ(frame(), 2);
    ASSERT_EQ(reports().size(), 1u);
    for (const char* id : {"desktop-advertising-id", "desktop-device-id"}) {
        for (const auto& r : server->requests()) {
            EXPECT_EQ(r.query.find(id), std::string::npos) << devserver::DevServer::describe(r);
            EXPECT_EQ(r.body.find(id), std::string::npos) << devserver::DevServer::describe(r);
        }
        for (const auto& line : rt::log::recent()) EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
    EXPECT_TRUE(rt::log::contains("identifier: ***")) << "asked for, and masked";
}

// A later pass: the consent button's popups end with goto=game; the chain runs again and ends at
// the guard, with the child flags of this pass and nothing dispatched or reported again.
TEST_F(Chain, TheConsentButtonsPassEndsAtTheGuard) {
    startAtMenu(" btnMainConsent.scaleX:'0', onStart:' int_iba=1; str_country=str_US;',\n popup_group:{\n"
                "  p:{ btn_ok:{ text:'OK', onPress:'int_agree=1; btnMainConsent=1; goto=game;' } },\n"
                "  popup_parents_flag:{ btn_child:{ text:'Child', x:'-200', onPress:'int_coppa=1; int_iba=0; goto=game;' },"
                " btn_form:{ text:'Form', x:'200', onPress:'int_fundingchoice=1; goto=game;' } }\n }");
    EXPECT_TRUE(ac()->ageToConsent());
    ASSERT_TRUE(h->tap(kConsentButton));
    EXPECT_EQ(global("int_from_menu").toInt32(), 1);
    ASSERT_TRUE(tapPopup("btn_child"));
    h->tick(3);
    EXPECT_TRUE(rt::log::contains("[BootUp]  +++[CONSENT_PROBABLY_CHANGED]:!!!!"));
    EXPECT_EQ(acquired, 1) << "nothing is dispatched again";
    EXPECT_FALSE(gate()->isIBA());
    EXPECT_FALSE(ac()->ageToConsent()) << "the child of this pass, not the adult of the first";
    EXPECT_FALSE(ac()->measureAdPerformanceSupported());
    EXPECT_EQ(ac()->getTrackingId(), std::nullopt);
    EXPECT_EQ(reports().size(), 1u) << "no second report";
    for (const auto& r : reports()) EXPECT_EQ(r.query.find("int_from_menu"), std::string::npos);

    // A pass that asks for the ad network's form lowers preloaderActive again at the guard, so the
    // resume form still opens when the app goes to the background.
    ASSERT_TRUE(h->tap(kConsentButton));
    ASSERT_TRUE(tapPopup("btn_form"));
    EXPECT_EQ(m()->preloaderActive, rt::Value(1));
    h->tick(8);
    EXPECT_EQ(m()->preloaderActive, rt::Value(0));
    h->deactivate();
    h->activate();
    EXPECT_TRUE(m()->leaveui->resumeOn);
}

// With funding choice the consent button opens the ad network's form (status 3) and, once it is
// done, the installed-games rights are read again and summed up.
TEST_F(Chain, TheConsentButtonWithFundingChoiceOpensTheForm) {
    startAtMenu(" btnMainConsent.scaleX:'0', onStart:' int_fundingchoice=1; int_iba=1;',\n popup_group:{\n"
                "  p:{ btn_ok:{ text:'OK', onPress:'int_agree=1; btnMainConsent=1; goto=game;' } } }");
    form->calls.clear();
    form->status = 3;
    rt::log::clear();
    ASSERT_TRUE(h->tap(kConsentButton));
    h->tick(4);
    EXPECT_EQ(form->calls, (std::vector<std::string>{"update:underAge=0", "loadForm", "showForm"}));
    EXPECT_TRUE(rt::log::contains("[CtrlEU] show consent form from funding choice"));
    EXPECT_TRUE(rt::log::contains("[BootUp] ==================== RESUME CONSENT BUTTON"));
    EXPECT_FALSE(rt::log::contains("[BootUp] startApp() called")) << "the chain does not run again";
    EXPECT_EQ(acquired, 1);
}

}  // namespace

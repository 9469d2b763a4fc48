// The advertising identifier (each authorisation status, a second query, the identifier kept out
// of the log), the app group (ready on Apple devices only, one set-up), the platform probe, and the
// singletons' construction rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/privacy/AdId.h"
#include "com/privacy/AppGroup.h"
#include "com/privacy/PlatformPrivacy.h"
#include "runtime/core/Log.h"
#include "runtime/ext/AdIdentifier.h"
#include "runtime/ext/AppGroupDefaults.h"
#include "runtime/testing/Harness.h"

namespace {

using privacy::AdId;
using privacy::AppGroup;

// Plays the native side of the advertising identifier with a fake extension, so a test chooses
// when an answer arrives and what it says. start() builds the harness, installs the fake held in
// ext and counts IDFA_RECEIVED notices in received; a test then calls loadIDFA() and compares
// requests with notices. ext has to be set up before start(), because AdId::init() runs there.
// Tests that must run without init(), or with other settings, build their own harness.
struct Identifier : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<rt::ext::FakeAdIdentifier> ext = std::make_shared<rt::ext::FakeAdIdentifier>();
    int received = 0;

    void start(const std::string& device = "android") {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        // Installed before init() so the fake is in place when AdId is made; clearing the log
        // afterwards keeps harness start-up lines out of later log checks.
        rt::ext::registry().install(rt::ext::AdIdentifier::NAME, ext);
        rt::log::clear();
        AdId::init();
        AdId::dispatcher().on(AdId::IDFA_RECEIVED, [this](rt::Event&) { ++received; });
    }
};

TEST_F(Identifier, EachStatusAnswersAsItShould) {
    struct Case {
        bool present;
        std::string status;
        bool asks;      // the identifier is asked for (the answer comes later)
        bool limited;   // an answer at once: tracking limited
    };
    // An absent extension outranks its status: AUTHORISED with present false asks nothing. An
    // unknown status such as "ephemeral" is answered like DENIED.
    const Case cases[] = {
        {false, rt::ext::AdIdentifier::AUTHORISED, false, false},
        {true, rt::ext::AdIdentifier::NOT_DETERMINED, true, false},
        {true, rt::ext::AdIdentifier::AUTHORISED, true, false},
        {true, rt::ext::AdIdentifier::RESTRICTED, true, false},
        {true, rt::ext::AdIdentifier::DENIED, false, true},
        {true, "ephemeral", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status + (c.present ? "" : " (absent)"));
        // A new fake per row starts the request count at zero; it must be assigned before start()
        // installs it.
        ext = std::make_shared<rt::ext::FakeAdIdentifier>();
        ext->present = c.present;
        ext->status = c.status;
        received = 0;
        start();
        AdId::instance()->loadIDFA();
        EXPECT_EQ(ext->requests, c.asks ? 1 : 0);
        // Rows that ask leave their request open, since complete() is not called here, so no
        // notice may have come.
        EXPECT_EQ(received, c.asks ? 0 : 1) << "an answer at once comes within the call";
        if (!c.asks) {
            EXPECT_FALSE(AdId::instance()->id());
            // Despite its name, trackingEnabled() returns true when tracking is limited: the
            // DENIED row expects true, the absent one false.
            EXPECT_EQ(AdId::instance()->trackingEnabled(), c.limited);
        }
        EXPECT_TRUE(rt::log::contains(c.present ? "IDFA is supported" : "IDFA not supported"));
    }
}

TEST_F(Identifier, EveryAnswerUpdatesAndTheIdentifierIsMasked) {
    start();
    auto id = AdId::instance();
    id->loadIDFA();
    id->loadIDFA();
    EXPECT_EQ(ext->requests, 2);
    ext->complete("ad-4711-secret", false);
    h->tick();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(id->id().value_or(""), "ad-4711-secret");
    EXPECT_FALSE(id->trackingEnabled());
    // The same identifier with only the flag changed must still raise a notice.
    ext->complete("ad-4711-secret", true);
    h->tick();
    EXPECT_EQ(received, 2) << "each answer, one subscription";
    EXPECT_TRUE(id->trackingEnabled()) << "limited";
    for (const auto& line : rt::log::recent()) EXPECT_EQ(line.find("ad-4711-secret"), std::string::npos) << line;
    // Proves that an identifier line was logged at all; without it the masking check above would
    // pass on an empty log.
    EXPECT_TRUE(rt::log::contains("identifier: "));
}

TEST_F(Identifier, SingletonsComeOnlyFromInit) {
    // start() is not used because it calls AdId::init(), which would make the singleton.
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    rt::testing::Harness run(o);
    EXPECT_THROW(AdId::instance(), std::logic_error);
    EXPECT_THROW(AppGroup::instance(), std::logic_error);
    try {
        // A try block instead of EXPECT_THROW, because the message is checked too.
        AdId direct;
        FAIL() << "made directly";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Instantiate with init() first");
    }
    EXPECT_THROW(AppGroup(), std::logic_error);
}

TEST(AppGroupStore, ReadyOnAppleDevicesOnly) {
    for (const char* device : {"ios", "android"}) {
        SCOPED_TRACE(device);
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        rt::testing::Harness h(o);
        auto ext = std::make_shared<rt::ext::FakeAppGroupDefaults>();
        rt::ext::registry().install(rt::ext::AppGroupDefaults::NAME, ext);
        AppGroup::init();
        AppGroup::init();
        ASSERT_EQ(ext->setups.size(), 1u) << "one set-up";
        EXPECT_EQ(ext->setups[0], AppGroup::SETUP_KEY + "|group.corvalane|" + AppGroup::STORAGE_TYPE);
        auto group = AppGroup::instance();
        EXPECT_FALSE(group->isEnabled()) << "until the ready notice";
        ext->ready();
        h.tick();
        EXPECT_EQ(group->isEnabled(), std::string(device) == "ios");
        // Storing does not depend on isEnabled(): on Android it is false, yet the value is
        // written, read back and removed.
        EXPECT_FALSE(group->getKeyValue("installedGames"));
        EXPECT_TRUE(group->setKeyValue("installedGames", "a,b"));
        EXPECT_EQ(group->getKeyValue("installedGames").value_or(""), "a,b");
        group->RemoveKeyValue("installedGames");
        EXPECT_FALSE(group->getKeyValue("installedGames"));
    }
}

TEST(PlatformProbe, TheCodeAndTheApplication) {
    // Spelling out the first pair fixes the element type, two const char pointers, to which the
    // braced entries then convert.
    for (const auto& [device, code] : {std::pair{"linux", "LNX"}, {"android", "AND"}, {"ios", "IOS"}}) {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        o.settings.applicationId = "com.washday.test";
        rt::testing::Harness h(o);
        rt::log::clear();
        privacy::PlatformPrivacy p;
        EXPECT_EQ(p.platformOS(), code);
        EXPECT_EQ(p.applicationID(), "com.washday.test");
        // Wrapped in std::string because comparing the bare pointer with a literal would compare
        // addresses.
        EXPECT_EQ(p.isMobile(), std::string(device) != "linux");
        EXPECT_TRUE(rt::log::contains(std::string(", ") + code + ", APP_ID:com.washday.test"));
    }
}

}  // namespace

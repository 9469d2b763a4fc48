// The wrapper of the library's native extension: made only by its own creation step, forwarding the
// native functions with their defaults, and turning notices into events.
#include <gtest/gtest.h>

#include "com/lumosnest/extension/Lumosnest.h"
#include "com/lumosnest/extension/Version.h"
#include "com/lumosnest/extension/events/PackageManagerEvent.h"
#include "runtime/core/RunScope.h"
#include "runtime/core/Scheduler.h"
#include "runtime/ext/LumosnestPlugin.h"

namespace {

using com::lumosnest::extension::Lumosnest;
using com::lumosnest::extension::events::PackageManagerEvent;
using rt::ext::FakeLumosnestPlugin;

const char* const kCreation = "The native extension context could not be created";

// Gives each test a fresh fake plugin under the native extension's name. The run state and
// scheduler are reset before the plugin is installed, because the wrapper's singleton would
// otherwise carry over from the test before.
struct Wrapper : ::testing::Test {
    std::shared_ptr<FakeLumosnestPlugin> plugin = std::make_shared<FakeLumosnestPlugin>();
    void SetUp() override {
        rt::run::resetAll();
        rt::scheduler().reset();
        rt::ext::registry().install(rt::ext::LumosnestPlugin::NAME, plugin);
    }
    void TearDown() override {
        rt::run::resetAll();
        // Drops the registered fake, so that code running after this test does not reach this
        // test's plugin.
        rt::ext::registry().resetInstances();
    }
};

TEST_F(Wrapper, OnlyTheCreationStepMakesTheSingleton) {
    // The inner catch checks the message and throws on, so that the outer macro can check the type
    // as well. Without the rethrow EXPECT_THROW would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                Lumosnest direct;
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(),
                             "The singleton has already been created. Use Lumosnest.service to access the functionality");
                throw;
            }
        },
        std::logic_error);
    Lumosnest::init("any key");
    auto s = Lumosnest::service();
    EXPECT_EQ(Lumosnest::service(), s);
    EXPECT_THROW(Lumosnest direct, std::logic_error) << "also while the singleton exists";
    EXPECT_EQ(s->version(), "1.1.129");
    EXPECT_EQ(Lumosnest::VERSION, com::lumosnest::extension::Version::VERSION);
    EXPECT_TRUE(plugin->calls.empty()) << "init makes no native call";
}

// Failure to create the context must not be remembered. The loop runs twice so that a half-made
// singleton left by the first attempt would show up in the second.
TEST_F(Wrapper, WithoutTheNativeSideEveryAccessThrowsAndTriesAgain) {
    plugin->isPresent = false;
    for (int i = 0; i < 2; ++i) {
        try {
            Lumosnest::service();
            ADD_FAILURE() << "no context, yet a singleton";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), kCreation);
        }
        EXPECT_THROW(Lumosnest::isSupported(), std::runtime_error) << "isSupported throws rather than answer false";
        EXPECT_THROW(Lumosnest::init(), std::runtime_error);
    }
    // The same process recovers as soon as the native side is there. The call list holds just this
    // one entry, so the failed attempts before it did not get through to the plugin.
    plugin->isPresent = true;
    EXPECT_TRUE(Lumosnest::isSupported());
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"isSupported"});
}

// Version and implementation fall back to "0" and "unknown" when the native call fails, while the
// identifier and isSupported have no default and throw. A caller has to be ready for both kinds.
TEST_F(Wrapper, NativeCallsAndTheirDefaults) {
    auto s = Lumosnest::service();
    EXPECT_EQ(s->nativeVersion(), "9.9.9");
    EXPECT_EQ(s->implementation(), "fake");
    EXPECT_EQ(s->uniqueId(), "fake-vendor-id");
    // Throws although the plugin is working: an identifier type other than the default is refused
    // here, not answered with an empty text.
    EXPECT_THROW(s->uniqueId("other"), std::runtime_error);
    plugin->failing = true;
    EXPECT_EQ(s->nativeVersion(), "0");
    EXPECT_EQ(s->implementation(), "unknown");
    EXPECT_THROW(s->uniqueId(), std::runtime_error);
    EXPECT_THROW(Lumosnest::isSupported(), std::runtime_error);
    plugin->failing = false;

    // After dispose, until the next class-level access: the defaults, and no identifier.
    s->dispose();
    EXPECT_EQ(s->nativeVersion(), "0");
    EXPECT_EQ(s->implementation(), "unknown");
    EXPECT_THROW(s->uniqueId(), std::runtime_error);
    // The disposed wrapper is still held by s, so its address cannot be reused and the comparison
    // proves that a second object was made.
    EXPECT_NE(Lumosnest::service(), s) << "a new singleton with a new context";
}

TEST_F(Wrapper, NoticesBecomeEventsAndOnlyPackageListenersAskTheNativeSide) {
    auto s = Lumosnest::service();
    std::vector<std::string> got;
    // The text of the notice arrives in the event's level field, which is why the expected entry
    // reads "error:it broke".
    s->addEventListener("error", [&](rt::Event& e) { got.push_back("error:" + e.level); });
    EXPECT_TRUE(plugin->calls.empty()) << "no native call for other types";
    s->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, [&](rt::Event& e) {
        auto* p = dynamic_cast<PackageManagerEvent*>(&e);
        ASSERT_TRUE(p);
        got.push_back("removed:" + p->packageName.value_or("(none)"));
        auto copy = p->clone();
        EXPECT_EQ(copy->type(), p->type());
        EXPECT_EQ(copy->packageName, p->packageName);
    });
    // A second listener of the same type asks the native side again; the wrapper does not merge
    // the requests, hence two equal entries below.
    s->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, [](rt::Event&) {});
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"addEventListener:packagemanager:packageremoved",
                                                       "addEventListener:packagemanager:packageremoved"}));
    plugin->failing = true;
    // The native request fails here, yet addEventListener must not throw. The fake is set working
    // again before the notices are sent.
    s->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, [](rt::Event&) {});  // the failure is ignored
    plugin->failing = false;

    // Four notices, two results. "extension:error" becomes an "error" event and the package notice
    // has its name read from the JSON. Text that is not JSON gives no event at all, or
    // "removed:(none)" would appear in the list, and an unknown code is dropped.
    plugin->notify("extension:error", "it broke");
    plugin->notify("packagemanager:packageremoved", R"({"packageName": "com.example.gone"})");
    plugin->notify("packagemanager:packageremoved", "not json");
    plugin->notify("something:else", "x");
    rt::scheduler().tick();
    EXPECT_EQ(got, (std::vector<std::string>{"error:it broke", "removed:com.example.gone"}));

    // Once the wrapper is gone the context calls nothing.
    s->dispose();
    // Releases the test's last reference after dispose. A notice sent now must find no listener to
    // call, so the count stays at the two entries from before.
    s.reset();
    plugin->notify("extension:error", "late");
    rt::scheduler().tick();
    EXPECT_EQ(got.size(), 2u);
}

}  // namespace

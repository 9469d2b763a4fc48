// The desktop stand-in of the cross-promotion library's native extension, as its settings make it.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/ext/LumosnestPlugin.h"
#include "runtime/testing/Harness.h"

namespace {

using rt::ext::DesktopLumosnestPlugin;

TEST(LumosnestStandIn, PresentOnPhonesAndAnswersAsItsSettingsSay) {
    for (const char* device : {"linux", "android", "ios"}) {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        // The plugin takes its default presence from the device profile in force, so a harness for
        // that device must exist before the plugin is made.
        rt::testing::Harness h(o);
        ASSERT_TRUE(h.ok());
        DesktopLumosnestPlugin plain(nlohmann::json::object());
        EXPECT_EQ(plain.present(), std::string(device) != "linux") << device;
        // Support does not follow the profile: it is true on linux too, where the plugin is not
        // present.
        EXPECT_TRUE(plain.isSupported());
        EXPECT_EQ(plain.deviceUniqueId("vendor"), "desktop-vendor-id");
        EXPECT_THROW(plain.deviceUniqueId("advertising"), std::runtime_error);
    }
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    rt::testing::Harness h(o);
    rt::log::clear();
    // Explicit settings win over the defaults. The device id that is a number is dropped with a
    // log line, while its valid neighbour "v-1" is kept.
    DesktopLumosnestPlugin set(nlohmann::json{{"present", true}, {"supported", false}, {"version", "2.0"},
                                              {"implementation", "x"}, {"deviceIds", {{"vendor", "v-1"}, {"other", 5}}}});
    EXPECT_TRUE(set.present());
    EXPECT_FALSE(set.isSupported());
    EXPECT_EQ(set.version(), "2.0");
    EXPECT_EQ(set.implementation(), "x");
    EXPECT_EQ(set.deviceUniqueId("vendor"), "v-1");
    EXPECT_TRUE(rt::log::contains("[rt.ext] lumosnest: device id 'other' must be a text; left out"));
    // A text is not taken for a boolean, even "yes"; the value falls back to the default.
    DesktopLumosnestPlugin wrong(nlohmann::json{{"present", "yes"}});
    EXPECT_TRUE(rt::log::contains("[rt.ext] lumosnest: setting 'present' must be true or false; using false"));
}

}  // namespace

/*
 * Covers the path from a JSON settings text to the code that acts on it: parsing with defaults and
 * precise errors, masking of secrets in the log, device identity and language, and extensions
 * configured by name. The later tests change the object returned by settings(), which device and
 * extension code reads when called. They therefore save a copy first and assign it back at the
 * end, and a test that skipped this would leak its values into the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Device.h"
#include "runtime/device/Settings.h"
#include "runtime/ext/Extension.h"

using namespace rt;

TEST(Settings, DefaultsAndOverrides) {
    std::string err;
    auto s = Settings::parse(R"({"device":"android","frameRate":60,"gameKey":"0123456789abcdef0123456789abcdef",
        "adUnits":{"androidInterstitial":"unit-1"},"extensions":{"rater":{"supported":true}}})", "s.json", err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->device, "android");
    EXPECT_EQ(s->frameRate, 60);
    EXPECT_EQ(s->version, "1.0.0");  // default kept
    EXPECT_EQ(s->gameKey, "0123456789abcdef0123456789abcdef");
    // An empty object is valid and leaves every key at its default. The built-in game key is
    // checked against the same form, 32 lowercase hexadecimal digits, that parsing demands of a
    // key in the file.
    auto plain = Settings::parse("{}", "s.json", err);
    ASSERT_TRUE(plain) << err;
    EXPECT_EQ(plain->gameKey, kBuiltInGameKey);
    EXPECT_EQ(std::string(kBuiltInGameKey).size(), 32u);
    EXPECT_EQ(std::string(kBuiltInGameKey).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(s->extension("rater")["supported"].get<bool>());
    // Asking for an extension the file does not mention gives an empty configuration, not an
    // error.
    EXPECT_TRUE(s->extension("absent").empty());
}

TEST(Settings, BadFilesNameFileKeyAndType) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"{", "s.json: not valid JSON"},
        {"[]", "s.json: the settings must be a JSON object"},
        {R"({"colour":1})", "s.json: unknown key 'colour'"},
        {R"({"frameRate":"fast"})", "s.json: key 'frameRate' must be a number"},
        {R"({"screenWidth":1.5})", "s.json: key 'screenWidth' must be an integer"},
        {R"({"extensions":{"rater":true}})", "s.json: key 'extensions.rater' must be an object"},
        {R"({"adUnits":{"a":3}})", "s.json: key 'adUnits.a' must be a text"},
        {R"({"device":"windows"})", "s.json: key 'device' must be one of"},
        {R"({"frameRate":0})", "s.json: key 'frameRate' must be a number above 0"},
        {R"({"gameKey":""})", "s.json: key 'gameKey' must be 32 lowercase hexadecimal digits"},
        {R"({"gameKey":"0123456789ABCDEF0123456789ABCDEF"})", "s.json: key 'gameKey' must be 32 lowercase"},
        {R"({"gameKey":"0123456789abcdef"})", "s.json: key 'gameKey' must be 32 lowercase"},
        // Numbers the JSON reader cannot hold, and integers beyond an int.
        {R"({"frameRate":1e400})", "s.json: not valid JSON"},
        {R"({"screenWidth":4294967297})", "s.json: key 'screenWidth' must be an integer"},
        {R"({"screenHeight":-99999999999})", "s.json: key 'screenHeight' must be an integer"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(Settings::parse(c.text, "s.json", err)) << c.text;
        // rfind with position 0 tests only the start of the error, so a message may go on after
        // the part listed in the table.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    }
    std::string err;
    std::string deep = R"({"extensions": {"rater": )";
    for (int i = 0; i < 100000; ++i) deep += R"({"a": )";
    // The 100000 levels plus the two opened in the first piece need 100002 closing braces. The
    // text is thus well formed, and depth is the only reason to refuse it.
    EXPECT_FALSE(Settings::parse(deep + "1" + std::string(100002, '}'), "s.json", err));
    EXPECT_EQ(err.rfind("s.json: not valid JSON (nested deeper than 256 levels", 0), 0u) << err;
    EXPECT_FALSE(Settings::load("no/such/settings.json", err));
    EXPECT_EQ(err, "no/such/settings.json: cannot be read");
}

TEST(Settings, SecretsNeverLogged) {
    log::setEcho(false);
    Settings s;
    s.gameKey = "0123456789abcdef0123456789abcdef";
    s.adUnits = {{"i", "ca-unit-secret-7"}};
    // Hands the game key and the ad unit ids to the log for masking. It has to come before the
    // trace, which contains both.
    s.registerSecrets();
    log::trace("[LumosNest] key 0123456789abcdef0123456789abcdef unit ca-unit-secret-7");
    EXPECT_FALSE(log::contains("0123456789abcdef"));
    EXPECT_FALSE(log::contains("ca-unit-secret-7"));
    log::clearSecrets();
    log::setEcho(true);
}

TEST(Device, ProfilesGiveManufacturerAndPlatformCode) {
    struct Case { const char* device; const char* manufacturerHas; const char* code; };
    const Case cases[] = {{"linux", "Linux", "LNX"}, {"android", "Android", "AND"}, {"ios", "iOS", "IOS"}};
    Settings saved = settings();
    for (auto& c : cases) {
        // The profile is looked up on each call, so changing the device name is enough to switch
        // manufacturer and platform code.
        settings().device = c.device;
        EXPECT_NE(device::manufacturer().find(c.manufacturerHas), std::string::npos);
        EXPECT_EQ(device::runtimeVersion().substr(0, 3), c.code);
    }
    settings() = saved;
}

TEST(Device, LanguageFromSettingsThenEnvironment) {
    // The encoding after the dot is dropped, the underscore becomes a dash and letters become
    // lowercase. A list such as "de:en" gives its first entry, and "C" or a malformed name falls
    // back to "en".
    EXPECT_EQ(device::languageFromLocale("pt_BR.UTF-8"), "pt-br");
    EXPECT_EQ(device::languageFromLocale("C"), "en");
    EXPECT_EQ(device::languageFromLocale("de:en"), "de");
    EXPECT_EQ(device::languageFromLocale("x;rm -rf"), "en");
    Settings saved = settings();
    settings().language = "fr_FR";
    EXPECT_EQ(device::osLanguage(), "fr-fr");
    // An empty setting hands the choice to the environment. LANGUAGE is set but empty, so it must
    // be passed over and LC_ALL decides.
    settings().language = "";
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(device::osLanguage(), "ja-jp");
    unsetenv("LC_ALL");
    settings() = saved;
}

namespace {
// A rater whose support flag is fixed by its maker, so a test can tell from the flag which
// instance the registry returned.
struct FakeRater : ext::Extension {
    bool supported;
    explicit FakeRater(bool s) : Extension("rater"), supported(s) {}
    bool isSupported() const override { return supported; }
};
}  // namespace

TEST(Extensions, StandInFromSettingsFakeInstalledNoticesOnLoop) {
    scheduler().reset();
    Settings saved = settings();
    settings().extensions = {{"rater", {{"supported", true}}}};
    ext::registry().registerStandIn("rater", [](const nlohmann::json& cfg) {
        return std::make_shared<FakeRater>(cfg.value("supported", false));
    });
    ext::registry().resetInstances();
    auto standIn = ext::registry().get("rater");
    ASSERT_TRUE(standIn);
    EXPECT_TRUE(standIn->isSupported());
    EXPECT_FALSE(ext::registry().get("nothing"));

    auto fake = std::make_shared<FakeRater>(false);
    ext::registry().install("rater", fake);
    EXPECT_FALSE(ext::registry().get("rater")->isSupported());
    std::string heard;
    fake->on(ext::STATUS, [&](Event& e) { heard = e.code + "/" + e.level; });
    // The status is queued and delivered by the next tick, so a caller never has its listener run
    // in the middle of its own call.
    fake->postStatus("picked", "rate");
    EXPECT_TRUE(heard.empty());  // not inside the call
    scheduler().tick();
    EXPECT_EQ(heard, "picked/rate");
    ext::registry().resetInstances();
    settings() = saved;
}

#pragma once
// The one settings file: build settings, device profile, stand-in behaviour, data directory, frame
// rate. Built-in defaults apply for anything the file leaves out. Secrets (game key, ad units) are
// registered with the log mask as soon as they are read.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// The game's key with the cross-promotion server, built in: 32 lowercase hexadecimal digits, one
// value for every platform. The setting "gameKey" may override it (with a key of the same form).
inline constexpr const char* kBuiltInGameKey = "7c3e9a51d0b84f26a1e5c7d9b3f20a68";

struct Settings {
    // Build settings.
    std::string gameKey = kBuiltInGameKey;  // the cross-promotion game key
    nlohmann::json adUnits = nlohmann::json::object();  // name -> ad unit identifier
    std::string storeId = "2860347159"; // numeric store identifier
    std::string makerServer = "http://127.0.0.1:8470/";     // consent and privacy server base
    std::string crossPromoServer = "http://127.0.0.1:8471/";  // cross-promotion server base
    std::string applicationId = "com.washday.game";
    std::string version = "1.0.0";

    // Device.
    std::string device = "linux";  // "linux", "android", "ios"
    std::string language;          // OS language; empty: from the environment
    int screenWidth = 1280;
    int screenHeight = 768;
    // The calendar year of the device clock; 0: the front-end puts in the system clock's year,
    // and a run without a front-end (the harness, the tools) takes kHeadlessYear.
    int year = 0;
    static constexpr int kHeadlessYear = 2025;

    // Runtime.
    std::string dataDir;  // empty: $XDG_DATA_HOME/<product name>
    double frameRate = 30;

    // One object per extension stand-in, by extension name.
    nlohmann::json extensions = nlohmann::json::object();

    // The settings as parsed from JSON text over the defaults; on failure returns nullopt and a
    // message naming the file, the key and the expected type.
    static std::optional<Settings> parse(const std::string& text, const std::string& fileName, std::string& error);
    static std::optional<Settings> load(const std::string& path, std::string& error);

    // The object configuring one extension stand-in (an empty object when absent).
    nlohmann::json extension(const std::string& name) const;

    // Masks the secrets in every later log line.
    void registerSecrets() const;
};

// The settings of this run (defaults until the front-end installs loaded ones).
Settings& settings();

}  // namespace rt

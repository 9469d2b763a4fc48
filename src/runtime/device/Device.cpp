/*
 * Answers questions about the device from the shared settings, reading them again on each call, so
 * newly installed settings take effect at once. The platform comes from the device text, and the
 * profile, manufacturer and version texts follow from the platform. The OS language passes through
 * languageFromLocale whether it was set or found in the environment.
 */
#include "runtime/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/device/Settings.h"

namespace rt::device {

Platform platform() {
    const auto& d = settings().device;
    if (d == "android") return Platform::Android;
    if (d == "ios") return Platform::Ios;
    return Platform::Linux;
}

std::string profileName() {
    switch (platform()) {
        case Platform::Android: return "android";
        case Platform::Ios: return "ios";
        case Platform::Linux: break;
    }
    return "linux";
}

std::string manufacturer() {
    switch (platform()) {
        case Platform::Android: return "Android Linux";
        case Platform::Ios: return "Apple iOS";
        case Platform::Linux: break;
    }
    return "Linux";
}

std::string runtimeVersion() {
    switch (platform()) {
        case Platform::Android: return "AND 1,0,0";
        case Platform::Ios: return "IOS 1,0,0";
        case Platform::Linux: break;
    }
    return "LNX 1,0,0";
}

std::string languageFromLocale(const std::string& locale) {
    std::string s = locale;
    // LANGUAGE may list several: take the first.
    if (auto colon = s.find(':'); colon != std::string::npos) s = s.substr(0, colon);
    // Encoding and modifier are cut off: "zh_CN.UTF-8" becomes "zh_CN" and "de_DE@euro" becomes
    // "de_DE".
    if (auto dot = s.find('.'); dot != std::string::npos) s = s.substr(0, dot);
    if (auto at = s.find('@'); at != std::string::npos) s = s.substr(0, at);
    // Must run before the lower-casing below, since "C" and "POSIX" are compared in capitals.
    if (s.empty() || s == "C" || s == "POSIX") return "en";
    std::replace(s.begin(), s.end(), '_', '-');
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "en";
    return s;
}

std::string osLanguage() {
    if (!settings().language.empty()) return languageFromLocale(settings().language);
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. The first filled one decides, so LC_ALL=C gives "en"
        // even when LANG names another language.
        if (v && *v) return languageFromLocale(v);
    }
    return "en";
}

int screenWidth() { return settings().screenWidth; }
int screenHeight() { return settings().screenHeight; }

double screenInches() {
    constexpr double kPixelsPerInch = 160;
    // The default 1280 x 768 screen has a diagonal of about 1492.7 pixels, or 9.3 inches, and so
    // counts as a tablet.
    return std::hypot(static_cast<double>(screenWidth()), static_cast<double>(screenHeight())) / kPixelsPerInch;
}

bool isTablet() { return screenInches() >= 7; }
int currentYear() { return settings().year > 0 ? settings().year : Settings::kHeadlessYear; }
std::string applicationId() { return settings().applicationId; }
std::string version() { return settings().version; }

}  // namespace rt::device

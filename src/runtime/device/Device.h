#pragma once
// Facts about the device the game runs on, from the device profile of the settings, so every
// platform branch of the game can run on the desktop.
#include <string>

namespace rt::device {

enum class Platform { Linux, Android, Ios };

Platform platform();
// "linux", "android" or "ios".
std::string profileName();
// "Linux", "Android Linux" or "Apple iOS".
std::string manufacturer();
// Starts with the platform code: "LNX 1,0,0", "AND 1,0,0", "IOS 1,0,0".
std::string runtimeVersion();
// The OS language as a lower-case tag ("en", "pt-br", "zh-cn"): from the settings, else from the
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else "en".
std::string osLanguage();
int screenWidth();
int screenHeight();
// The device-capabilities utility: the screen's diagonal in inches, at the density every profile
// reports (160 pixels an inch), and the tablet test (a diagonal of 7 inches or more).
double screenInches();
bool isTablet();
// The device clock's calendar year (the settings' year; see Settings::year).
int currentYear();
std::string applicationId();
std::string version();

// Turns a locale text such as "pt_BR.UTF-8" into "pt-br"; "C" and "POSIX" give "en".
std::string languageFromLocale(const std::string& locale);

}  // namespace rt::device

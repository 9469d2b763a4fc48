/*
 * Turns a JSON settings file into a checked Settings value. load() reads the file and passes its
 * text to parse(), which starts from the defaults, sends each key through a table of expected
 * kinds and setters, and then checks the ranges on the filled object. The first problem ends the
 * work with a message, so a caller gets a complete value or none. Neither touches the shared
 * settings(), which the caller has to assign.
 */
#include "runtime/device/Settings.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "runtime/core/JsonDepth.h"
#include "runtime/core/Log.h"

namespace rt {

namespace {
using json = nlohmann::json;

// The JSON shapes a key may ask for. matches() tests them and kindName() words them for messages,
// so a new kind needs a case in both.
enum class Kind { Text, Number, Integer, Object };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Text: return "a text";
        case Kind::Number: return "a number";
        case Kind::Integer: return "an integer";
        case Kind::Object: return "an object";
    }
    return "?";
}

bool matches(const json& v, Kind k) {
    switch (k) {
        case Kind::Text: return v.is_string();
        case Kind::Number: return v.is_number();
        case Kind::Integer:
            // Unsigned values are tested first, because a very large one would wrap when read as
            // int64_t. The limits matter since the setters read an int: 3000000000 is above
            // INT_MAX (2147483647) and is refused. A number written as 1280.0 is no integer here.
            if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
            return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        case Kind::Object: return v.is_object();
    }
    return false;
}
bool isGameKey(const std::string& key) {
    // Capital A to F are refused, not converted.
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

Settings& settings() {
    // One object for the process, handed out for writing; Runtime::start assigns over it, so a
    // reference kept from before sees the new values.
    static Settings s;
    return s;
}

std::optional<Settings> Settings::parse(const std::string& text, const std::string& fileName, std::string& error) {
    // Looks at the raw text, so a document nested too deeply is turned away before the parser
    // builds it.
    if (auto deep = jsonDepthError(text); !deep.empty()) {
        error = fileName + ": not valid JSON (" + deep + ")";
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers too large to hold
        error = fileName + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = fileName + ": the settings must be a JSON object";
        return std::nullopt;
    }
    // Keys the file leaves out keep these defaults, so "{}" gives the default settings.
    Settings s;
    struct Field {
        Kind kind;
        std::function<void(const json&)> set;
    };
    // The setters write into the local s by reference and read their value without checking it,
    // because the loop below calls matches() first. A new setting needs a row here, and a check
    // further down if its range is limited.
    const std::map<std::string, Field> fields = {
        {"gameKey", {Kind::Text, [&](const json& v) { s.gameKey = v.get<std::string>(); }}},
        {"adUnits", {Kind::Object, [&](const json& v) { s.adUnits = v; }}},
        {"storeId", {Kind::Text, [&](const json& v) { s.storeId = v.get<std::string>(); }}},
        {"makerServer", {Kind::Text, [&](const json& v) { s.makerServer = v.get<std::string>(); }}},
        {"crossPromoServer", {Kind::Text, [&](const json& v) { s.crossPromoServer = v.get<std::string>(); }}},
        {"applicationId", {Kind::Text, [&](const json& v) { s.applicationId = v.get<std::string>(); }}},
        {"version", {Kind::Text, [&](const json& v) { s.version = v.get<std::string>(); }}},
        {"device", {Kind::Text, [&](const json& v) { s.device = v.get<std::string>(); }}},
        {"language", {Kind::Text, [&](const json& v) { s.language = v.get<std::string>(); }}},
        {"screenWidth", {Kind::Integer, [&](const json& v) { s.screenWidth = v.get<int>(); }}},
        {"screenHeight", {Kind::Integer, [&](const json& v) { s.screenHeight = v.get<int>(); }}},
        {"year", {Kind::Integer, [&](const json& v) { s.year = v.get<int>(); }}},
        {"dataDir", {Kind::Text, [&](const json& v) { s.dataDir = v.get<std::string>(); }}},
        {"frameRate", {Kind::Number, [&](const json& v) { s.frameRate = v.get<double>(); }}},
        {"extensions", {Kind::Object, [&](const json& v) { s.extensions = v; }}},
    };
    for (auto& [key, value] : doc.items()) {
        auto it = fields.find(key);
        // An unknown key is an error, so a misspelling such as "framerate" is reported instead of
        // silently leaving the rate at 30.
        if (it == fields.end()) {
            error = fileName + ": unknown key '" + key + "'";
            return std::nullopt;
        }
        if (!matches(value, it->second.kind)) {
            error = fileName + ": key '" + key + "' must be " + kindName(it->second.kind);
            return std::nullopt;
        }
        it->second.set(value);
    }
    // The table only made sure that adUnits is an object; its entries are checked here. The same
    // goes for the extensions below.
    for (auto& [name, unit] : s.adUnits.items()) {
        if (!unit.is_string()) {
            error = fileName + ": key 'adUnits." + name + "' must be a text";
            return std::nullopt;
        }
    }
    for (auto& [name, cfg] : s.extensions.items()) {
        if (!cfg.is_object()) {
            error = fileName + ": key 'extensions." + name + "' must be an object";
            return std::nullopt;
        }
    }
    // platform() takes any name it doesn't know for Linux, so a mistyped device has to be caught
    // here.
    if (s.device != "linux" && s.device != "android" && s.device != "ios") {
        error = fileName + ": key 'device' must be one of \"linux\", \"android\", \"ios\" (found \"" + s.device + "\")";
        return std::nullopt;
    }
    // 0.5 and 240 pass, 0 and 240.5 don't. Written as a negated range, the test would also refuse
    // NaN.
    if (!(s.frameRate > 0 && s.frameRate <= 240)) {
        error = fileName + ": key 'frameRate' must be a number above 0 and at most 240";
        return std::nullopt;
    }
    if (!isGameKey(s.gameKey)) {
        error = fileName + ": key 'gameKey' must be 32 lowercase hexadecimal digits";
        return std::nullopt;
    }
    if (s.screenWidth <= 0 || s.screenHeight <= 0) {
        error = fileName + ": keys 'screenWidth' and 'screenHeight' must be positive integers";
        return std::nullopt;
    }
    // 0 passes because it means that no year was set; currentYear() then falls back to
    // kHeadlessYear.
    if (s.year < 0 || s.year > 9999) {
        error = fileName + ": key 'year' must be 0 (the device clock) or a year up to 9999";
        return std::nullopt;
    }
    return s;
}

std::optional<Settings> Settings::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream, so it is ruled out first. A path that doesn't
    // exist is no folder and gets the "cannot be read" message below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a settings file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The path serves as the file name in parse()'s messages. An empty file arrives as empty text
    // and is reported as not valid JSON.
    return parse(ss.str(), path, error);
}

nlohmann::json Settings::extension(const std::string& name) const {
    auto it = extensions.find(name);
    if (it == extensions.end()) return json::object();
    // Returns a copy, so changes made by the caller don't reach the settings.
    return *it;
}

void Settings::registerSecrets() const {
    log::addSecret(gameKey);
    // Tested even though parse() lets only texts through, since adUnits is a public member that
    // code can fill directly.
    for (auto& [name, unit] : adUnits.items())
        if (unit.is_string()) log::addSecret(unit.get<std::string>());
}

}  // namespace rt

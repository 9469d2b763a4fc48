/*
 * Reads named text files from a strings folder, cleans their bytes to UTF-8, and maps letter case
 * by code point. loadDataFile chains readStringResource and decodeDataFile; a refused name or a
 * file that cannot be opened is logged and ends there as empty text, the same as an empty file.
 * The folder override is process-wide and consulted at each read, so changing it affects later
 * reads only.
 */
#include "localization/StringResources.h"

#include <fstream>
#include <sstream>

#include <glib.h>

#include "localization/LocalizationDictionary.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/text/Utf.h"

namespace localization {

namespace {
// A function-local static is built on first use, so the override works even when called during
// static initialisation.
std::string& directoryOverride() {
    static std::string dir;
    return dir;
}

// Resource names are identifiers: letters, digits and "_" only, so no name can leave the folder.
bool validName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The input is sanitised first because the GLib calls below require valid UTF-8. One code point
// yields exactly one, so "ß" cannot become "SS".
template <class F>
std::string mapCodePoints(const std::string& utf8, F f) {
    std::string clean = rt::text::sanitizeUtf8(utf8);
    std::string out;
    out.reserve(clean.size());
    const char* p = clean.c_str();
    const char* end = p + clean.size();
    while (p < end) {
        gunichar c = g_utf8_get_char(p);
        rt::text::appendUtf8(out, static_cast<char32_t>(f(c)));
        p = g_utf8_next_char(p);
    }
    return out;
}
}  // namespace

void setStringDirectory(const std::string& dir) { directoryOverride() = dir; }

std::string stringDirectory() {
    if (!directoryOverride().empty()) return directoryOverride();
    return rt::assetDirectory() + "/strings";
}

std::optional<std::string> readStringResource(const std::string& name) {
    if (!validName(name)) {
        rt::log::trace(LocalizationDictionary::TRACE_PREFIX + "invalid string data file name: \"" + name + "\"");
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(stringDirectory() + "/" + name + ".txt", std::ios::binary);
    if (!in) {
        rt::log::trace(LocalizationDictionary::TRACE_PREFIX + "string data file missing: strings/" + name + ".txt");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        rt::log::trace(LocalizationDictionary::TRACE_PREFIX + "string data file unreadable: strings/" + name + ".txt");
        return std::nullopt;
    }
    return ss.str();
}

std::string decodeDataFile(const std::string& bytes) {
    std::string text = rt::text::sanitizeUtf8(bytes);
    // The mark is three bytes in UTF-8, and just one at the very start is removed.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

std::string loadDataFile(const std::string& name) {
    auto bytes = readStringResource(name);
    return bytes ? decodeDataFile(*bytes) : std::string();
}

std::string toUpper(const std::string& utf8) { return mapCodePoints(utf8, g_unichar_toupper); }
std::string toLower(const std::string& utf8) { return mapCodePoints(utf8, g_unichar_tolower); }

}  // namespace localization

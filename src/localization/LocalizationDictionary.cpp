/*
 * Turns a data file of key=value lines into a map and answers lookups from it, falling back to a
 * second dictionary of the same kind.
 */
#include "localization/LocalizationDictionary.h"

#include "localization/StringResources.h"
#include "runtime/core/Log.h"
#include "runtime/text/Utf.h"

namespace localization {

void LocalizationDictionary::parseAndFillDic(const std::string& text) {
    _dic.clear();
    size_t start = 0;
    int lineNo = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        ++lineNo;
        // The length counts a trailing CR: "a=bc" with a bare LF has 4 units and is skipped, with
        // CR LF it has 5 and is kept.
        if (rt::text::utf16Length(line) > 4 && line[0] != '/' && line[0] != ' ') {
            size_t eq = line.find('=');
            if (eq == std::string::npos) {
                rt::log::trace(TRACE_PREFIX + "sign '=' not exist in line:" + std::to_string(lineNo));
            } else {
                // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
                std::string key = line.substr(0, eq);
                std::string value = line.substr(eq + 1);
                // The line's CR is dropped; a line saved with a bare LF keeps its last character.
                if (!value.empty() && value.back() == '\r') value.pop_back();
                for (char& c : value)
                    if (c == '\\') c = '\n';
                // A repeated key takes the value of its last line.
                _dic[key] = std::move(value);
            }
        }
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
}

std::optional<std::string> LocalizationDictionary::getTxt(const std::string& key) const {
    auto it = _dic.find(key);
    if (it != _dic.end() && !it->second.empty()) return it->second;
    rt::log::trace(TRACE_PREFIX + "::getTxt text is absent: " + key);
    // Once a reserve exists its answer is final, even for a key held empty here.
    if (_reserveDictionary) return _reserveDictionary->getTxt(key);
    if (it != _dic.end()) return it->second;
    return std::nullopt;
}

void LocalizationDictionary::setReserveDictionary(const std::string& resourceName) {
    if (!_reserveDictionary) _reserveDictionary = std::make_unique<LocalizationDictionary>();
    _reserveDictionary->parseAndFillDic(loadDataFile(resourceName));
}

}  // namespace localization

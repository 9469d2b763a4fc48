#pragma once
// One language of a string table: the decoded data file, the flag frame label of the picker, the
// upper-case code kept in the language store and the display name.
#include <string>

#include "localization/LanguageTable.h"

namespace localization {

struct LocLanguage {
    LocLanguage() = default;
    LocLanguage(std::string strFile, std::string iconLabel, std::string shortCode, std::string longName,
                std::string fileCode = {})
        : strFile(std::move(strFile)), iconLabel(std::move(iconLabel)), short_(std::move(shortCode)),
          long_(std::move(longName)), fileCode(std::move(fileCode)) {}

    std::string strFile;    // the whole decoded data file
    std::string iconLabel;  // frame label of the flag clips
    std::string short_;     // "EN", "FR", "AR" ... (`short` is a C++ keyword)
    std::string long_;      // the display name ("english", "français")
    // The code of the data file ("EN", "UK", "ARA"): tells apart entries that share a short code.
    std::string fileCode;

    const std::string& shortCode() const { return short_; }
    const std::string& longName() const { return long_; }
    // BCP 47 tag of the language's texts ("ja", "zh-CN"); empty for a file code not in the table.
    std::string tag() const { return std::string(languageTagOf(fileCode)); }
};

}  // namespace localization

#pragma once
// The 27 language entries of both string tables, in registration order (the order decides the
// search for a code and the picker's grid).
#include <array>
#include <string_view>

namespace localization {

struct LanguageRow {
    std::string_view fileCode;   // data file "<table>_<fileCode>"
    std::string_view iconLabel;  // flag frame label
    std::string_view shortCode;  // stored code
    std::string_view longName;   // display name
    // BCP 47 tag of the texts, for shaping and the choice of glyph forms (the Chinese file is
    // simplified Chinese; "AR" is the Spanish of Argentina, "ARA" Arabic).
    std::string_view tag;
};

inline constexpr std::array<LanguageRow, 27> kLanguageTable = {{
    {"EN", "en_us", "EN", "english", "en-US"},
    {"UK", "en_uk", "EN", "english", "en-GB"},
    {"RU", "ru", "RU", "русский", "ru"},
    {"FR", "fr", "FR", "français", "fr"},
    {"AR", "es_ar", "AR", "español", "es-AR"},
    {"MX", "es_mx", "MX", "español", "es-MX"},
    {"BR", "br", "BR", "português", "pt-BR"},
    {"PT", "pt", "PT", "português", "pt-PT"},
    {"NL", "nl", "NL", "nederlands", "nl"},
    {"ZH", "zh", "ZH", "中文", "zh-CN"},
    {"DE", "de", "DE", "deutsch", "de"},
    {"ES", "es", "ES", "español", "es"},
    {"IT", "it", "IT", "italiano", "it"},
    {"JA", "ja", "JA", "日本語", "ja"},
    {"PL", "pl", "PL", "język polsk", "pl"},
    {"SV", "sv", "SV", "svenska", "sv"},
    {"TR", "tr", "TR", "türkçe", "tr"},
    {"KO", "ko", "KO", "한국어", "ko"},
    {"ARA", "ar", "AR", "العربية", "ar"},
    {"MS", "ms", "MS", "bahasa Melayu", "ms"},
    {"TH", "th", "TH", "ไทย", "th"},
    {"DA", "da", "DA", "dansk", "da"},
    {"FI", "fi", "FI", "suomi", "fi"},
    {"HU", "hu", "HU", "magyar", "hu"},
    {"NB", "nb", "NB", "norsk bokmål", "nb"},
    {"HI", "hi", "HI", "हिन्दी, हिंदी", "hi"},
    {"CS", "cs", "CS", "čeština", "cs"},
}};

// The language tag of a data file code ("JA" -> "ja"); empty for a code not in the table.
constexpr std::string_view languageTagOf(std::string_view fileCode) {
    for (const auto& row : kLanguageTable)
        if (row.fileCode == fileCode) return row.tag;
    return {};
}

}  // namespace localization

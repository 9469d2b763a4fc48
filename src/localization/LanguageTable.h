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
};

inline constexpr std::array<LanguageRow, 27> kLanguageTable = {{
    {"EN", "en_us", "EN", "english"},
    {"UK", "en_uk", "EN", "english"},
    {"RU", "ru", "RU", "русский"},
    {"FR", "fr", "FR", "français"},
    {"AR", "es_ar", "AR", "español"},
    {"MX", "es_mx", "MX", "español"},
    {"BR", "br", "BR", "português"},
    {"PT", "pt", "PT", "português"},
    {"NL", "nl", "NL", "nederlands"},
    {"ZH", "zh", "ZH", "中文"},
    {"DE", "de", "DE", "deutsch"},
    {"ES", "es", "ES", "español"},
    {"IT", "it", "IT", "italiano"},
    {"JA", "ja", "JA", "日本語"},
    {"PL", "pl", "PL", "język polsk"},
    {"SV", "sv", "SV", "svenska"},
    {"TR", "tr", "TR", "türkçe"},
    {"KO", "ko", "KO", "한국어"},
    {"ARA", "ar", "AR", "العربية"},
    {"MS", "ms", "MS", "bahasa Melayu"},
    {"TH", "th", "TH", "ไทย"},
    {"DA", "da", "DA", "dansk"},
    {"FI", "fi", "FI", "suomi"},
    {"HU", "hu", "HU", "magyar"},
    {"NB", "nb", "NB", "norsk bokmål"},
    {"HI", "hi", "HI", "हिन्दी, हिंदी"},
    {"CS", "cs", "CS", "čeština"},
}};

}  // namespace localization

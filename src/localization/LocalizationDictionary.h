#pragma once
// The texts of one language of a string table, parsed from its data file, with the English reserve
// behind it.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace localization {

class LocalizationDictionary {
public:
    static inline const std::string TRACE_PREFIX = "[!!!LOCALISATION ERROR!!!] ";

    LocalizationDictionary() = default;
    virtual ~LocalizationDictionary() = default;
    LocalizationDictionary(const LocalizationDictionary&) = delete;
    LocalizationDictionary& operator=(const LocalizationDictionary&) = delete;

    // The text of a key; the reserve's when this language lacks it or holds it empty. The empty
    // text for an entry that is empty everywhere, none for a key that is missing everywhere.
    std::optional<std::string> getTxt(const std::string& key) const;

protected:
    // Empties the dictionary and fills it from the whole decoded text of one data file.
    void parseAndFillDic(const std::string& text);
    // Fills the English reserve from the data file resource `resourceName` (made on first use).
    void setReserveDictionary(const std::string& resourceName);

    std::map<std::string, std::string> _dic;
    std::unique_ptr<LocalizationDictionary> _reserveDictionary;
};

}  // namespace localization

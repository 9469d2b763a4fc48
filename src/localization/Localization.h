#pragma once
// The game's string-table engine: the shared engine plus the language picker of this object.
#include <memory>
#include <string>

#include "localization/LocalizationEngine.h"

namespace localization {

class McComboBox;

class Localization : public LocalizationEngine {
public:
    // `flagColumnNum` columns in the picker's grid, aligned by `alignment`
    // (MENU_ALIGNMENT_CENTER or MENU_ALIGNMENT_LEFT).
    explicit Localization(int flagColumnNum = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER);
    ~Localization() override;

    // Re-renders every field set through this table, then gives its picker.
    std::shared_ptr<McComboBox> mcComboBox();

protected:
    void languageAdded(const LocLanguage& lang) override;
    void showChosenLang(const LocLanguage& lang) override;

    std::shared_ptr<McComboBox> _mcComboBox;
};

}  // namespace localization

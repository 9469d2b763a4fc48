/*
 * Joins the string-table engine to its picker in both directions: the overrides pass added and
 * chosen languages to the picker, and a choice made there comes back through changeLang.
 */
#include "localization/Localization.h"

#include "localization/McComboBox.h"
#include "runtime/display/Node.h"

namespace localization {

Localization::Localization(int flagColumnNum, const std::string& alignment)
    : LocalizationEngine("[Localization v1.73]") {
    _mcComboBox = McComboBox::make(this, [this](const LocLanguage& lang) { changeLang(lang); }, flagColumnNum,
                                   alignment);
    // Fitted again each time it is shown, at the scale it is shown at.
    _mcComboBox->on(rt::events::ADDED_TO_STAGE, [this](rt::Event&) { redrawAreas(); }, 0, false, lifeToken());
}

Localization::~Localization() = default;

std::shared_ptr<McComboBox> Localization::mcComboBox() {
    redrawTextFieldsText();
    return _mcComboBox;
}

// The picker is used unchecked here, so languages can be added only once the constructor has made
// it.
void Localization::languageAdded(const LocLanguage& lang) { _mcComboBox->addLang(lang); }

void Localization::showChosenLang(const LocLanguage& lang) { _mcComboBox->redrawChosenLang(lang); }

}  // namespace localization

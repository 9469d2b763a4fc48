#pragma once
// The cross-promotion library's string-table engine: the game's engine without a language picker.
// It shares the language store "localization" with the game's table.
#include <memory>
#include <string>

#include "localization/LocalizationEngine.h"
#include "localization/McComboBox.h"

namespace com::lumosnest::localization {

class LocalizationLum : public ::localization::LocalizationEngine {
public:
    // The arguments are kept for symmetry with the game's engine and not used: there is no picker.
    explicit LocalizationLum(int flagColumnNum = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER);
    ~LocalizationLum() override;

    // No picker: none, and nothing is re-rendered.
    std::shared_ptr<::localization::McComboBox> mcComboBox() const { return nullptr; }
};

}  // namespace com::lumosnest::localization

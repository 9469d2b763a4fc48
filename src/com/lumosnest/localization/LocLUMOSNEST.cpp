/*
 * Builds the language list from kLanguageTable, lets the base engine pick a starting language and
 * names the English table as reserve. A single instance sits in a slot that INS() fills when empty
 * and a run reset empties.
 */
#include "com/lumosnest/localization/LocLUMOSNEST.h"

#include "runtime/core/RunScope.h"
#include "localization/LanguageTable.h"

namespace com::lumosnest::localization {

LocLUMOSNEST::LocLUMOSNEST() : LocalizationLum(3, MENU_ALIGNMENT_CENTER) {
    for (const auto& row : ::localization::kLanguageTable)
        addLanguage("LocLUMOSNEST_" + std::string(row.fileCode), std::string(row.iconLabel),
                    std::string(row.shortCode), std::string(row.longName));
    loadCookiesOrUseOSlangOrSetDefault();
    setReserveDictionary("LocLUMOSNEST_EN");
}

LocLUMOSNEST::~LocLUMOSNEST() = default;

std::shared_ptr<LocLUMOSNEST>& LocLUMOSNEST::_INS() {
    // The static initialiser runs once, so fetching the slot repeatedly registers the reset hook a
    // single time.
    static bool registered = (rt::run::onReset(&registered, [] { _INS().reset(); }), true);
    static std::shared_ptr<LocLUMOSNEST> ins;
    return ins;
}

std::shared_ptr<LocLUMOSNEST> LocLUMOSNEST::INS() {
    auto& ins = _INS();
    if (!ins) ins = std::make_shared<LocLUMOSNEST>();
    return ins;
}

void LocLUMOSNEST::resetInstance() { _INS().reset(); }

}  // namespace com::lumosnest::localization

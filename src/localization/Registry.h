#pragma once
// The string-table classes that other components look up by name at run time.
#include <string>

namespace localization {

// True for the names of the string-table classes: "LocalizationGAMETITLE" and "LocLUMOSNEST".
bool classExists(const std::string& name);

// Links the picker's button class to its symbol "LocBtnMc" (idempotent).
void registerLocalizationClasses();

}  // namespace localization

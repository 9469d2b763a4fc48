/*
 * Matches class names exactly against two fixed strings and binds LocBtnMc to its art symbol.
 */
#include "localization/Registry.h"

#include "localization/LocBtnMc.h"
#include "runtime/art/Link.h"

namespace localization {

bool classExists(const std::string& name) { return name == "LocalizationGAMETITLE" || name == "LocLUMOSNEST"; }

void registerLocalizationClasses() { rt::art::link<LocBtnMc>("LocBtnMc"); }

}  // namespace localization

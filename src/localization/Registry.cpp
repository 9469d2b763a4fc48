#include "localization/Registry.h"

#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "localization/LocBtnMc.h"
#include "localization/LocalizationGAMETITLE.h"
#include "runtime/art/Link.h"

namespace localization {

bool classExists(const std::string& name) { return name == "LocalizationGAMETITLE" || name == "LocLUMOSNEST"; }

void registerLocalizationClasses() { rt::art::link<LocBtnMc>("LocBtnMc"); }

void resetSingletons() {
    LocalizationGAMETITLE::resetInstance();
    com::lumosnest::localization::LocLUMOSNEST::resetInstance();
}

}  // namespace localization

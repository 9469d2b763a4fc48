/*
 * Halts the clip on its first frame, then writes each label the art provides from the string
 * table.
 */
#include "adverts/Loading.h"

#include "localization/LocalizationGAMETITLE.h"
#include "localization/Registry.h"

namespace adverts {

namespace {
const char* const kTableClass = "LocalizationGAMETITLE";
}  // namespace

void Loading::frame1() {
    stop();
    // Without the table both texts keep what the art holds, and LocalizationClass is left
    // untouched.
    if (!localization::classExists(kTableClass)) return;
    LocalizationClass = kTableClass;
    auto table = localization::LocalizationGAMETITLE::instance();
    if (auto f = loading()) table->locText(f, table->IDS_TR_LOADING, 1, true, "caseUp");
    if (auto f = wait()) table->locText(f, table->IDS_TR_PLEASE_WAIT, 1);
}

}  // namespace adverts

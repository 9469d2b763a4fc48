/*
 * Forwards only a fixed label to the base engine, adding no behaviour of its own.
 */
#include "com/lumosnest/localization/LocalizationLum.h"

namespace com::lumosnest::localization {

LocalizationLum::LocalizationLum(int, const std::string&) : LocalizationEngine("[LocalizationLum v1.73]") {}

LocalizationLum::~LocalizationLum() = default;

}  // namespace com::lumosnest::localization

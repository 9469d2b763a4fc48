#include "com/lumosnest/utils/Path.h"

#include "com/lumosnest/LumosNest.h"

namespace com::lumosnest::utils {

std::string Path::url() { return LumosNest::lumosnestURL() + "index.php?r="; }

std::string Path::icon(const std::string& uploadId) { return LumosNest::lumosnestURL() + "images/uploads/" + uploadId; }

}  // namespace com::lumosnest::utils

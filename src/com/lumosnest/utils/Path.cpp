#include "com/lumosnest/utils/Path.h"

#include "com/lumosnest/LumosNest.h"
#include "runtime/net/Net.h"

namespace com::lumosnest::utils {

std::string Path::url() { return LumosNest::lumosnestURL() + "index.php?r="; }

// The upload id is one path segment whatever it holds: "/", "?" and the like are percent-encoded,
// and a segment of dots (which would climb) is written with its dots encoded.
std::string Path::icon(const std::string& uploadId) {
    std::string segment = rt::net::encodeQueryValue(uploadId);
    if (!uploadId.empty() && uploadId.find_first_not_of('.') == std::string::npos) {
        segment.clear();
        for (size_t i = 0; i < uploadId.size(); ++i) segment += "%2E";
    }
    return LumosNest::lumosnestURL() + "images/uploads/" + segment;
}

}  // namespace com::lumosnest::utils

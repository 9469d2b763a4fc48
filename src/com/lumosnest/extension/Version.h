#pragma once
// The version of the cross-promotion extension wrapper (seen only inside com::lumosnest::extension).
#include <string>

namespace com::lumosnest::extension {

class Version final {
public:
    static inline const std::string VERSION = "1.1.129";
};

}  // namespace com::lumosnest::extension

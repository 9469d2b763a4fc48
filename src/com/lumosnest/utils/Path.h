#pragma once
// The two address builders of the cross-promotion server.
#include <string>

namespace com::lumosnest::utils {

class Path {
public:
    Path() = delete;
    // The server's base address followed by "index.php?r="; every request address begins with it.
    static std::string url();
    // The base address followed by "images/uploads/" and an upload id (as one path segment).
    static std::string icon(const std::string& uploadId);
};

}  // namespace com::lumosnest::utils

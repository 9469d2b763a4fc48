#pragma once
// The privacy library's platform probe: the three-letter platform code (the first three characters
// of the runtime's version string: "AND", "IOS", "LNX", ...) and the application identifier
// ("none" when the runtime gives none), sent with every request to the maker's server.
#include <string>

namespace privacy {

class PlatformPrivacy {
public:
    // Probes and logs "[Platform]   <runtime>, MOBILE|DESKTOP, <code>, APP_ID:<id>".
    PlatformPrivacy();

    const std::string& platformOS() const { return platformOS_; }
    const std::string& applicationID() const { return applicationID_; }
    bool hasNativeApplication() const { return nativeApplication_; }
    bool isMobile() const { return mobile_; }

private:
    std::string platformOS_;
    std::string applicationID_ = "none";
    bool nativeApplication_ = false;
    bool mobile_ = false;
};

}  // namespace privacy

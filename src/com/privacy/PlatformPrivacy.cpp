/*
 * Reads the device facts once, at construction, and derives the mobile flag from the platform
 * code.
 */
#include "com/privacy/PlatformPrivacy.h"

#include "runtime/core/Log.h"
#include "runtime/device/Device.h"

namespace privacy {

PlatformPrivacy::PlatformPrivacy() {
    platformOS_ = rt::device::runtimeVersion().substr(0, 3);
    std::string id = rt::device::applicationId();
    if (!id.empty()) {
        applicationID_ = id;
        nativeApplication_ = true;
    }
    // Anything not recognised as a desktop code counts as mobile: "AND" and "IOS" do, and so does
    // an empty version string.
    mobile_ = platformOS_.find("WIN") == std::string::npos && platformOS_.find("MAC") == std::string::npos &&
              platformOS_.find("LNX") == std::string::npos;
    rt::log::trace("[Platform]   " + rt::device::manufacturer() + ", " + (mobile_ ? "MOBILE" : "DESKTOP") + ", " +
                   platformOS_ + ", APP_ID:" + applicationID_);
}

}  // namespace privacy

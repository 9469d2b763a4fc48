#pragma once
// What advertising consent allows the cross-promotion library (the predicates of
// privacy::AdvertConsent). Before consent has been set up everything is refused.
#include <optional>
#include <string>

namespace com::lumosnest::utils {

class Rights {
public:
    Rights() = delete;
    // The caches may be stored and read.
    static bool storage();
    static bool createPersonalisedAds();
    static bool selectPersonalisedAds();
    // The device identifier may be sent.
    static bool measureAdPerformance();
    // The tracking identifier (none for children and before consent).
    static std::optional<std::string> trackingId();
    // The device identifier as it is sent: the tracking identifier when measuring is allowed and
    // there is one, else "null".
    static std::string deviceId();
};

}  // namespace com::lumosnest::utils

/*
 * Answers each question from the consent object current at that moment, keeping no copy, and
 * treats a missing object as a refusal. deviceId() combines the measuring permission with
 * trackingId(), which registers the identifier for log masking before returning it.
 */
#include "com/lumosnest/utils/Rights.h"

#include "com/privacy/AdvertConsent.h"
#include "runtime/core/Log.h"
#include "runtime/net/Net.h"

namespace com::lumosnest::utils {

namespace {
const privacy::AdvertConsent* consent() { return privacy::AdvertConsent::current(); }
}  // namespace

bool Rights::storage() { return consent() && consent()->storageSupported(); }
bool Rights::createPersonalisedAds() { return consent() && consent()->createPersonalisedAdsSupported(); }
bool Rights::selectPersonalisedAds() { return consent() && consent()->selectPersonalisedAdsSupported(); }
bool Rights::measureAdPerformance() { return consent() && consent()->measureAdPerformanceSupported(); }

std::optional<std::string> Rights::trackingId() {
    if (!consent()) return std::nullopt;
    auto id = consent()->getTrackingId();
    if (id) {
        // Masked as it is and as it stands in a request's address.
        rt::log::addSecret(*id);
        rt::log::addSecret(rt::net::encodeQueryValue(*id));
    }
    return id;
}

std::string Rights::deviceId() {
    if (!measureAdPerformance()) return "null";
    auto id = trackingId();
    // An empty identifier counts as none, so the result is never empty: it is an identifier or the
    // text "null".
    return id && !id->empty() ? *id : "null";
}

}  // namespace com::lumosnest::utils

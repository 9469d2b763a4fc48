#pragma once
// Advertising consent: the ad network's consent form (request consent information, load the form,
// show it at the wanted status, learn of its dismissal), the publisher purposes of the IAB TCF v2
// strings on the device, whether the user is a child and whether the GDPR applies, and the
// permission predicates the cross-promotion library asks before it stores, reads or sends anything.
// It also keeps the tracking identifier. A singleton clip that is never shown: made by init();
// every end of a consent flow is announced by the class-level event "COMPLETED".
//
// The child and GDPR flags are fixed when the object is made and again at each refreshFlags() (the
// consent gate calls it whenever the popups close), so a child declared in a later pass of the
// popups never keeps the adult predicates.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"

namespace rt::ext {
class AdConsentForm;
}

namespace privacy {

class AdvertConsent : public rt::Clip {
public:
    static inline const std::string COMPLETED = "COMPLETED";
    static constexpr int NUMBER_PURPOSE = 10;
    using Purposes = std::vector<bool>;

    // Makes the singleton when there is none (its creation may dispatch "COMPLETED" before init
    // returns) and returns it.
    static std::shared_ptr<AdvertConsent> init();
    // The singleton; throws std::logic_error("Call init method first") before init().
    static std::shared_ptr<AdvertConsent> instance();
    // The singleton when made, else none (no side effects).
    static AdvertConsent* current();
    // Whether the ad network's consent service is there.
    static bool isSupported();
    // The class-level dispatcher of "COMPLETED" (addEventListener, removeEventListener,
    // hasEventListener, willTrigger, dispatchEvent reach it).
    static rt::EventDispatcher& dispatcher();

    // Direct construction fails with "Instantiate with init() first".
    AdvertConsent();
    // When the run stops: the class-level listeners go.
    static void onRunReset();
    ~AdvertConsent() override;

    // Starts a consent flow that shows the form when the ad network's status equals `showContentStatus`.
    void loadConsent(int showContentStatus = 2);
    // Reads the three TCF strings into the purpose arrays (only with the application extension).
    void loadTFCSettings();
    void showConsentForm();
    // The consent status of the latest flow (-1 without the consent service).
    int consentStatus() const;
    // Where the desktop consent form shows (the ad network's own form needs none).
    void setFormHost(std::weak_ptr<rt::Container> host);

    void setPublisherConsent(const std::string& text) { publisherConsent_ = getPurposes(text); }
    void setPublisherLegitimateInterest(const std::string& text) { publisherLegitimateInterest_ = getPurposes(text); }
    void setAdvertSpecialFeatures(const std::string& text) { advertSpecialFeatures_ = getPurposes(text); }
    const Purposes& publisherConsent() const { return publisherConsent_; }
    const Purposes& publisherLegitimateInterest() const { return publisherLegitimateInterest_; }
    const Purposes& advertSpecialFeatures() const { return advertSpecialFeatures_; }

    bool gdprSupported() const { return gdprSupported_; }
    bool ageToConsent() const { return ageToConsent_; }
    bool allEnabled() const { return allEnabled_; }
    // Computes the child, GDPR and all-enabled flags again from the global consent values.
    void refreshFlags();

    // The identifier is masked in every later log line.
    void setTrackingId(const std::optional<std::string>& id);
    const std::optional<std::string>& getTrackingId() const { return trackingId_; }

    bool storageSupported() const;
    bool basicAdsSupported() const { return true; }
    bool createPersonalisedAdsSupported() const;
    bool selectPersonalisedAdsSupported() const;
    bool measureAdPerformanceSupported() const;

    // "0"/"1" text to ten purposes: element i is true when character i is "1".
    static Purposes getPurposes(const std::string& text);

private:
    void onFormStatus(rt::Event& e);
    void completed();
    std::shared_ptr<rt::ext::AdConsentForm> form() const;
    static bool purpose(const Purposes& p, int number);

    int showStatus_ = 2;
    bool gdprSupported_ = false;
    bool ageToConsent_ = true;
    bool allEnabled_ = true;
    std::optional<std::string> trackingId_;
    Purposes publisherConsent_;
    Purposes publisherLegitimateInterest_;
    Purposes advertSpecialFeatures_;
    rt::Connection formConn_;
    std::weak_ptr<rt::Container> formHost_;
};

}  // namespace privacy

/*
 * Carries an advertising-consent flow through the ad network's form extension and answers
 * permission questions from cached state. loadConsent sends the request, onFormStatus moves the
 * flow on from status to status, and the branches that end it announce COMPLETED. The predicates
 * look only at the flags set by refreshFlags and the purpose arrays filled by loadTFCSettings, so
 * their answers are as fresh as the last call of those two. init must run before instance, but
 * listeners can subscribe earlier because the dispatcher is static and does not belong to the
 * object.
 */
#include "com/privacy/AdvertConsent.h"

#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/Singleton.h"
#include "runtime/core/Log.h"
#include "runtime/ext/AdConsentForm.h"
#include "runtime/ext/AppExtension.h"

namespace privacy {

namespace {

using One = Singleton<AdvertConsent>;

// Diagnostics of this class: a run of 78 "=" signs, then " [AdvertConsent] ", then the message.
void trace(const std::string& message) { rt::log::trace(std::string(78, '=') + " [AdvertConsent] " + message); }
// The lines of a flow's start are written without that prefix.
void plain(const std::string& message) { rt::log::trace(message); }

bool isSet(const std::string& name) { return PrivacyPolicy::globalFlag(name); }
// An unset country reads as an empty text, which differs from "EU", so refreshFlags treats it as a
// region without the GDPR.
std::string region() {
    rt::Value v = PrivacyPolicy::global("str_country");
    return v.isNone() ? std::string() : v.toText();
}

// Gives null both for a missing and for an unsupported extension, so callers need a single test.
std::shared_ptr<rt::ext::AppExtension> appExtension() {
    rt::ext::registerAppExtensionStandIn();
    auto app = rt::ext::registry().get<rt::ext::AppExtension>(rt::ext::AppExtension::NAME);
    return app && app->isSupported() ? app : nullptr;
}

}  // namespace

std::shared_ptr<AdvertConsent> AdvertConsent::init() {
    // When nothing new is made the held object comes back as it stands: no flags are computed
    // again and no COMPLETED goes out.
    if (!One::make()) return One::held();
    auto s = One::held();
    // Creation, as far as it needs the object held: the flags, the TCF strings and, without the
    // consent service, the flow's end at once.
    s->refreshFlags();
    s->loadTFCSettings();
    // Only listeners that subscribed to dispatcher() before init() hear this event.
    if (!isSupported()) s->completed();
    trace("country code : " + region());
    return s;
}

std::shared_ptr<AdvertConsent> AdvertConsent::instance() { return One::instance(); }

AdvertConsent* AdvertConsent::current() { return One::held().get(); }

// The static dispatcher outlives the singleton, so without this its listeners would carry over
// into the next run.
void AdvertConsent::onRunReset() { dispatcher().removeAllListeners(); }

rt::EventDispatcher& AdvertConsent::dispatcher() {
    static auto d = std::make_shared<rt::EventDispatcher>();
    return *d;
}

bool AdvertConsent::isSupported() {
    rt::ext::registerAdConsentFormStandIn();
    auto f = rt::ext::registry().get<rt::ext::AdConsentForm>(rt::ext::AdConsentForm::NAME);
    return f && f->isSupported();
}

AdvertConsent::AdvertConsent() {
    One::checkMaking();
    setName("advertConsent");
    setTimeOutlivesStage(true);
}

AdvertConsent::~AdvertConsent() { formConn_.disconnect(); }

std::shared_ptr<rt::ext::AdConsentForm> AdvertConsent::form() const {
    if (!isSupported()) return nullptr;
    return rt::ext::registry().get<rt::ext::AdConsentForm>(rt::ext::AdConsentForm::NAME);
}

void AdvertConsent::refreshFlags() {
    // One child flag of the three is enough. With region "EU" and only int_coppa_eu set,
    // ageToConsent_ is false, gdprSupported_ true and allEnabled_ false.
    ageToConsent_ = !(isSet("int_coppa_wr") || isSet("int_coppa") || isSet("int_coppa_eu"));
    gdprSupported_ = region() == "EU";
    allEnabled_ = !gdprSupported_ && ageToConsent_;
}

void AdvertConsent::setTrackingId(const std::optional<std::string>& id) {
    if (id && !id->empty()) rt::log::addSecret(*id);
    trackingId_ = id;
}

void AdvertConsent::completed() {
    rt::Event e(COMPLETED);
    dispatcher().dispatchEvent(e);
}

// The host is held weakly, so this object never keeps it alive. It goes to the form now if there
// is one, and again at each loadConsent while it still exists.
void AdvertConsent::setFormHost(std::weak_ptr<rt::Container> host) {
    formHost_ = host;
    if (auto f = form()) f->setDisplayHost(std::move(host));
}

void AdvertConsent::loadConsent(int showContentStatus) {
    // Kept in a field because the comparison comes only later, when the form has loaded.
    showStatus_ = showContentStatus;
    auto f = form();
    // Without the service the flow still ends with COMPLETED, here even before loadConsent
    // returns, so a waiting listener is not left hanging.
    if (!f) {
        loadTFCSettings();
        completed();
        return;
    }
    plain("Adverts is supported");
    plain("Show Consent Status : " + std::to_string(showStatus_));
    rt::ext::AdConsentForm::RequestParameters params;
    if (region() == "EU" && !ageToConsent_) {
        params.tagForUnderAgeOfConsent = true;
        plain("[AdvertConsent] setTagForUnderAgeOfConsent() : true");
    }
    // One subscription serves all later flows; a second one would handle each status twice.
    if (!formConn_.connected()) formConn_ = listen(*f, rt::ext::STATUS, [this](rt::Event& e) { onFormStatus(e); });
    if (auto host = formHost_.lock()) f->setDisplayHost(host);
    f->requestConsentInfoUpdate(params);
}

// Each status either takes the next step or ends the flow. The two failure statuses end it without
// reading the TCF strings, so the purposes keep their earlier values; the other ends read them
// first, so that listeners of COMPLETED see the current answers.
void AdvertConsent::onFormStatus(rt::Event& e) {
    using F = rt::ext::AdConsentForm;
    auto f = form();
    if (!f) return;
    if (e.code == F::UPDATE_FAILURE) {
        trace("ERROR: [" + std::to_string(e.data.toInt32()) + "] " + e.level);
        completed();
    } else if (e.code == F::UPDATE_SUCCESS) {
        trace("SUCCESS: _consentInformation Success");
        if (f->isConsentFormAvailable()) {
            trace("SUCCESS: consent Available");
            f->loadForm();
        } else {
            trace("FAILED: consent NOT Available");
            loadTFCSettings();
            completed();
        }
    } else if (e.code == F::FORM_LOADED) {
        trace("consentLoadFormSuccessHandler() consent status returned : " + std::to_string(f->consentStatus()));
        // With the default wanted status 2, a returned status of 3 ends the flow without showing
        // the form. showConsentForm makes no such comparison.
        if (f->consentStatus() == showStatus_) {
            f->showForm();
        } else {
            loadTFCSettings();
            completed();
        }
    } else if (e.code == F::FORM_LOAD_FAILURE) {
        completed();
    } else if (e.code == F::FORM_DISMISSED) {
        // Recorded before COMPLETED goes out, so listeners already find the agreement among the
        // global values.
        PrivacyPolicy::INS()->setGlobalValue("int_agree", 1);
        loadTFCSettings();
        completed();
    }
}

void AdvertConsent::showConsentForm() {
    if (auto f = form()) f->showForm();
}

int AdvertConsent::consentStatus() const {
    auto f = form();
    if (!f) return -1;
    int status = f->consentStatus();
    trace("get consent status : " + std::to_string(status));
    return status;
}

void AdvertConsent::loadTFCSettings() {
    auto app = appExtension();
    // The arrays keep what they held. Before any load they are empty, and purpose() reads an empty
    // array as all false.
    if (!app) return;
    publisherConsent_ = getPurposes(app->preference("IABTCF_PublisherConsent"));
    publisherLegitimateInterest_ = getPurposes(app->preference("IABTCF_PublisherLegitimateInterests"));
    advertSpecialFeatures_ = getPurposes(app->preference("IABTCF_SpecialFeaturesOptIns"));
}

AdvertConsent::Purposes AdvertConsent::getPurposes(const std::string& text) {
    Purposes p(NUMBER_PURPOSE, false);
    // The result has ten elements whatever the text's length: "1011" sets elements 0, 2 and 3, the
    // rest stay false, and characters past the tenth are ignored.
    for (int i = 0; i < NUMBER_PURPOSE && i < static_cast<int>(text.size()); ++i) p[i] = text[i] == '1';
    return p;
}

// Purposes count from 1, so number 3 reads element 2. A number outside the array, 0 included,
// gives false.
bool AdvertConsent::purpose(const Purposes& p, int number) {
    int i = number - 1;
    return i >= 0 && i < static_cast<int>(p.size()) && p[i];
}

bool AdvertConsent::storageSupported() const {
    if (allEnabled_) return true;
    // Under the GDPR a grown-up user needs purpose 1 from either consent or legitimate interest. A
    // child under the GDPR passes this test by and gets false from the last line.
    if (gdprSupported_ && ageToConsent_)
        return purpose(publisherConsent_, 1) || purpose(publisherLegitimateInterest_, 1);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::createPersonalisedAdsSupported() const {
    if (allEnabled_) return true;
    // Legitimate interest "1010000000" is enough by itself: its first character satisfies
    // storageSupported and its third gives purpose 3.
    if (gdprSupported_ && ageToConsent_) return storageSupported() && purpose(publisherLegitimateInterest_, 3);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::selectPersonalisedAdsSupported() const {
    if (allEnabled_) return true;
    // basicAdsSupported() is constantly true, so storage and purpose 4 decide.
    if (gdprSupported_ && ageToConsent_)
        return storageSupported() && basicAdsSupported() && purpose(publisherLegitimateInterest_, 4);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::measureAdPerformanceSupported() const {
    if (allEnabled_) return true;
    return gdprSupported_ && ageToConsent_ && storageSupported() && purpose(publisherLegitimateInterest_, 7);
}

}  // namespace privacy

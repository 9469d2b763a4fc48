/*
 * Provides two versions of the consent form: a desktop one driven by configuration and a
 * scriptable fake for tests. On the desktop, updates and form loads go through an AnswerPlan that
 * is given a success and a failure callback, each posting a status notice. Showing the form either
 * answers by itself or puts a card on the display host, and both ways end in dismiss(). Callbacks
 * capture the object, so they are handed over together with its lifeToken().
 */
#include "runtime/ext/AdConsentForm.h"

#include "runtime/display/Stage.h"
#include "runtime/ext/AppExtension.h"
#include "runtime/ext/StandIn.h"
#include "runtime/ext/StandInDrawing.h"
#include "runtime/input/Events.h"

namespace rt::ext {

namespace {
using palette::kCoral;
using palette::kMint;

// The TCF strings a consent form leaves on the device, for every purpose or for none.
void writeTcf(bool consent) {
    auto app = registry().get<AppExtension>(AppExtension::NAME);
    // Without the application extension nothing is stored, yet dismiss() still goes on to post its
    // notice.
    if (!app) return;
    const std::string all = "1111111111", none = "0000000000";
    app->setPreference("IABTCF_gdprApplies", "1");
    app->setPreference("IABTCF_PublisherConsent", consent ? all : none);
    app->setPreference("IABTCF_PublisherLegitimateInterests", consent ? all : none);
    app->setPreference("IABTCF_PurposeConsents", consent ? all : none);
    app->setPreference("IABTCF_PurposeLegitimateInterests", consent ? all : none);
    app->setPreference("IABTCF_SpecialFeaturesOptIns", consent ? "1" : "0");
}
}  // namespace

DesktopAdConsentForm::DesktopAdConsentForm(const nlohmann::json& config) : config_(config) {
    StandInConfig cfg(NAME, config);
    supported_ = cfg.flag("supported", mobileProfile());
    formAvailable_ = cfg.flag("formAvailable", true);
    status_ = static_cast<int>(cfg.number("status", 2));
    formMode_ = cfg.choice("form", {"ask", "consent", "refuse"});
    errorCode_ = static_cast<int>(cfg.number("errorCode", 1));
    errorMessage_ = cfg.text("errorMessage", "the consent information could not be updated");
}

// The host owns the card through its child list and card_ is a weak reference, so the card would
// stay on show unless it is removed here.
DesktopAdConsentForm::~DesktopAdConsentForm() {
    if (auto c = card_.lock()) c->removeFromParent();
}

void DesktopAdConsentForm::requestConsentInfoUpdate(const RequestParameters& params) {
    last_ = params;
    StandInConfig cfg(NAME, config_);
    AnswerPlan::read(cfg, "update").run(
        lifeToken(), [this] { postStatus(UPDATE_SUCCESS); },
        [this] { postStatus(UPDATE_FAILURE, errorMessage_, Value(errorCode_)); });
}

void DesktopAdConsentForm::loadForm() {
    StandInConfig cfg(NAME, config_);
    AnswerPlan::read(cfg, "formLoad").run(
        lifeToken(), [this] { postStatus(FORM_LOADED); }, [this] { postStatus(FORM_LOAD_FAILURE); });
}

void DesktopAdConsentForm::showForm() {
    if (formMode_ != "ask") {
        bool consent = formMode_ == "consent";
        // The preset answer goes through a zero-delay timer instead of calling dismiss() directly
        // from showForm().
        scheduler().setTimeout([this, consent] { dismiss(consent); }, 0, lifeToken());
        return;
    }
    auto host = host_.lock();
    // With no live host, or with a card already up, the call does nothing and posts no notice.
    if (!host || card_.lock()) return;
    auto card = standInCard("adConsentForm", "Your privacy",
                            "We and our partners would like to use data from this device to show and measure "
                            "adverts. (This card stands in for the ad network's consent form.)");
    auto yes = standInButton("consent", "Consent", kMint);
    yes->setPosition(520, 540);
    auto no = standInButton("refuse", "Do not consent", kCoral);
    no->setPosition(760, 540);
    yes->on(PointerEvent::CLICK, [this](Event&) { dismiss(true); }, 0, false, lifeToken());
    no->on(PointerEvent::CLICK, [this](Event&) { dismiss(false); }, 0, false, lifeToken());
    card->addChild(yes);
    card->addChild(no);
    host->addChild(card);
    card_ = card;
}

// The preferences and status are set before the notice is posted, so a listener reads the new
// values. Status becomes 3 for a refusal too; the choice itself shows in the preferences.
void DesktopAdConsentForm::dismiss(bool consent) {
    if (auto c = card_.lock()) c->removeFromParent();
    card_.reset();
    writeTcf(consent);
    status_ = 3;
    postStatus(FORM_DISMISSED);
}

// The call is recorded before any answer, for example as "update:underAge=1". With autoUpdate off,
// the test must emit the notice itself.
void FakeAdConsentForm::requestConsentInfoUpdate(const RequestParameters& params) {
    calls.push_back(std::string("update:underAge=") + (params.tagForUnderAgeOfConsent ? "1" : "0"));
    parameters.push_back(params);
    if (!autoUpdate) return;
    if (updateFails) emitUpdateFailure(1, "fake failure");
    else emitUpdateSuccess();
}

void FakeAdConsentForm::loadForm() {
    calls.push_back("loadForm");
    if (!autoLoad) return;
    if (loadFails) emitFormLoadFailure();
    else emitFormLoaded();
}

void FakeAdConsentForm::showForm() {
    calls.push_back("showForm");
    if (autoDismiss) emitDismissed();
}

void registerAdConsentFormStandIn() {
    auto& reg = registry();
    // An existing registration under this name is kept, so calling this again changes nothing.
    if (reg.has(AdConsentForm::NAME)) return;
    reg.registerStandIn(AdConsentForm::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopAdConsentForm>(config); });
}

}  // namespace rt::ext

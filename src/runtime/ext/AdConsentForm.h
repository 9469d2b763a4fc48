#pragma once
// The ad network's user-messaging consent service: a consent-information update with request
// parameters, whether a consent form is available, the consent status, loading the form and showing
// it. Each answer is a status notice (ext::STATUS) posted on the loop: UPDATE_SUCCESS,
// UPDATE_FAILURE (the error code as Int `data`, its message as `level`), FORM_LOADED,
// FORM_LOAD_FAILURE, FORM_DISMISSED.
//
// Desktop stand-in "adConsent" (settings "extensions": {"adConsent": {...}}):
//   "supported": bool          default true on the android and ios profiles, false on linux
//   "update": "now" | "later" | "never" | "fail", "delayMs"   the update's answer
//   "errorCode": number, "errorMessage": text                  what a failed update reports
//   "formAvailable": bool      default true
//   "status": number           the consent status before the form (default 2: consent required)
//   "formLoad": "now" | "later" | "never" | "fail"             the form's load answer
//   "form": "ask" | "consent" | "refuse"   "ask" (default) shows a card with Consent and Do not consent
//                              on the display host; the others answer as if that button was pressed
// A dismissal sets the status to 3 (consent obtained) and writes the TCF strings a real form leaves
// into the application extension's preferences (consent: every purpose; refusal: none).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt {
class Container;
}

namespace rt::ext {

class AdConsentForm : public Extension {
public:
    static inline const std::string NAME = "adConsent";
    static inline const std::string UPDATE_SUCCESS = "CONSENT_INFO_UPDATE_SUCCESS";
    static inline const std::string UPDATE_FAILURE = "CONSENT_INFO_UPDATE_FAILURE";
    static inline const std::string FORM_LOADED = "CONSENT_FORM_LOADED";
    static inline const std::string FORM_LOAD_FAILURE = "CONSENT_FORM_LOAD_FAILURE";
    static inline const std::string FORM_DISMISSED = "CONSENT_FORM_DISMISSED";

    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
    };

    AdConsentForm() : Extension(NAME) {}
    virtual void requestConsentInfoUpdate(const RequestParameters& params) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual int consentStatus() const = 0;
    virtual void loadForm() = 0;
    virtual void showForm() = 0;
    // Where the desktop stand-in shows its form card.
    virtual void setDisplayHost(std::weak_ptr<Container>) {}
};

class DesktopAdConsentForm : public AdConsentForm {
public:
    explicit DesktopAdConsentForm(const nlohmann::json& config);
    ~DesktopAdConsentForm() override;
    bool isSupported() const override { return supported_; }
    void requestConsentInfoUpdate(const RequestParameters& params) override;
    bool isConsentFormAvailable() const override { return formAvailable_; }
    int consentStatus() const override { return status_; }
    void loadForm() override;
    void showForm() override;
    void setDisplayHost(std::weak_ptr<Container> host) override { host_ = std::move(host); }

    // The form card on show, for people and tests.
    std::shared_ptr<Container> card() const { return card_.lock(); }
    // The parameters of the last update (for the request record).
    const RequestParameters& lastParameters() const { return last_; }

private:
    void dismiss(bool consent);
    bool supported_;
    bool formAvailable_;
    int status_;
    std::string formMode_;
    int errorCode_;
    std::string errorMessage_;
    nlohmann::json config_;
    RequestParameters last_;
    std::weak_ptr<Container> host_;
    std::weak_ptr<Container> card_;
};

// Scriptable in tests: set the answers; calls are recorded; emit the notices by hand or let the
// `auto...` flags answer at the next tick.
class FakeAdConsentForm : public AdConsentForm {
public:
    bool isSupported() const override { return supported; }
    void requestConsentInfoUpdate(const RequestParameters& params) override;
    bool isConsentFormAvailable() const override { return formAvailable; }
    int consentStatus() const override { return status; }
    void loadForm() override;
    void showForm() override;

    bool supported = true;
    bool formAvailable = true;
    int status = 2;
    // Answer each call at the next tick (else only by the emit functions).
    bool autoUpdate = true, autoLoad = true, autoDismiss = true;
    bool updateFails = false, loadFails = false;
    std::vector<std::string> calls;  // "update:underAge=<0|1>", "loadForm", "showForm"
    std::vector<RequestParameters> parameters;
    void emitUpdateSuccess() { postStatus(UPDATE_SUCCESS); }
    void emitUpdateFailure(int code, const std::string& message) { postStatus(UPDATE_FAILURE, message, Value(code)); }
    void emitFormLoaded() { postStatus(FORM_LOADED); }
    void emitFormLoadFailure() { postStatus(FORM_LOAD_FAILURE); }
    void emitDismissed() { postStatus(FORM_DISMISSED); }
};

void registerAdConsentFormStandIn();

}  // namespace rt::ext

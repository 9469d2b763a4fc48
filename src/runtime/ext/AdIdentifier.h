#pragma once
// The advertising-identifier extension: its version, the platform's tracking-authorisation status and
// a request for the identifier, answered later by a completion notice (ext::STATUS with code
// COMPLETE, the identifier as its `level` and the limit-ad-tracking flag as its Boolean `data`).
// It never asks the user.
//
// Desktop stand-in "adId" (settings "extensions": {"adId": {...}}):
//   "present": bool       default true on the android and ios profiles, false on linux
//   "version": text       default "1.0 (desktop)"
//   "status": "notDetermined" | "authorised" | "denied" | "restricted" | any other text (default authorised)
//   "id": text            the identifier answered, default "desktop-advertising-id"
//   "limitAdTracking": bool   default false
//   "answer": "now" | "later" | "never" | "fail", "delayMs": number   when the completion comes
//                          ("fail" answers with no identifier)
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt::ext {

class AdIdentifier : public Extension {
public:
    static inline const std::string NAME = "adId";
    static inline const std::string COMPLETE = "IDFA_COMPLETE";
    static inline const std::string NOT_DETERMINED = "notDetermined";
    static inline const std::string AUTHORISED = "authorised";
    static inline const std::string DENIED = "denied";
    static inline const std::string RESTRICTED = "restricted";

    AdIdentifier() : Extension(NAME) {}
    virtual std::string version() const = 0;
    virtual std::string authorisationStatus() const = 0;
    // Asks for the identifier; one completion notice follows (unless the extension never answers).
    virtual void requestIdentifier() = 0;
    // Sends a completion notice on the loop (what an answer looks like).
    void complete(const std::string& id, bool limitAdTracking);
};

class DesktopAdIdentifier : public AdIdentifier {
public:
    explicit DesktopAdIdentifier(const nlohmann::json& config);
    bool isSupported() const override { return present_; }
    std::string version() const override { return version_; }
    std::string authorisationStatus() const override { return status_; }
    void requestIdentifier() override;

private:
    bool present_;
    std::string version_, status_, id_;
    bool limit_;
    nlohmann::json config_;
};

// Scriptable in tests: set the fields; requests are counted and answered only by complete().
class FakeAdIdentifier : public AdIdentifier {
public:
    bool isSupported() const override { return present; }
    std::string version() const override { return "fake"; }
    std::string authorisationStatus() const override { return status; }
    void requestIdentifier() override { ++requests; }
    bool present = true;
    std::string status = AUTHORISED;
    int requests = 0;
};

void registerAdIdentifierStandIn();

}  // namespace rt::ext

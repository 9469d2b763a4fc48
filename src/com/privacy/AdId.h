#pragma once
// The advertising identifier: asks the identifier extension for the device's advertising
// identifier and the user's limit-ad-tracking choice and reports the answer with the class-level
// event "IDFA_RECEIVED". It reads the tracking-authorisation status the platform already holds and
// never asks the user. A singleton clip that is never shown, made by init().
//
// `trackingEnabled` holds the limit-ad-tracking flag, not its opposite: true means tracking is
// limited. A "denied" status counts as limited, and so does a status the platform names otherwise
// than the four known ones; both answer at once with no identifier.
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"

namespace rt::ext {
class AdIdentifier;
}

namespace privacy {

class AdId : public rt::Clip {
public:
    static inline const std::string IDFA_RECEIVED = "IDFA_RECEIVED";

    // Makes the singleton on the first call; later calls do nothing.
    static void init();
    // The singleton; throws std::logic_error("Call init method first") before init().
    static std::shared_ptr<AdId> instance();
    // Whether the identifier extension is present.
    static bool isSupported();
    // The class-level dispatcher of "IDFA_RECEIVED".
    static rt::EventDispatcher& dispatcher();

    // Direct construction fails with "Instantiate with init() first".
    AdId();
    // When the run stops: the class-level listeners go.
    static void onRunReset();
    ~AdId() override;

    // Runs the query; the answer may come within the call (extension absent, status denied).
    void loadIDFA();
    const std::optional<std::string>& id() const { return id_; }
    bool trackingEnabled() const { return trackingEnabled_; }

private:
    void idfaCompleteHandler(rt::Event& e);
    void answer(std::optional<std::string> id, bool limited);
    std::optional<std::string> id_;
    bool trackingEnabled_ = false;
    rt::Connection completion_;
};

}  // namespace privacy

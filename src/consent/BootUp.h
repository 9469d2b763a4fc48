#pragma once
// The start-up consent gate: a singleton clip made by init() and added by the main timeline as its
// own child. On the next frame tick it configures and starts the privacy facade, which runs the
// popup script (the server's, the saved one, or the built-in default). When the popup flow ends
// (the script's goto=game), or at once for a user who has answered, the gate runs advertising
// consent (the ad network's form when `int_fundingchoice` is 1), then the advertising-identifier
// query, then startApp.
//
// The first startApp settles the tracking identifier and the interest-based-ads flag, sends the
// consent report, scans for the maker's other installed games, starts the network watcher,
// dispatches "CONSENT_ACQUIRE" and sets isInit. A later pass (the popups of the consent button
// ending with goto=game) re-derives the consent-dependent state and starts nothing again.
//
// The getters are the only road by which the advert manager and the cross-promotion library read
// the consent values. Log lines carry the prefix "[BootUp] ".
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Clip.h"

namespace consent {

class GateHost;

class BootUp : public rt::Clip {
public:
    static inline const std::string CONSENT_ACQUIRE = "CONSENT_ACQUIRE";
    static constexpr int STAGE_WIDTH = 1280;
    static constexpr int STAGE_HEIGHT = 768;

    // Makes the gate on the first call, returns the same gate afterwards.
    static std::shared_ptr<BootUp> init();
    // The gate; throws std::logic_error("Call init method first") before init().
    static std::shared_ptr<BootUp> instance();
    // Drops the gate (between runs and tests).
    static void reset();

    // Direct construction fails with "Instantiate with init() first"; use init().
    BootUp();
    ~BootUp() override;

    bool isInit() const { return isInit_; }
    bool isIBA() const { return IBA_; }
    // True when the value is set and non-zero.
    bool isCoppa() const;
    bool isCoppaEU() const;
    bool isCoppaWR() const;
    bool isFundingChoice() const;
    // `str_content_rating`; the empty text when unset or empty.
    std::string getContentRating() const;
    // `str_country` as stored; none when unset.
    std::optional<std::string> approximativeRegion() const;
    // The advertising identifier of the latest startApp; none before the first.
    const std::optional<std::string>& advertiserId() const { return advertiserId_; }
    // `str_os`, the platform code.
    std::string os() const;
    // `int_agree`; 0 when unset.
    int agree() const;

    // Adds a new corner menu (BtnConfigMc) as the topmost child of the host clip.
    void addConfigBtn(const std::shared_ptr<rt::Clip>& clip);
    // "[BootUp] " followed by the text.
    void log_trace(const std::string& text) const;

    // For tools: isInit, isIBA and agree, with the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

private:
    void initRoot();
    void hndSeverStringLoaded();
    void hndFormsClosed();
    void requestIDFA(rt::Event& e);
    void startApp(rt::Event& e);
    void valueDump() const;
    void tcfBlock(const std::string& header) const;
    GateHost* host() const;

    bool isInit_ = false;
    bool IBA_ = true;
    std::optional<std::string> advertiserId_;
    bool startAppStarted_ = false;
    // This pass set `preloaderActive` for the ad network's form; the pass's end clears it again.
    bool formRaisedPreloader_ = false;
};

}  // namespace consent

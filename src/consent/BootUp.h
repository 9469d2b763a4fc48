#pragma once
// The start-up consent gate: a singleton clip made by init() and added by the main timeline as its
// own child. One frame tick after its creation it starts the consent chain; when the chain first
// completes it dispatches "CONSENT_ACQUIRE" and then sets isInit.
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace consent {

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
    // Adds the corner menu (privacy and consent buttons) as a child of the clip.
    void addConfigBtn(const std::shared_ptr<rt::Clip>& clip);

    bool isCoppa() const;
    bool isCoppaEU() const;
    bool isCoppaWR() const;
    bool isIBA() const;
    bool isFundingChoice() const;
    std::string getContentRating() const;
    std::string approximativeRegion() const;
    std::string advertiserId() const;
    std::string os() const;
    int agree() const;

private:
    void begin();
    void startApp();
    bool isInit_ = false;
    bool started_ = false;
};

}  // namespace consent

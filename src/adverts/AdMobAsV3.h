#pragma once
// The advert manager over the native ad extension. When the extension is not supported it does
// nothing and never shows an advert.
#include <memory>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Container.h"
#include "runtime/core/Object.h"

namespace rt {
class Stage;
}

namespace adverts {

class AdMobAsV3 : public rt::EventDispatcher {
public:
    static inline const std::string SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static inline const std::string FAILED_LOAD = "FAILED_LOAD";
    static inline const std::string DESTROY_BANNER = "DESTROY_BANNER";

    AdMobAsV3(rt::Stage* stage, std::string androidBannerId = "", std::string androidInterstitialId = "",
              std::string iosBannerId = "", std::string iosInterstitialId = "", int stageWidth = 700,
              int stageHeight = 500, bool childDirected = false, bool testMode = false,
              bool preloadInterstitials = true, std::string iosAppId = "", std::string androidRewardId = "",
              std::string iosRewardId = "");
    ~AdMobAsV3() override;

    bool isSupported() const;
    void showInterstitialAd(bool withLoadingScreen = false);
    void setVisibility(bool visible);
    void destroyAd();

    // The loading card or the advert card while an interstitial is on its way or on show.
    bool showingInterstitial() const { return !cover_.expired(); }

private:
    void initNetwork();
    void showAdvertCard();
    void closeCover();
    rt::Weak<rt::Stage> stage_;
    bool supported_ = false;
    bool initialised_ = false;
    bool deactivated_ = false;
    std::string interstitialId_;
    std::weak_ptr<rt::Container> cover_;
    rt::Connection consentConn_, activateConn_, deactivateConn_, exitConn_, tickConn_;
    int ticksLeft_ = 0;
    // Virtual time of the last activation (the manager's creation until the first one).
    double lastActivationMs_ = 0;
};

}  // namespace adverts

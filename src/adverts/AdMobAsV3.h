#pragma once
// The advert manager over the native ad extension. When the extension is not supported it does
// nothing and never shows an advert.
#include <memory>
#include <string>

#include "runtime/core/EventDispatcher.h"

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

private:
    bool supported_ = false;
};

}  // namespace adverts

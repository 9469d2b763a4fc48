#pragma once
// The advert manager over the ad network's extension: one per run, made by the main timeline and
// held as `adMob`. Once the consent gate has settled consent it initialises the network, preloads
// an interstitial and shows it behind the three-second loading screen when asked (at most 8 a run,
// none within 7 s of an activation), covering the game with black while the advert is up. Every
// load carries a request built from the consent values of that moment. Banners and rewarded videos
// are supported too, although this game configures neither unit.
//
// Its outcomes are plain events on itself, each type equal to its name. With the extension absent
// the manager stays inert for the run. Every log line starts with "[AdMob] ".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Container.h"

namespace rt {
class Stage;
class Shape;
namespace ext {
class AdNetwork;
class AdObject;
class BannerView;
struct AdRequest;
}  // namespace ext
}  // namespace rt

namespace adverts {

class Loading;

class AdMobAsV3 : public rt::Container {
public:
    // ---- class-level ----
    // Interstitials shown in this run, and the cap compared before every load.
    static inline int interstialShowedUp = 0;
    static inline int interstialShowedUpMax = 8;
    static inline bool _isInit = false;

    static inline const std::string DESTROY_BANNER = "DESTROY_BANNER";
    static inline const std::string FAILED_LOAD = "FAILED_LOAD";
    static inline const std::string SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static inline const std::string LEAVE_APPLICATION = "LEAVE_APPLICATION";
    static inline const std::string TIMER_ENDED = "TIMER_ENDED";
    static inline const std::string SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static inline const std::string REWARDED_RECEIVED = "REWARDED_RECEIVED";
    static inline const std::string REWARDED_OPENED = "REWARDED_OPENED";
    static inline const std::string REWARDED_STARTED = "REWARDED_STARTED";
    static inline const std::string REWARDED_REWARDED = "REWARDED_REWARDED";
    static inline const std::string REWARDED_CLOSED = "REWARDED_CLOSED";
    static inline const std::string ACTIVATE_ON = "ACTIVATE_ON";

    // The loading screen's name while it is a child of the stage.
    static inline const std::string LOADING_NAME = "loadingMessageAd";
    // The black cover's name while it is a child of the stage.
    static inline const std::string COVER_NAME = "transitionRec";

    static constexpr int ACTIVATE_TIME_DELAY = 7000;
    static constexpr int ACTIVATE_TIME_DELAY_REWARD = 2000;
    static constexpr int SUB_BANNER_SPACE = 16;

    // The ad network's test devices, on every request.
    static const std::vector<std::string>& testDevices();

    AdMobAsV3(rt::Stage* stage, std::string androidBannerId = "", std::string androidInterstitialId = "",
              std::string iosBannerId = "", std::string iosInterstitialId = "", int stageWidth = 700,
              int stageHeight = 500, bool isChildDirected = false, bool testEnabled = false,
              bool preloadInterstital = true, std::string ios_app_id = "", std::string androidRewardId = "",
              std::string iosRewardId = "");
    ~AdMobAsV3() override;

    static bool isInit() { return _isInit; }
    bool isSupported() const;
    double getScreenInche() const;
    bool isTablet() const;
    void setPreloadInterstitial(bool value) { _preloadInterstitial = value; }

    // ---- banner and visibility ----
    void destroyAd();
    void showAdTop();
    void showAdBottom();
    void refreshAd();
    void toggleAdVisibility();
    void setVisibility(bool visibility);
    void timerHandlerEndDestroyBannerStart(int destroyAdDelayMilliSecond = 0);
    void timerHandlerEndDestroyBanner(rt::Event& e);

    // ---- interstitials ----
    void loadInterstitialAd(bool autoDisplay = true, int maxDelaySecond = 0, bool preload = false);
    bool isInterstitialReady();
    void showInterstitialAd(bool displayLoadMc = false);
    void timerHandlerEndShowInterstitial(rt::Event& e);
    void timerHandlerEndShowInterstitialStopped(rt::Event& e);
    void timerHandlerEndShowInterstitialMc(rt::Event& e);
    void timerHandlerEndShowInterstitialStoppedMc(rt::Event& e);

    // ---- rewarded video ----
    void showRewardAd();
    bool didReceiveReward() const { return _rewardReceived; }
    bool didRewardAdLoaded() const { return _rewardAdLoaded; }
    void rewardVideoLoadNewOne();
    bool isRewardAdLoaded() const;

    // ---- state (public as the network watcher and tests read it) ----
    bool adIsVisible = false;
    bool deactivateMode = false;
    bool showAds = true;
    double timerLastActivate = 0;
    std::shared_ptr<Loading> loadingMc;
    std::shared_ptr<rt::ext::BannerView> adView;
    std::shared_ptr<rt::ext::AdObject> interstitial;
    std::shared_ptr<rt::ext::AdObject> rewardedVideoAd;
    std::shared_ptr<rt::Timer> timer;

    const std::string& interstitialId() const { return _interstitialId; }
    const std::string& contentRating() const { return _contentRating; }
    double frameLoaded() const { return _frameLoaded; }
    double percentage() const { return _percentage; }
    const std::string& bannerPosition() const { return _bannerPosition; }
    const std::shared_ptr<rt::Shape>& subBanner() const { return _subBanner; }
    const std::shared_ptr<rt::Shape>& secondBanner() const { return _secondBanner; }
    const std::shared_ptr<rt::Shape>& transitionRec() const { return _transitionRec; }
    // A request that showInterstitialAd(true) started is waiting for its outcome (counting or on show).
    bool requestRunning() const { return requestRunning_; }

private:
    std::shared_ptr<rt::ext::AdNetwork> network() const;
    bool interstitialsOffered() const;
    void initAdmob(rt::Event& e);
    void initialisedHandler(rt::Event& e);
    rt::ext::AdRequest buildAdRequest();
    void onDeactivate(rt::Event& e);
    void onExiting(rt::Event& e);
    void onActivate(rt::Event& e);

    // Interstitial object's events and the loading screen.
    void onReceiveAd(rt::Event& e);
    void onFailedReceiveAd(rt::Event& e);
    void onScreenPresented(rt::Event& e);
    void onScreenDismissed(rt::Event& e);
    void onLeaveApplication(rt::Event& e);
    void showLoadingCallBack();
    void loadingFailed();
    // The end of a loading screen's fade: the cover of that request goes 900 ms later, the screen now.
    void closeMcLoading(const std::weak_ptr<Loading>& screen, const std::weak_ptr<rt::Shape>& cover);
    // Whether the interstitial may show now: loaded, adverts allowed, 7 s since the activation.
    bool interstitialShowable() const;
    void showInterstitialNow();
    void requestInterstitialLoad();
    // Fades `node` out after the start delay, then runs `then`.
    void fadeOutLater(const std::shared_ptr<rt::Node>& node, std::function<void()> then);
    // Fades the cover out after the start delay and removes it (a cover not on the stage is logged).
    void removeCoverLater(const std::weak_ptr<rt::Shape>& cover);
    void stopCount();
    // The stage's child of the loading screen's name (none when absent).
    std::shared_ptr<Loading> loadingOnStage() const;
    // Puts `t` in the timer slot (an earlier timer that still runs goes on to its end).
    void takeTimerSlot(std::shared_ptr<rt::Timer> t);

    // Banner.
    void showAd(bool top);
    void onReceiveAdBanner(rt::Event& e);
    void onFailedReceiveAdBanner(rt::Event& e);
    void onBannerScreenPresented(rt::Event& e);
    void onBannerScreenDismissed(rt::Event& e);
    void onBannerLeaveApplication(rt::Event& e);
    void addStrips();
    void removeStrips();
    // The strips on the stage or off it, then the banner view shown or hidden; false without a view.
    bool applyVisibility(bool visibility);

    // Rewarded video.
    void onRewardReceiveAd(rt::Event& e);
    void onRewardFailedReceiveAd(rt::Event& e);
    void onRewardScreenPresented(rt::Event& e);
    void onRewardClosed(rt::Event& e);
    void onRewardRewarded(rt::Event& e);
    void showNetworkDialog();

    std::string _interstitialId;
    std::string _bannerId;
    std::string _rewardId;
    bool _rewardReceived = false;
    bool _preloadInterstitial = false;
    rt::Weak<rt::Stage> _stage;
    int _stageWidth = 0;
    int _stageHeight = 0;
    double _frameLoaded = 0;
    double _percentage = 0;
    std::shared_ptr<rt::Shape> _secondBanner;
    std::string _bannerPosition;
    double _additionalHeight = 8;
    uint32_t _additionalColor = 0xF4DE28;
    uint32_t _subBannerColor = 0;
    double _transitionDelay = 0.1;
    unsigned _transitionStartDelay = 900;
    std::string _contentRating = "T";
    bool _rewardAdLoaded = false;
    std::shared_ptr<rt::Shape> _subBanner;
    std::shared_ptr<rt::Shape> _transitionRec;

    bool initStarted_ = false;
    bool initialised_ = false;
    bool requestRunning_ = false;
    bool advertShown_ = false;   // told to show, not yet closed
    bool advertOpened_ = false;  // and its open reported (its cover is up)
    rt::Connection countConn_;
    std::vector<std::shared_ptr<rt::Timer>> runningOn_;
};

}  // namespace adverts

#pragma once
// The static facade of the cross-promotion library: the one class the game and the consent gate
// talk to. `init` records the game key at the shell's first frame; `initByEvent` starts the library
// once after consent (the house interstitial and more-games components, the auth request to the
// cross-promotion server, the network-change and key hooks, the library's native extension); the
// entry points open the more-games screen, show the house interstitial, scan for the maker's other
// installed games and show or hide the banner; the six events of `DISPACHER` tell the shell what
// happens.
//
// All state is static and lives for one run (it is reset with rt::run). The facade traces nothing:
// its latest diagnostic line is kept in `testEventText`, with identifiers and the game key masked.
//
// The class is split over two files: LumosNest.cpp (start-up, keys, entry points, events) and
// LumosNest_protocol.cpp (the requests to the server and what is done with their answers).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/EventDispatcher.h"

namespace rt {
class Clip;
class Container;
class Node;
}  // namespace rt

namespace com::lumosnest {

class GameInfo;
namespace construct {
class Frame1;
}
class InterstitialAds;
class MoreGamesApp;
class StorageInstalledGames;

class LumosNest {
public:
    LumosNest() = delete;

    static inline const std::string MOREAPPS_CLICKED = "moreAppsClicked";
    static inline const std::string MOREAPPS_DISMISSED = "moreAppsDismissed";
    static inline const std::string BANNER_CLICKED = "bannerClicked";
    static inline const std::string INTERSTITIAL_CLICKED = "interstitialClicked";
    static inline const std::string INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static inline const std::string INTERSTITIAL_DISMISSED = "interstitialDismissed";
    // The root folder of the library's file caches.
    static inline const std::string STORAGE_DIRECTORY = "corvalane";

    // The library's event channel: plain events of the six types, dispatched at once.
    static rt::EventDispatcher& DISPACHER();
    // The cross-promotion server's base address (the setting "crossPromoServer"), ending in "/".
    static std::string lumosnestURL();

    // ---- public state ----
    // The container handed to init (the main timeline).
    static std::shared_ptr<rt::Container> STAGE();
    // True from the start of the one-time start on.
    static bool inited();
    // The content rating sent as "age": "-1" before the start, "" when consent holds none.
    static std::string age();
    static std::shared_ptr<StorageInstalledGames> storageInstalledGames();
    // The more-games screen may open.
    static bool moreGamesEnable();
    static void setMoreGamesEnable(bool on);
    // The latest diagnostic line.
    static std::string testEventText();

    // ---- entry points ----
    // Records the container and the game key (banner form and alignment); starts nothing.
    static void init(const std::shared_ptr<rt::Container>& stg, const std::string& key, int bannerVersionA = 2,
                     int bannerAlignA = 0);
    // Starts the library with what init recorded, once; later calls do nothing.
    static void initByEvent(rt::Event* e = nullptr);
    // The one-time start (a second call takes the rating and the banner values and stops).
    static void initWithData(const std::string& key, int bannerVersionA = 2, int bannerAlignA = 0);
    // Requests the list when its gate is open, then opens the more-games screen on dsp's stage and
    // reports it, when the screen may open.
    static void showMoreGamesApp(const std::shared_ptr<rt::Node>& dsp);
    // Shows the house interstitial over dsp's stage after delayMilSec ms and reports it.
    static void showInterstitialAds(const std::shared_ptr<rt::Node>& dsp, int delayMilSec = 100);
    // Package ids and game keys of the maker's games, comma-separated, position by position.
    static void scanInstalledGames(const std::string& appIds, const std::string& appKeys);
    // The installed-games store re-reads its rights; its write and read rights afterwards, none
    // while there is no store.
    static std::optional<std::pair<bool, bool>> loadStorageRights();
    // The banner: takes a shown banner down, records the layout and, 100 ms later, builds the banner
    // from the prefetched set (when one waits) and asks for the next set.
    static void show(const std::string& type, double x, double y, double width, double height,
                     const std::shared_ptr<rt::Container>& container, double container_x, double container_y,
                     double container_width, double container_height, double thumb_size = 0);
    // Takes the banner down (and closes the more-games screen when open); always false.
    static bool hide();
    // A banner icon's picture has come: the carousel shows its current game again.
    static void iconLoadedUpdBanner(const std::shared_ptr<construct::Frame1>& icon);
    // Keeps `str` as the latest diagnostic line (masked).
    static void debugLog(const std::string& str);

    // ---- what the components and the banner call ----
    // A game row of the more-games screen was tapped: the event, the store page, the click report.
    static void moreAppSendClick(const std::shared_ptr<GameInfo>& record);
    // The house interstitial's picture was pressed (with its current game, or none).
    static void interstitialClick(const nlohmann::json& game);
    // Banner reports: the three-icon banner's impression of the first `total` games of a set, the
    // carousel's impression of one game, and a banner icon's click (a form POST).
    static void impressionBannerV1(const nlohmann::json& set);
    static void impressionBannerV2(int campaignId, int gameId);
    static void sendBannerClick(const std::string& gameId, int campaignId, int masterId);
    // A package removed from the device (nothing subscribes this handler in this game).
    static void packageRemoved(const std::optional<std::string>& packageName);

    // ---- protocol state (read by the banner, the components and tests) ----
    static int master_id();
    static std::optional<std::string> udid();
    static std::string moreGamesAppList();
    static const nlohmann::json& banner_id();
    // The banner set waiting for the next banner `show`.
    static const nlohmann::json& dataNextLoaded();
    static int bannerVersion();
    static int bannerAlign();
    static const nlohmann::json& params();
    // The gates: auth (0 open, -1 sent in the last 6 s, 1 answer taken) and list (-1, 0, 1).
    static int getAuthLoaded();
    static int moreGameListloaded();
    static std::shared_ptr<MoreGamesApp> moreGamesApp();
    static std::shared_ptr<InterstitialAds> interstitialAds();
    static bool appDeactivatedNow();

    // The banner (for tests and tools): the shown banner clip, the carousel symbol, the icons of the
    // current and of the prefetched set, the carousel's game, pause and time, the three-icon gap.
    static std::shared_ptr<rt::Container> bannerClip();
    static std::shared_ptr<rt::Clip> bannerMc();
    static const std::vector<std::shared_ptr<construct::Frame1>>& icons();
    static const std::vector<std::shared_ptr<construct::Frame1>>& iconsNext();
    static const nlohmann::json& dataLoaded();
    static int iconInxNow();
    static double carouselPause();
    static double carouselTime();
    static double thumbSeparation();
    // One carousel step (an arrow press steps +1 or -1 and pauses the carousel for 5 s).
    static void carouselStep(int add, bool effects = true);

    // What init recorded (for the shell's tests).
    static std::string recordedGameKey();
    static int initCalls();
    // Drops all state (between runs and tests).
    static void reset();

private:
    friend class MoreGamesApp;
    // A prefixed diagnostic line: "[LumosNest] " and the text.
    static void log(const std::string& txt);
    // The auth attempt, the auth request and its answer; the list request and its answer.
    static void getAuthHnd();
    static void getAuth();
    static void getAuthAnswer(const std::string& body);
    static void getMoreApps();
    static void getMoreAppsAnswer(const std::string& body);
    static void getCampaign();
    static void moreAppSendImpressions();
    static void interstitialSendImpressions();
    static void onNetworkChange();
    static void onListTimer();
    static void onAuthTimer();
    // A banner set waits for the next show, with its icons; the three-icon backgrounds.
    static void setNextBannerSet(const nlohmann::json& set);
    static void makeBackgrounds(const nlohmann::json& answer);
    static void buildBanner();
    static void buildCarousel();
    static void buildThreeIcons();
    static void removeBannerClip();
    static void carouselTick();
};

}  // namespace com::lumosnest

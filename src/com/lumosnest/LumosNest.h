#pragma once
// The static facade of the cross-promotion library.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/core/EventDispatcher.h"

namespace rt {
class Container;
class Clip;
class Node;
}

namespace com::lumosnest {

class LumosNest {
public:
    LumosNest() = delete;

    static inline const std::string MOREAPPS_CLICKED = "moreAppsClicked";
    static inline const std::string MOREAPPS_DISMISSED = "moreAppsDismissed";
    static inline const std::string BANNER_CLICKED = "bannerClicked";
    static inline const std::string INTERSTITIAL_CLICKED = "interstitialClicked";
    static inline const std::string INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static inline const std::string INTERSTITIAL_DISMISSED = "interstitialDismissed";

    // The library's event channel.
    static rt::EventDispatcher& DISPACHER();

    // Records its arguments; starts nothing.
    static void init(const std::shared_ptr<rt::Container>& container, const std::string& gameKey,
                     int bannerVersion = 2, int bannerAlign = 0);
    // Starts the library on its first call; later calls return at once.
    static void initByEvent(rt::Event* e = nullptr);
    static bool inited();
    static void showMoreGamesApp(const std::shared_ptr<rt::Clip>& clip);
    // Shows the house interstitial over dsp's stage after delayMilSec when the library holds one.
    static void showInterstitialAds(const std::shared_ptr<rt::Node>& dsp, int delayMilSec = 100);
    static void show(const std::string& type, double x, double y, double width, double height,
                     const std::shared_ptr<rt::Container>& container, double iconsX, double iconsY, double iconsWidth,
                     double iconsHeight, double iconSize = 0);
    static void hide();
    // Looks for the maker's games installed beside this one: comma-separated package ids and game
    // keys, position by position (the consent gate hands over `str_app_ids` and `str_keys`).
    static void scanInstalledGames(const std::optional<std::string>& appIds, const std::optional<std::string>& appKeys);
    // The installed-games store (`storageInstalledGames`) re-reads its rights (`loadStorageRights`);
    // its write and read rights afterwards (`enabledWrite`, `enabledRead`), none while there is no
    // store. Until the store is built there is none: this does nothing.
    static std::optional<std::pair<bool, bool>> loadStorageRights();

    // What init() recorded (for the shell's tests and the later library).
    static std::string recordedGameKey();
    static int initCalls();
    // Drops all state (between runs and tests).
    static void reset();
};

}  // namespace com::lumosnest

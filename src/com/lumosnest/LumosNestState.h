#pragma once
// The static state of the cross-promotion facade, shared by its two source files. It lives for one
// run: rt::run resets it, and its clock node (which owns the facade's timers, listeners and the
// answers it waits for) goes with it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Scheduler.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace com::lumosnest {

class InterstitialAds;
namespace construct {
class Background;
class Frame1;
}  // namespace construct
class MoreGamesApp;
class StorageInstalledGames;

struct LumosNestState {
    // ---- recorded and public ----
    std::weak_ptr<rt::Container> STAGE;
    bool recorded = false;
    std::string key;  // what init recorded
    int bannerVersionA = 2;
    int bannerAlignA = 0;
    int initCalls = 0;
    bool inited = false;
    std::string age = "-1";
    std::shared_ptr<StorageInstalledGames> storageInstalledGames;
    bool moreGamesEnable = false;
    std::string testEventText;

    // ---- start-up ----
    nlohmann::json params = nlohmann::json::object();
    int bannerVersion = 2;
    int bannerAlign = 0;
    std::shared_ptr<InterstitialAds> interstitialAds;
    std::shared_ptr<MoreGamesApp> moreGamesApp;
    int moreGameListloaded = -1;
    rt::TimerId moreGameListloadTimer = 0;
    int getAuthLoaded = 0;
    rt::TimerId getAuthLoadTimer = 0;
    bool appDeactivatedNow = false;

    // ---- protocol ----
    int master_id = 0;
    std::optional<std::string> udid;
    bool start = false;
    std::string moreGamesAppList;
    nlohmann::json banner_id;
    nlohmann::json dataNextLoaded;
    std::weak_ptr<rt::Container> bannerContainer;

    // ---- banner ----
    std::shared_ptr<rt::Container> bannerClip;  // the shown banner, none when none is shown
    std::shared_ptr<rt::Container> iconArea;
    nlohmann::json dataLoaded;
    std::vector<std::shared_ptr<construct::Frame1>> icons, iconsNext;
    std::shared_ptr<construct::Background> bgH, bgV;
    std::shared_ptr<rt::Clip> bannerMc;  // the carousel symbol, made at the first carousel build
    int iconInxNow = 0;
    double carouselPause = 0;
    double carouselTime = 0;
    std::vector<std::string> bannerAlreadySendedImpressions;
    double thumbSeparation = 0;

    // Owns the facade's time (it never joins the stage).
    std::shared_ptr<rt::Clip> clock;
};

// The state of this run (made on first use).
LumosNestState& lumosNestState();
// The state's clock node, made on first use.
rt::Clip& lumosNestClock();

}  // namespace com::lumosnest

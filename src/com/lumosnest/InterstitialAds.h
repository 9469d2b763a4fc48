#pragma once
// The house interstitial: a full-screen promotion of one of the maker's games, drawn by the app
// from the set the cross-promotion server sends: the creative picture inside a frame, a close
// button and extra pictures and texts, laid out by the set's frame template over a tinted
// backdrop. While it is up the game is frozen behind a still picture of itself and hidden.
//
// The set is kept in "data.jst" (a stored text file of its JSON) in the folder
// "corvalane/interstitialAds", in the documents or in the app's private storage as the probe file
// "support.tss" decides once; nothing is read or written there while consent refuses storage.
// Pictures come from the picture cache (PicLoader).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/files/Roots.h"

namespace rt {
class Node;
}

namespace com::lumosnest {

class PicLoader;

class InterstitialAds {
public:
    class View;
    // Called with the shown game when the interstitial's picture is pressed.
    using ClickFun = std::function<void(const nlohmann::json& game)>;
    static constexpr int ICON_LOADER_DELAY = 30;
    static constexpr int DEFAULT_MC_WIDTH = 1280;
    static constexpr int DEFAULT_MC_HEIGHT = 960;
    static inline const std::string DIRECTORY = "corvalane/interstitialAds";

    InterstitialAds(const std::string& key, ClickFun click);
    ~InterstitialAds();

    // A set from the server (the auth answer's with redraw, an impression answer's without).
    void newGamesListFromServer(const nlohmann::json& set, bool redraw = true);
    // Shows the interstitial over dsp's stage after the delay (nothing without a set). False when
    // the interstitial is on the stage already: that request is ignored.
    bool show(const std::shared_ptr<rt::Node>& dsp, int delayMilSec);
    // Whether the interstitial was up; takes it down at once.
    bool hide();

    // The device's shape against 4:3, in percent (133 for 16:9).
    int screenRatio() const { return screenRatio_; }
    // 100 x (screen aspect) / (4/3), cut to an integer.
    static int calcRatio(double screenWidth, double screenHeight);
    // Among names ending in a three-digit ratio and a four-character extension, the one nearest to
    // `ratio` (the latest of equally near ones); "" for an empty list.
    static std::string findNearestRatioJpg(const nlohmann::json& names, int ratio);
    // Whether `newer` is a later stamp than `stored` (nothing calls it here).
    static bool isNewVersion(const std::string& newer, const std::string& stored);

    // The current set as the server sent it (null: none).
    nlohmann::json DATA;
    std::unique_ptr<PicLoader> PIC;

    // ---- for tests and tools ----
    View& view() { return *view_; }
    rt::files::Root place() const { return place_; }

private:
    std::string key_;
    rt::files::Root place_ = rt::files::Root::AppStorage;
    int screenRatio_ = 100;
    std::unique_ptr<View> view_;
};

}  // namespace com::lumosnest

#pragma once
// The house interstitial: a full-screen promotion of one of the maker's games, laid out from the
// server's frame template. This form holds no set yet (so `show` has nothing to show and the facade
// reports nothing); the set, its cache file and the screen are still to come.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {
class Node;
}

namespace com::lumosnest {

class InterstitialAds {
public:
    // Called with the shown game when the interstitial's picture is pressed.
    using ClickFun = std::function<void(const nlohmann::json& game)>;
    static inline const std::string DIRECTORY = "corvalane/interstitialAds";

    InterstitialAds(const std::string& key, ClickFun click);

    // A set from the server (the auth answer's with redraw, an impression answer's without).
    void newGamesListFromServer(const nlohmann::json& set, bool redraw = true);
    // Shows the interstitial over dsp's stage after the delay (nothing without a set).
    void show(const std::shared_ptr<rt::Node>& dsp, int delayMilSec);
    // Whether the interstitial was up; takes it down.
    bool hide();

    // The current set as the server sent it (null: none).
    nlohmann::json DATA;

private:
    std::string key_;
    ClickFun click_;
};

}  // namespace com::lumosnest

#include "com/lumosnest/InterstitialAds.h"

namespace com::lumosnest {

InterstitialAds::InterstitialAds(const std::string& key, ClickFun click) : key_(key), click_(std::move(click)) {}

void InterstitialAds::newGamesListFromServer(const nlohmann::json&, bool) {}

void InterstitialAds::show(const std::shared_ptr<rt::Node>&, int) {}

bool InterstitialAds::hide() { return false; }

}  // namespace com::lumosnest

#pragma once
// The network watcher: when the network becomes reachable again after it was lost, it asks the
// advert manager for a new interstitial preload and a new rewarded video, at once, or at the next
// activation while the app is in the background (a failed advert load is not retried otherwise).
// The first change notice only records the state. Log lines start with "[NetworkInfoState] ".
#include <memory>

#include "runtime/display/Container.h"

namespace adverts {
class AdMobAsV3;
}

namespace com::nnetwork {

class NetworkInfoState : public rt::Container {
public:
    explicit NetworkInfoState(std::shared_ptr<adverts::AdMobAsV3> admobInstance);
    ~NetworkInfoState() override;

    // Makes a watcher and registers it for the reachability extension's change notices; that
    // registration holds it for the rest of the run. Without the extension it does nothing and is
    // dropped (the result is then its only holder).
    static std::shared_ptr<NetworkInfoState> start(std::shared_ptr<adverts::AdMobAsV3> admobInstance);

    bool previousNetworkState() const { return _previousNetworkState; }
    bool inited() const { return _inited; }

private:
    void networkInfoChangeHandler(rt::Event& e);
    void admobActivateBackOn(rt::Event& e);
    void reload(adverts::AdMobAsV3& admob);

    bool _previousNetworkState = false;
    std::weak_ptr<adverts::AdMobAsV3> _admob;
    bool _inited = false;
};

}  // namespace com::nnetwork

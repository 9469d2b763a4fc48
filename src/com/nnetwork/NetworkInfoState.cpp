/*
 * Compares reachability between change notices and reloads adverts when it goes from lost to
 * present. Each notice makes networkInfoChangeHandler() ask the extension for the present state.
 * The reload then runs at once, or through admobActivateBackOn() if the advert manager is in
 * deactivate mode. The manager is held weakly, and once it is gone no reload happens.
 */
#include "com/nnetwork/NetworkInfoState.h"

#include "adverts/AdMobAsV3.h"
#include "runtime/core/Log.h"
#include "runtime/ext/Reachability.h"

namespace com::nnetwork {

namespace {
void trace(const std::string& line) { rt::log::trace("[NetworkInfoState] " + line); }
std::string tf(bool b) { return b ? "true" : "false"; }

std::shared_ptr<rt::ext::Reachability> reachability() {
    rt::ext::registerReachabilityStandIn();
    auto ext = rt::ext::registry().get<rt::ext::Reachability>(rt::ext::Reachability::NAME);
    return ext && ext->isSupported() ? ext : nullptr;
}
}  // namespace

NetworkInfoState::NetworkInfoState(std::shared_ptr<adverts::AdMobAsV3> admobInstance) : _admob(admobInstance) {}

NetworkInfoState::~NetworkInfoState() = default;

std::shared_ptr<NetworkInfoState> NetworkInfoState::start(std::shared_ptr<adverts::AdMobAsV3> admobInstance) {
    auto watcher = std::make_shared<NetworkInfoState>(std::move(admobInstance));
    if (auto ext = reachability())
        ext->on(rt::ext::Reachability::CHANGE, [watcher](rt::Event& e) { watcher->networkInfoChangeHandler(e); });
    return watcher;
}

void NetworkInfoState::networkInfoChangeHandler(rt::Event&) {
    trace("inApp_networkInfo_changeHandler calle");
    auto ext = reachability();
    // A missing or unsupported extension counts as unreachable.
    const bool reachable = ext && ext->isReachable();
    trace("inApp_networkInfo_changeHandler calle state : " + tf(reachable) + " - previous state : " +
          tf(_previousNetworkState));
    if (!_inited) {
        // The notice sent when watching starts: the state is only recorded.
        trace("network null");
        // _previousNetworkState starts as false, so without this flag a first notice of
        // "reachable" would pass for a regained connection and cause a reload.
        _inited = true;
        _previousNetworkState = reachable;
        return;
    }
    // Notices of true, false, true reload only on the third; a repeated true changes nothing.
    if (reachable != _previousNetworkState && reachable) {
        trace("connection is back on");
        if (auto admob = _admob.lock()) {
            // Several returns in the background register this listener once: one reload.
            if (admob->deactivateMode) admob->addEventListener(adverts::AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::admobActivateBackOn);
            else {
                trace("reload admob now");
                reload(*admob);
            }
        }
    }
    // Recorded even when the reload was put off or the manager is gone, so one return of the
    // network is not handled twice.
    _previousNetworkState = reachable;
}

void NetworkInfoState::admobActivateBackOn(rt::Event&) {
    trace("reload admobActivateBackOn");
    auto admob = _admob.lock();
    if (!admob) return;
    // Removed before reloading, so later activations do not reload again until another return of
    // the network adds the listener.
    admob->removeEventListener(adverts::AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::admobActivateBackOn);
    reload(*admob);
}

void NetworkInfoState::reload(adverts::AdMobAsV3& admob) {
    admob.loadInterstitialAd(false, 0, true);
    admob.rewardVideoLoadNewOne();
}

}  // namespace com::nnetwork

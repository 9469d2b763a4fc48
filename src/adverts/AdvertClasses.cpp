#include "adverts/AdvertClasses.h"

#include "adverts/Loading.h"
#include "runtime/art/Link.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/ext/Reachability.h"

namespace adverts {

void registerAdvertClasses() {
    rt::art::link<Loading>(Loading::SYMBOL);
    rt::ext::registerAdNetworkStandIn();
    rt::ext::registerReachabilityStandIn();
}

}  // namespace adverts

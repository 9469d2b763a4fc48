/*
 * One call makes the registrations the network dialog relies on, so its caller need not know the
 * separate parts.
 */
#include "com/nnetwork/NNetworkClasses.h"

#include "com/nnetwork/NNetwork.h"
#include "runtime/art/Link.h"
#include "runtime/ext/Reachability.h"

namespace com::nnetwork {

void registerNNetworkClasses() {
    rt::art::link<NNetwork>(NNetwork::CLASS_NAME);
    rt::art::expectArt(NNetworkDialog::SYMBOL, NNetworkDialog::artContract());
    rt::ext::registerReachabilityStandIn();
}

}  // namespace com::nnetwork

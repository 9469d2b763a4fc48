#pragma once

namespace com::nnetwork {

// Links the network-failure dialog's host by its class name, records the dialog's art contract and
// registers the reachability extension's desktop stand-in.
void registerNNetworkClasses();

}  // namespace com::nnetwork

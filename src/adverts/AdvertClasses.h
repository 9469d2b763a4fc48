#pragma once

namespace adverts {

// Links the loading screen to its symbol and registers the ad network's and the reachability
// extension's desktop stand-ins.
void registerAdvertClasses();

}  // namespace adverts

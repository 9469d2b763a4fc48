/*
 * Binds each artwork symbol name to the C++ class that declares it as SYMBOL, so another linked
 * class needs its own line in the function below.
 */
#include "com/lumosnest/LumosnestClasses.h"

#include "com/lumosnest/McMoreGamesAppBtn.h"
#include "com/lumosnest/McMoreGamesAppSkin.h"
#include "com/lumosnest/construct/Lumosnest.h"
#include "runtime/art/Link.h"
#include "runtime/ext/LumosnestPlugin.h"

namespace com::lumosnest {

void registerLumosnestClasses() {
    rt::art::link<McMoreGamesAppSkin>(McMoreGamesAppSkin::SYMBOL);
    rt::art::link<McMoreGamesAppBtn>(McMoreGamesAppBtn::SYMBOL);
    rt::art::link<construct::Lumosnest>(construct::Lumosnest::SYMBOL);
    rt::ext::registerLumosnestPluginStandIn();
}

}  // namespace com::lumosnest

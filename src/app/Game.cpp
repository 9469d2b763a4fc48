/*
 * Registers the classes of each game folder, then creates the root by name and puts it on the
 * stage, in that order because the lookup of "main" relies on what was registered.
 */
#include "app/Game.h"

#include "adverts/AdvertClasses.h"
#include "com/lumosnest/LumosnestClasses.h"
#include "com/nnetwork/NNetworkClasses.h"
#include "com/privacy/PrivacyClasses.h"
#include "localization/Registry.h"
#include "levels/LevelClasses.h"
#include "shell/DialogClasses.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "shell/RatingClasses.h"
#include "shell/ShellClasses.h"

namespace washday {

void registerGameClasses() {
    // Each game folder adds its links here as it arrives.
    shell::registerShellClasses();
    shell::registerDialogClasses();
    shell::registerRatingClasses();
    localization::registerLocalizationClasses();
    levels::registerLevelClasses();
    adverts::registerAdvertClasses();
    com::nnetwork::registerNNetworkClasses();
    privacy::registerPrivacyClasses();
    com::lumosnest::registerLumosnestClasses();
}

void boot(rt::Stage& stage) {
    registerGameClasses();
    // A null root is only logged: boot returns nothing, so its caller is not told that the stage
    // stayed without one.
    auto root = rt::art::create("main");
    if (!root) {
        rt::log::trace("[washday] the main timeline cannot be built: no class or symbol 'main'");
        return;
    }
    // Named before addChild, so code that runs on the adding already finds the name.
    root->setName("main");
    stage.addChild(root);
}

}  // namespace washday

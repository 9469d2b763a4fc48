#include "Game.h"

#include "DemoScene.h"
#include "runtime/art/Link.h"
#include "runtime/display/Stage.h"
#include "localization/Registry.h"
#include "levels/LevelClasses.h"
#include "shell/DialogClasses.h"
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
}

void boot(rt::Stage& stage) {
    registerGameClasses();
    // A new start chooses its language afresh, as a new process would.
    localization::resetSingletons();
    if (rt::art::classExists("main")) {
        auto root = rt::art::create("main");
        if (root) {
            root->setName("main");
            stage.addChild(root);
            return;
        }
    }
    stage.addChild(makeDemoScene());
}

}  // namespace washday

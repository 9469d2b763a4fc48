#include "Game.h"

#include "DemoScene.h"
#include "runtime/art/Link.h"
#include "runtime/display/Stage.h"

namespace washday {

void registerGameClasses() {
    // Each game folder adds its links here as it arrives.
}

void boot(rt::Stage& stage) {
    registerGameClasses();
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

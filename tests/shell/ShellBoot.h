#pragma once
// Boots the main timeline with stand-in scenes: the art of the named asset folders only (the
// scenes' own art is not needed), the game's classes, and a plain clip linked under every scene's
// name, so a test runs the shell without playing the scenes.
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/Game.h"
#include "runtime/art/Art.h"
#include "runtime/device/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/sound/Sound.h"

namespace shelltest {

// A stand-in scene: a plain clip, built by class name like the real ones.
struct FakeScene : rt::Clip {};

inline const char* const kScenes[] = {"level1", "level2", "level3", "level4", "level5",
                                      "level6", "level7", "level8", "level9"};

inline void bootShell(rt::Stage& stage, std::initializer_list<const char*> art = {"/art/localization", "/art/shell"}) {
    auto dir = rt::assetDirectory();
    rt::art::library().clear();
    for (auto sub : art) {
        auto res = rt::art::library().loadDirectory(dir + sub);
        ASSERT_TRUE(res.ok()) << res.text();
    }
    rt::sound::library().clear();
    rt::sound::library().loadDirectory(dir + "/sounds");
    washday::registerGameClasses();
    for (auto name : kScenes) rt::art::link<FakeScene>(name);
    auto root = rt::art::create("main");
    ASSERT_TRUE(root);
    root->setName("main");
    stage.addChild(root);
}

inline void unlinkScenes() {
    for (auto name : kScenes) rt::art::unlink(name);
}

}  // namespace shelltest

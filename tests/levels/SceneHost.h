#pragma once
// A host for one scene in the headless harness: a bare main timeline with a level container, the
// scene inside it as the running scene, and a record of the scene's calls into the shell (taken
// by the record, so the test does not depend on the shell's own behaviour).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelClasses.h"
#include "levels/common/LevelBase.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/testing/Harness.h"
#include "shell/main.h"

namespace levels::testing {

// Loads the scenes' art (and the shell's captions that it places, when they exist).
inline void loadLevelArt() {
    auto& lib = rt::art::Library::instance();
    lib.clear();
    std::string captions = std::string(WASHDAY_ASSET_DIR) + "/art/shell/captions.json";
    if (std::filesystem::exists(captions)) {
        auto r = lib.loadFile(captions);
        ASSERT_TRUE(r.ok()) << r.text();
    }
    auto r = lib.loadDirectory(std::string(WASHDAY_ASSET_DIR) + "/art/levels");
    ASSERT_TRUE(r.ok()) << r.text();
}

class SceneHost {
public:
    // withShell: the scene lives under a main timeline; else directly on the stage (a test host).
    explicit SceneHost(const std::string& scene, bool withShell = true, int shareValue = 1) {
        rt::setRandomSource([this] { return nextRandom(); });
        levels::registerLevelClasses();
        common::LevelBase::setShellInterceptor([this](const common::ShellCall& c) {
            calls.push_back(c.op + (c.arg.empty() ? "" : ":" + c.arg));
            return true;
        });
        rt::testing::HarnessOptions opts;
        opts.loadAssets = false;
        opts.boot = [this, scene, withShell, shareValue](rt::Stage& stage) {
            loadLevelArt();
            level = rt::art::create<common::LevelBase>(scene);
            if (!level) return;
            if (withShell) {
                shell = std::make_shared<shell::main>();
                shell->setName("main");
                auto cont = std::make_shared<rt::Clip>();
                cont->setName("cont_mc");
                shell->addChild(cont);
                shell->share1 = shell->share2 = shareValue;
                stage.addChild(shell);
                cont->addChild(level);
                shell->bgClip = level;
            } else {
                stage.addChild(level);
            }
        };
        h = std::make_unique<rt::testing::Harness>(std::move(opts));
    }
    ~SceneHost() {
        h.reset();
        common::LevelBase::setShellInterceptor({});
        rt::setRandomSource({});
    }

    int countOf(const std::string& op) const {
        int n = 0;
        for (auto& c : calls)
            if (c == op) ++n;
        return n;
    }
    template <class T = rt::Node>
    std::shared_ptr<T> at(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(level->find(path));
    }
    // Stage centre of a scene child.
    rt::Point centre(const std::string& path) const {
        auto n = level->find(path);
        EXPECT_TRUE(n) << path;
        if (!n) return {};
        rt::Rect b = n->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void tapAt(const std::string& path) {
        auto p = centre(path);
        h->tap(p.x, p.y);
    }
    // Opens the help and lets the tutorial play to its end.
    void watchHelp() {
        tapAt("help_bt.hp");
        h->advance(1000 + 1500);
    }

    double nextRandom() {
        if (randoms.empty()) return randomValue;
        double v = randoms.front();
        randoms.erase(randoms.begin());
        return v;
    }

    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<shell::main> shell;
    std::shared_ptr<common::LevelBase> level;
    std::vector<std::string> calls;
    std::vector<double> randoms;
    double randomValue = 0;
};

}  // namespace levels::testing

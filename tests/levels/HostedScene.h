#pragma once
// One scene in the headless harness under a recording shell: a host with a level container, the
// scene inside it as the running scene, and a record of the scene's calls into the shell (the
// record answers them, so the test does not depend on the shell's own behaviour).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelClasses.h"
#include "levels/common/LevelBase.h"
#include "levels/common/SceneHost.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/testing/Harness.h"

namespace levels::testing {

// Loads the scenes' art (and the shell's pieces that it places, when they exist: the captions and
// the rate-us button).
inline void loadLevelArt() {
    auto& lib = rt::art::Library::instance();
    lib.clear();
    for (const char* file : {"/art/shell/captions.json", "/art/shell/rating.json"}) {
        std::string shellArt = std::string(WASHDAY_ASSET_DIR) + file;
        if (!std::filesystem::exists(shellArt)) continue;
        auto r = lib.loadFile(shellArt);
        ASSERT_TRUE(r.ok()) << r.text();
    }
    auto r = lib.loadDirectory(std::string(WASHDAY_ASSET_DIR) + "/art/levels");
    ASSERT_TRUE(r.ok()) << r.text();
}

// The shell as a scene sees it, recording every call ("playSound:give", "incFun", "removefun1").
class RecordingShell : public rt::Clip, public SceneHost {
public:
    RecordingShell() {
        setName("main");
        container = std::make_shared<rt::Clip>();
        container->setName("cont_mc");
        addChild(container);
        // The rub prompt with its hand `pl`, as the shell's play frame has it (hidden there).
        prompt = std::make_shared<rt::Clip>();
        prompt->setName("dis_screen1");
        auto pl = std::make_shared<rt::Clip>();
        pl->setName("pl");
        prompt->addChild(pl);
        prompt->setVisible(false);
        addChild(prompt);
    }

    rt::Clip* runningScene() const override { return bgClip.get(); }
    std::shared_ptr<rt::Clip> sceneContainer() const override { return container; }
    std::shared_ptr<rt::Clip> hostArt(const std::string& name) const override { return child<rt::Clip>(name); }
    int getLev() const override { return lev; }
    void setLev(int n) override { lev = n; }
    int getShare(int n) const override { return n >= 1 && n <= 9 ? share[n] : 0; }
    void setShare(int n, int v) override {
        if (n >= 1 && n <= 9) share[n] = v;
    }
    int getSelectCnt1() const override { return selectCnt1; }
    void setSelectCnt1(int n) override { selectCnt1 = n; }
    int getHairpick() const override { return hairpick; }
    void setHairpick(int n) override { hairpick = n; }
    bool getLvar() const override { return lvar; }
    void setLvar(bool on) override { lvar = on; }
    // Raises the unlock counter as the shell does (one step, two with `lvar`, only below 9).
    void incFun() override {
        if (selectCnt < 9) {
            selectCnt += 1;
            if (lvar) {
                lvar = false;
                selectCnt += 1;
            }
        }
        record("incFun");
    }
    void incFun1() override { record("incFun1"); }
    void playSound(const std::string& id) override { record("playSound:" + id); }
    void stopSound() override { record("stopSound"); }
    void commonSnd(const std::string& id) override { record("commonSnd:" + id); }
    void stopCommon() override {
        wtVar = false;
        record("stopCommon");
    }
    bool getWtVar() const override { return wtVar; }
    void setWtVar(bool on) override { wtVar = on; }
    void removefun() override { record("removefun"); }
    void removefun1() override { record("removefun1"); }
    void removefun2() override { record("removefun2"); }
    void goToPlaypage() override { record("playpage"); }
    void btnLinkHandler(rt::Event*) override { record("btnLinkHandler"); }
    bool advertsSupported() const override { return adverts; }
    void setAdVisibility(bool visible) override { record(std::string("setVisibility:") + (visible ? "true" : "false")); }
    void showInterstitialAds() override { record("showInterstitialAds"); }

    void record(const std::string& call) { calls.push_back(call); }

    std::shared_ptr<rt::Clip> container;
    std::shared_ptr<rt::Clip> prompt;
    std::shared_ptr<rt::Clip> bgClip;
    std::vector<std::string> calls;
    int lev = 1, selectCnt = 1, selectCnt1 = 1, hairpick = 1;
    int share[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool lvar = false, wtVar = false, adverts = false;
};

class HostedScene {
public:
    // withShell: the scene lives under a main timeline; else directly on the stage (a test host).
    explicit HostedScene(const std::string& scene, bool withShell = true, int shareValue = 1) {
        rt::setRandomSource([this] { return nextRandom(); });
        levels::registerLevelClasses();
        rt::testing::HarnessOptions opts;
        opts.loadAssets = false;
        opts.boot = [this, scene, withShell, shareValue](rt::Stage& stage) {
            loadLevelArt();
            level = rt::art::create<common::LevelBase>(scene);
            if (!level) return;
            if (withShell) {
                shell = std::make_shared<RecordingShell>();
                for (int& f : shell->share) f = shareValue;
                stage.addChild(shell);
                shell->container->addChild(level);
                shell->bgClip = level;
            } else {
                stage.addChild(level);
            }
        };
        h = std::make_unique<rt::testing::Harness>(std::move(opts));
    }
    ~HostedScene() {
        h.reset();
        rt::setRandomSource({});
    }

    int countOf(const std::string& op) const {
        int n = 0;
        for (auto& c : calls())
            if (c == op) ++n;
        return n;
    }
    // The scene's calls into its shell (none without one).
    const std::vector<std::string>& calls() const {
        static const std::vector<std::string> none;
        return shell ? shell->calls : none;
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
    // Owned time (Node::after, tween, ...) still running anywhere in the scene's subtree.
    static size_t ownedTime(const rt::Node& n) {
        size_t total = n.ownedTimeCount();
        if (auto* c = dynamic_cast<const rt::Container*>(&n))
            for (auto& ch : c->children()) total += ownedTime(*ch);
        return total;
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
    std::shared_ptr<RecordingShell> shell;
    std::shared_ptr<common::LevelBase> level;
    std::vector<double> randoms;
    double randomValue = 0;
};

}  // namespace levels::testing

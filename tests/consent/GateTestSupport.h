#pragma once
// The whole shell (stand-in scenes, the shell's, localization's and the privacy library's art)
// against the dev server in-process, on the virtual clock: each frame waits until the answers of
// its requests are in, held answers excepted, so an answer arrives on the frame after its request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/privacy/AdId.h"
#include "com/privacy/AdvertConsent.h"
#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyPolicy.h"
#include "consent/BootUp.h"
#include "devserver/DevServer.h"
#include "runtime/core/Log.h"
#include "runtime/net/Net.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"
#include "shell/ShellBoot.h"
#include "shell/main.h"

namespace gatetest {

using consent::BootUp;
using privacy::AdvertConsent;
using privacy::PrivacyPolicy;

// A popup script whose onStart sets the values and ends the flow at once (no popup).
inline std::string answeringScript(const std::string& commands) {
    return "btnMainConsent.scaleX:'0', onStart:' " + commands + " goto=game;'";
}

struct Gate : ::testing::Test {
    std::unique_ptr<devserver::DevServer> server = std::make_unique<devserver::DevServer>();
    std::unique_ptr<rt::testing::Harness> h;
    int acquired = 0;
    // Runs in the boot, before the game is built (fakes go in here).
    std::function<void()> beforeBoot;

    void start(const std::string& device = "linux", nlohmann::json extensions = nlohmann::json::object()) {
        h.reset();
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        o.settings.extensions = std::move(extensions);
        o.settings.makerServer = server->baseUrl();
        o.network = rt::testing::HarnessOptions::Network::Live;
        auto* s = server.get();
        o.settled = [s] { return rt::net::inFlight() <= static_cast<size_t>(s->heldCount()); };
        o.boot = [this](rt::Stage& stage) {
            if (beforeBoot) beforeBoot();
            shelltest::bootShell(stage, {"/art/localization", "/art/shell", "/art/privacy"});
        };
        rt::log::clear();
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        h->tick();  // the first frame makes the gate
        listen();
    }
    // A later start on the same data folder (a returning player).
    void restart() {
        server->clearRequests();
        rt::log::clear();
        ASSERT_TRUE(h->restart());
        h->tick();
        listen();
    }
    void listen() {
        acquired = 0;
        gate()->on(BootUp::CONSENT_ACQUIRE, [this](rt::Event&) { ++acquired; });
    }
    void TearDown() override {
        h.reset();
        server->stop();
        shelltest::unlinkScenes();
    }

    std::shared_ptr<shell::main> m() { return std::dynamic_pointer_cast<shell::main>(h->find("main")); }
    std::shared_ptr<BootUp> gate() { return BootUp::instance(); }
    std::shared_ptr<PrivacyPolicy> facade() { return PrivacyPolicy::INS(); }
    std::shared_ptr<privacy::CtrlEU> ctrl() { return facade()->ctrlEU(); }
    rt::Value global(const std::string& name) { return facade()->getGlobalValue(name); }
    int frame() { return m()->currentFrame(); }

    // Requests to a path so far.
    std::vector<devserver::Request> requestsTo(const std::string& path) const {
        std::vector<devserver::Request> out;
        for (auto& r : server->requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // The consent reports so far (consent.php requests that are no script requests).
    std::vector<devserver::Request> reports() const {
        std::vector<devserver::Request> out;
        for (auto& r : requestsTo("/consent.php"))
            if (!devserver::DevServer::isScriptRequest(r)) out.push_back(r);
        return out;
    }
    size_t scriptRequests() const { return requestsTo("/consent.php").size() - reports().size(); }
    // The maker's server answers the script request with this text (reports get "ok").
    void serveScript(const std::string& script) {
        server->route("/consent.php", [script](const devserver::Request& r) {
            devserver::Answer a;
            a.body = devserver::DevServer::isScriptRequest(r) ? script : "ok\n";
            return a;
        });
    }
    // The stored table "level" of "lumEU" (empty when none).
    nlohmann::json storedLevel() {
        auto v = rt::store::Store::open(privacy::CtrlEU::SAVE_NAME).get("level");
        return v ? v->json() : nlohmann::json();
    }
    std::string storedScript() {
        auto v = rt::store::Store::open(privacy::CtrlEU::SAVE_NAME).get("defaultSettingsData");
        return v && v->isText() ? v->asText() : std::string();
    }
    bool tapPopup(const std::string& path) { return h->tap("main.ctrlEU.curPopUp." + path); }
    // The new player's way through the sample script: 18 or older, interest-based adverts yes.
    void answerAsAnAdult() {
        ASSERT_TRUE(h->runUntil([&] { return ctrl() && ctrl()->element("agebtns20_age"); }, 1000));
        ASSERT_TRUE(tapPopup("agebtns20_age.mc.b1"));  // "18+"
        ASSERT_TRUE(tapPopup("btn_ok"));
        h->tick();
        ASSERT_TRUE(tapPopup("btn_yes"));
    }
};

}  // namespace gatetest

#pragma once
// What the advert tests share: a record of the manager's events, the game booted with a fake ad
// network and a fake reachability service (AdvertGame), and a bare stage with a settled consent gate
// for managers made by the test (ManagerRun).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adverts/AdMobAsV3.h"
#include "adverts/AdvertClasses.h"
#include "adverts/Loading.h"
#include "com/nnetwork/NNetworkClasses.h"
#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyPolicy.h"
#include "consent/BootUp.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/ext/AdConsentForm.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/ext/Rater.h"
#include "runtime/ext/Reachability.h"
#include "runtime/net/Net.h"
#include "runtime/testing/Harness.h"
#include "shell/ShellBoot.h"
#include "shell/main.h"

namespace advtest {

using adverts::AdMobAsV3;
using rt::ext::AdEvent;
using rt::ext::AdScript;
using rt::ext::FakeAdNetwork;
using rt::ext::FakeReachability;

// Short names of the manager's events, and a list of them.
inline const std::string& DESTROY = AdMobAsV3::DESTROY_BANNER;
inline const std::string& FAILED = AdMobAsV3::FAILED_LOAD;
inline const std::string& DISMISSED = AdMobAsV3::SCREEN_DISMISSED;
inline const std::string& PRESENTED = AdMobAsV3::SCREEN_PRESENTED;
inline const std::string& TIMER_ENDED = AdMobAsV3::TIMER_ENDED;
inline const std::string& LEAVE = AdMobAsV3::LEAVE_APPLICATION;
inline const std::string& ACTIVATE_ON = AdMobAsV3::ACTIVATE_ON;
using V = std::vector<std::string>;

// Every event type of the manager, in the order of its table.
inline const std::vector<std::string>& eventTypes() {
    static const std::vector<std::string> types = {
        AdMobAsV3::DESTROY_BANNER,    AdMobAsV3::FAILED_LOAD,       AdMobAsV3::SCREEN_DISMISSED,
        AdMobAsV3::LEAVE_APPLICATION, AdMobAsV3::TIMER_ENDED,       AdMobAsV3::SCREEN_PRESENTED,
        AdMobAsV3::REWARDED_RECEIVED, AdMobAsV3::REWARDED_OPENED,   AdMobAsV3::REWARDED_STARTED,
        AdMobAsV3::REWARDED_REWARDED, AdMobAsV3::REWARDED_CLOSED,   AdMobAsV3::ACTIVATE_ON};
    return types;
}

// The manager's events in the order dispatched.
struct Recorder {
    std::vector<std::string> events;
    void attach(AdMobAsV3& m) {
        for (const auto& type : eventTypes()) m.on(type, [this, type](rt::Event&) { events.push_back(type); });
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& e : events) n += e == type;
        return n;
    }
    // The events since the last take, and a fresh start.
    std::vector<std::string> take() {
        auto out = std::move(events);
        events.clear();
        return out;
    }
};

// Popup-script commands that give the consent values of `consent` ({"int_coppa": 1,
// "str_content_rating": "G"}: numbers as they are, texts as str_ words); with `clearFirst` the
// names the advert tests use lose their values first.
inline std::string consentCommands(const nlohmann::json& consent, bool clearFirst) {
    std::string cmds;
    if (clearFirst)
        for (const char* name : {"int_coppa", "int_coppa_eu", "int_coppa_wr", "int_iba", "int_fundingchoice",
                                 "str_content_rating", "str_country"})
            cmds += std::string(name) + "=null; ";
    for (const auto& [name, value] : consent.items()) {
        if (value.is_string()) cmds += name + "=str_" + value.get<std::string>() + "; ";
        else cmds += name + "=" + value.dump() + "; ";
    }
    return cmds;
}

// The maker's server as a transport: consent.php answers a popup script whose onStart sets the
// consent values and ends the flow; every other request is answered 200 with an empty body.
inline void serveConsent(const nlohmann::json& consent) {
    const std::string script = "btnMainConsent.scaleX:'0', onStart:' int_callback=0; " +
                               consentCommands(consent, false) + "goto=game;'";
    rt::net::setTransport([script](const rt::net::Request& r, std::function<void(rt::net::Response)> done) {
        rt::net::Response res;
        res.status = 200;
        if (r.url.find("consent.php?&application_id=") != std::string::npos) res.body = script;
        done(std::move(res));
    });
}

// Runs popup-script commands through the game's interpreter (the consent values of a script).
inline void runCommands(const std::string& commands) {
    privacy::PrivacyPolicy::INS()->ctrlEU()->parseCmdList(commands);
}

inline int logLines(const std::string& line) {
    int n = 0;
    for (const auto& l : rt::log::recent()) n += l == line;
    return n;
}

// The whole shell on a device profile with fakes: the ad network shaped by the test, reachability,
// and a rater whose conditions are never met (so no rating dialog comes between).
struct AdvertGame : ::testing::Test {
    std::shared_ptr<FakeAdNetwork> ads;
    std::shared_ptr<FakeReachability> net;
    std::unique_ptr<rt::testing::Harness> h;
    Recorder rec;

    void start(const std::function<void(FakeAdNetwork&)>& script = {},
               nlohmann::json consent = nlohmann::json::object(), const std::string& device = "android",
               double frameRate = 30) {
        h.reset();
        rec = {};
        ads = std::make_shared<FakeAdNetwork>();
        if (script) script(*ads);
        net = std::make_shared<FakeReachability>();
        auto rater = std::make_shared<rt::ext::FakeRater>();
        rater->conditions = false;
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.device = device;
        o.settings.frameRate = frameRate;
        o.boot = [this, rater, consent](rt::Stage& s) {
            // The consent values come from the maker's server; the ad network's consent form, when
            // funding choice asks for it, closes as soon as it shows.
            serveConsent(consent);
            rt::ext::registry().install(rt::ext::AdConsentForm::NAME, std::make_shared<rt::ext::FakeAdConsentForm>());
            rt::ext::registry().install(rt::ext::AdNetwork::NAME, ads);
            rt::ext::registry().install(rt::ext::Reachability::NAME, net);
            rt::ext::registry().install(rt::ext::Rater::NAME, rater);
            shelltest::bootShell(s, {"/art/localization", "/art/shell", "/art/adverts"});
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        h->tick();  // the first frame makes the manager
        ASSERT_TRUE(adMob());
        rec.attach(*adMob());
    }
    void TearDown() override {
        h.reset();
        shelltest::unlinkScenes();
    }

    std::shared_ptr<shell::main> m() { return std::dynamic_pointer_cast<shell::main>(h->find("main")); }
    std::shared_ptr<AdMobAsV3> adMob() { return m() ? m()->adMob : nullptr; }
    int frame() { return m()->currentFrame(); }
    std::shared_ptr<adverts::Loading> loading() {
        return std::dynamic_pointer_cast<adverts::Loading>(h->find(AdMobAsV3::LOADING_NAME));
    }
    rt::NodePtr cover() { return h->find(AdMobAsV3::COVER_NAME); }

    // The menu with its Play button armed.
    void toMenu() {
        ASSERT_TRUE(h->runUntil([&] { return frame() == 2; }, 8000));
        h->advance(1100);
    }
    void pressPlay() { ASSERT_TRUE(h->tap("main.play_btn")); }
    // The shell waits for the advert's outcome (Play pressed, the map not yet shown).
    bool waiting() { return frame() == 2 && adMob()->hasEventListener(AdMobAsV3::SCREEN_DISMISSED); }
    // The count of the loading screen: frame rate x 3 ticks.
    void count() { h->tick(static_cast<int>(rt::scheduler().frameRate() * 3)); }
};

// A stage with a consent gate that has settled, the fakes installed and the advert and network
// classes registered with their art; the test makes its own managers.
struct ManagerRun : ::testing::Test {
    std::shared_ptr<FakeAdNetwork> ads = std::make_shared<FakeAdNetwork>();
    std::shared_ptr<FakeReachability> net = std::make_shared<FakeReachability>();
    std::unique_ptr<rt::testing::Harness> h;
    Recorder rec;

    void start(rt::Settings settings = {}) {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings = std::move(settings);
        o.boot = [this](rt::Stage& s) {
            rt::art::library().clear();
            auto res = rt::art::library().loadDirectory(rt::assetDirectory() + "/art/adverts");
            ASSERT_TRUE(res.ok()) << res.text();
            adverts::registerAdvertClasses();
            com::nnetwork::registerNNetworkClasses();
            rt::ext::registry().install(rt::ext::AdNetwork::NAME, ads);
            rt::ext::registry().install(rt::ext::Reachability::NAME, net);
            s.addChild(consent::BootUp::init());
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        h->tick(2);
        ASSERT_TRUE(consent::BootUp::instance()->isInit());
    }
    // A manager with these units, recorded; its network initialised and its first loads answered.
    std::shared_ptr<AdMobAsV3> make(const std::string& interstitial, const std::string& banner = "",
                                    const std::string& reward = "", bool testEnabled = false) {
        auto mgr = std::make_shared<AdMobAsV3>(&h->stage(), banner, interstitial, banner, interstitial, 1280, 768,
                                               false, testEnabled, true, "", reward, reward);
        rec.attach(*mgr);
        h->tick(2);
        return mgr;
    }
};

}  // namespace advtest

#pragma once
// What the cross-promotion tests share: the game booted against the in-process dev server (whose
// answers arrive in the frame after their request, so the virtual clock decides everything), with
// advertising consent set up as the test says and fakes for the link opener, the library's native
// extension and network reachability; a record of the library's events; and a bare screen run for
// the more-games screen on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/lumosnest/GameInfo.h"
#include "com/lumosnest/InterstitialAds.h"
#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/LumosnestClasses.h"
#include "com/lumosnest/McMoreGamesAppBtn.h"
#include "com/lumosnest/McMoreGamesAppSkin.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/lumosnest/MoreGamesAppView.h"
#include "com/privacy/AdvertConsent.h"
#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/AdId.h"
#include "consent/BootUp.h"
#include "devserver/DevServer.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/LinkOpener.h"
#include "runtime/device/Runtime.h"
#include "runtime/ext/AppExtension.h"
#include "runtime/ext/LumosnestPlugin.h"
#include "runtime/ext/Reachability.h"
#include "runtime/files/TextFile.h"
#include "runtime/net/Net.h"
#include "runtime/testing/Harness.h"
#include "shell/LeaveUi.h"
#include "shell/ShellBoot.h"
#include "shell/main.h"

namespace lumostest {

using com::lumosnest::GameInfo;
using com::lumosnest::LumosNest;
using com::lumosnest::MoreGamesApp;
using devserver::CrossPromo;
using Fields = devserver::Fields;

inline const std::string kKey = "0123456789abcdef0123456789abcdef";
inline const std::string kTracking = "track-7f3a-1111";

// Who the player is to advertising consent.
struct Consent {
    // false: nothing of the test's own; without the gate no advertising consent at all, with it the
    // gate's own (the built-in values, no identifier on the desktop)
    bool made = true;
    std::vector<std::pair<std::string, rt::Value>> globals;
    std::string publisherConsent;
    std::string legitimateInterests;
    std::optional<std::string> tracking = kTracking;

    static Consent adult() { return {}; }
    static Consent child() {
        Consent c;
        c.globals = {{"str_country", "US"}, {"int_coppa", 1}};
        c.tracking = std::nullopt;
        return c;
    }
    // An adult in the EU who agreed to no purpose: nothing may be stored or sent.
    static Consent euNone() {
        Consent c;
        c.globals = {{"str_country", "EU"}};
        c.publisherConsent = "0000000000";
        c.legitimateInterests = "0000000000";
        return c;
    }
    static Consent none() {
        Consent c;
        c.made = false;
        return c;
    }
};

// The device's consent strings for one run (called while the run boots, before the gate asks).
inline void applyConsent(const Consent& c, const std::shared_ptr<rt::ext::FakeAppExtension>& app) {
    if (!c.made) return;
    app->preferences["IABTCF_PublisherConsent"] = c.publisherConsent;
    app->preferences["IABTCF_PublisherLegitimateInterests"] = c.legitimateInterests;
    rt::ext::registry().install(rt::ext::AppExtension::NAME, app);
}

// Advertising consent made directly, for runs without the consent gate: the popup values, then
// advertising consent with the tracking identifier.
inline void consentWithoutGate(const Consent& c, const std::shared_ptr<rt::ext::FakeAppExtension>& app) {
    if (!c.made) return;
    applyConsent(c, app);
    auto host = std::make_shared<rt::Container>();
    privacy::PrivacyPolicy::INS()->DEBUG_POPUP_ALWAYS_ASK_AGE = 1;
    privacy::PrivacyPolicy::INS()->init(host, 1280, 768);
    for (const auto& [k, v] : c.globals) privacy::PrivacyPolicy::INS()->setGlobalValue(k, v);
    privacy::AdvertConsent::init()->setTrackingId(c.tracking);
}

// The maker's popup script that gives the popup values of `c` and ends the consent flow at once.
inline std::string consentScript(const Consent& c) {
    std::string commands;
    for (const auto& [k, v] : c.globals)
        commands += k + "=" + (k.rfind("str_", 0) == 0 ? "str_" + v.toText() : v.toText()) + "; ";
    return "btnMainConsent.scaleX:'0', onStart:' " + commands + "goto=game;'";
}

// The tracking identifier of `c`, given each time the consent gate has taken the advertising
// identifier (the desktop gives none), before the preloader's next tick starts the library.
inline void giveTracking(const Consent& c) {
    if (!c.made) return;
    auto* ac = privacy::AdvertConsent::current();
    if (!ac) ac = privacy::AdvertConsent::init().get();
    ac->setTrackingId(c.tracking);
}

// An adult in the EU whose legitimate interests are the ten purposes of `purposes` ("1010000000":
// purposes 1 and 3): purpose 1 lets the library store, 3 write and 4 read the installed games.
inline Consent euWith(const std::string& purposes) {
    Consent c;
    c.globals = {{"str_country", "EU"}};
    c.publisherConsent = "0000000000";
    c.legitimateInterests = purposes;
    return c;
}

// A link opener that notes how many requests had gone out when each link opened.
struct OrderedLinks : rt::FakeLinkOpener {
    std::vector<size_t> requestsBefore;
    void open(const std::string& url, const std::string& window) override {
        requestsBefore.push_back(rt::net::record().size());
        FakeLinkOpener::open(url, window);
    }
};

// The library's six events in the order dispatched.
struct EventLog {
    std::vector<std::string> events;
    void attach() {
        for (const auto& type : {LumosNest::MOREAPPS_CLICKED, LumosNest::MOREAPPS_DISMISSED, LumosNest::BANNER_CLICKED,
                                 LumosNest::INTERSTITIAL_CLICKED, LumosNest::INTERSTITIAL_DISPLAYED,
                                 LumosNest::INTERSTITIAL_DISMISSED})
            LumosNest::DISPACHER().on(type, [this, type](rt::Event&) { events.push_back(type); }, 50);
    }
};

// The route of a cross-promotion request ("getAuth/index"), "" for others.
inline std::string routeOf(const devserver::Request& r) { return r.path == "/index.php" ? r.queryValue("r") : ""; }

// A game entry as the server lists it.
inline nlohmann::json entry(int campaign, int game, const std::string& title, const std::string& iconUrl = "",
                            const std::string& stamp = "2024-01-01", int featured = 0) {
    return {{"campaign_id", campaign}, {"id_game", game},      {"title", title},   {"icon_url", iconUrl},
            {"icon_last_update", stamp}, {"market_url", "market://details?id=com.example.g" + std::to_string(game)},
            {"priority", 1},             {"featured", featured}};
}
inline nlohmann::json listOf(const std::vector<nlohmann::json>& games) {
    return {{"total", games.size()}, {"games", games}};
}

// A headless run against `server`: English, the test's game key, and every answer of the server
// (but those it holds) arriving in the frame after its request.
inline rt::testing::HarnessOptions runAgainst(devserver::DevServer& server) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.language = "en";
    o.settings.gameKey = kKey;
    o.settings.crossPromoServer = server.baseUrl();
    o.settings.makerServer = server.baseUrl();
    o.network = rt::testing::HarnessOptions::Network::Live;
    o.settled = [&server] { return rt::net::inFlight() <= static_cast<size_t>(server.heldCount()); };
    return o;
}

// The game, booted with the shell against an in-process dev server.
struct LumosGame : ::testing::Test {
    devserver::DevServer server;
    std::shared_ptr<OrderedLinks> links;
    std::shared_ptr<rt::ext::FakeLumosnestPlugin> plugin;
    std::shared_ptr<rt::ext::FakeReachability> net;
    std::shared_ptr<rt::ext::FakeAppExtension> app;
    std::unique_ptr<rt::testing::Harness> h;
    Consent consent;
    EventLog log;
    rt::Connection gateHook;

    // Boots the game (on `device`) with `c` as advertising consent (h->restart() starts it again on
    // the same data folder, with the same consent unless `consent` was changed).
    void start(Consent c = Consent::adult(), const std::string& device = "linux") {
        h.reset();
        consent = c;
        links = std::make_shared<OrderedLinks>();
        plugin = std::make_shared<rt::ext::FakeLumosnestPlugin>();
        net = std::make_shared<rt::ext::FakeReachability>();
        app = std::make_shared<rt::ext::FakeAppExtension>();
        auto o = runAgainst(server);
        o.settings.device = device;
        const std::string script = consentScript(c);
        server.route("/consent.php", [script](const devserver::Request& r) {
            devserver::Answer a;
            a.body = devserver::DevServer::isScriptRequest(r) ? script : "ok\n";
            return a;
        });
        o.boot = [this](rt::Stage& s) {
            rt::setLinkOpener(links);
            rt::ext::registry().install(rt::ext::LumosnestPlugin::NAME, plugin);
            rt::ext::registry().install(rt::ext::Reachability::NAME, net);
            applyConsent(consent, app);
            shelltest::bootShell(s, {"/art/localization", "/art/shell", "/art/lumosnest"});
            log = {};
            log.attach();
            gateHook.disconnect();
            gateHook = privacy::AdId::dispatcher().on(privacy::AdId::IDFA_RECEIVED,
                                                      [this](rt::Event&) { giveTracking(consent); }, -100);
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
    }
    void TearDown() override {
        h.reset();
        gateHook.disconnect();
        server.releaseHeld();
        shelltest::unlinkScenes();
        rt::setLinkOpener(nullptr);
    }

    std::shared_ptr<shell::main> m() { return std::dynamic_pointer_cast<shell::main>(h->find("main")); }
    // Ticks until the library has started and its first auth answer (if any) has been taken.
    void untilStarted() {
        ASSERT_TRUE(h->runUntil([] { return LumosNest::inited(); }, 3000));
        h->tick(2);
    }
    std::vector<devserver::Request> requests(const std::string& route) const {
        std::vector<devserver::Request> out;
        for (auto& r : server.requests())
            if (routeOf(r) == route || (route == "icons" && r.path.rfind("/images/uploads/", 0) == 0)) out.push_back(r);
        return out;
    }
    int count(const std::string& route) const { return static_cast<int>(requests(route).size()); }
    void switches(CrossPromo::Switches s) { server.crossPromo().setSwitches(std::move(s)); }
    static CrossPromo::Switches fault(CrossPromo::Fault f, std::set<std::string> routes = {}) {
        CrossPromo::Switches s;
        s.fault = f;
        s.routes = std::move(routes);
        return s;
    }
    std::shared_ptr<MoreGamesApp> more() { return LumosNest::moreGamesApp(); }
    // Opens the leave dialog with the Back key (it asks for a banner inside itself) and lets the
    // banner's 100 ms pass.
    std::shared_ptr<shell::LeaveUi> openLeaveDialog() {
        h->back();
        h->advance(120);
        return m()->leaveui;
    }
    bool screenOpen() { return more() && more()->view().visible(); }
    // Opens the more-games screen the way the shell's buttons do (a list it asks for has come two
    // frames later).
    void openScreen() {
        m()->btnLinkHandler();
        h->tick(2);
    }
    // The stage centre of row object `j` of the screen.
    std::optional<rt::Point> rowCentre(int j) {
        auto& rows = more()->view().rows();
        for (auto& r : rows)
            if (r->inx == j && r->visible()) {
                auto b = r->getBounds(nullptr);
                return rt::Point{500, b.y + b.height / 2};
            }
        return std::nullopt;
    }
};

// The more-games model and screen on a bare stage with their art, against the dev server.
struct ScreenRun : ::testing::Test {
    devserver::DevServer server;
    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<rt::ext::FakeAppExtension> app = std::make_shared<rt::ext::FakeAppExtension>();
    std::shared_ptr<MoreGamesApp> model;
    std::shared_ptr<rt::Container> host;
    std::vector<std::string> clicks;
    Consent consent;

    void start(Consent c = Consent::adult()) {
        model.reset();
        h.reset();
        consent = c;
        auto o = runAgainst(server);
        o.boot = [this](rt::Stage& stage) {
            rt::art::library().clear();
            auto res = rt::art::library().loadDirectory(rt::assetDirectory() + "/art/lumosnest");
            ASSERT_TRUE(res.ok()) << res.text();
            com::lumosnest::registerLumosnestClasses();
            consentWithoutGate(consent, app);
            host = std::make_shared<rt::Container>();
            stage.addChild(host);
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
    }
    void TearDown() override {
        model.reset();
        h.reset();
        server.releaseHeld();
        rt::art::clearLinks();
    }
    // The model, made as the facade makes it (it reads the cache now).
    MoreGamesApp& make() {
        model = std::make_shared<MoreGamesApp>(kKey, [this](const std::shared_ptr<GameInfo>& r) {
            clicks.push_back(r ? r->key() : "none");
        });
        return *model;
    }
    MoreGamesApp::View& view() { return model->view(); }
    // `n` games without icons ("1_1", "2_2", ...).
    static nlohmann::json games(int n) {
        std::vector<nlohmann::json> g;
        for (int i = 1; i <= n; ++i) g.push_back(entry(i, i, "Game " + std::to_string(i), ""));
        return listOf(g);
    }
    void open() {
        model->show(host);
        h->tick();
    }
    // The design y of the top of game i's row now.
    double rowTop(int i) { return -268 + view().listOffset() + 128 * i; }
    std::optional<rt::Point> rowCentre(int game) {
        for (auto& r : view().rows())
            if (r->inx == game && r->visible()) {
                auto b = r->getBounds(nullptr);
                return rt::Point{500, b.y + b.height / 2};
            }
        return std::nullopt;
    }
    // A text file of the cache, relative to the cache folder in app storage or the documents.
    void writeCache(const std::string& rel, const std::string& text, bool raw = false) {
        auto root = model ? model->place() : rt::files::Root::Documents;
        std::string path = MoreGamesApp::DIRECTORY + "/" + rel;
        ASSERT_TRUE(raw ? rt::files::writeAll(root, path, text) : rt::files::writeTextFile(root, path, text)) << rel;
    }
    std::optional<std::string> readCache(const std::string& rel) {
        return rt::files::readTextFile(model->place(), MoreGamesApp::DIRECTORY + "/" + rel);
    }
};

}  // namespace lumostest

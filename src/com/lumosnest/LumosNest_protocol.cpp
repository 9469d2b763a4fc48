/*
 * Builds the server addresses, sends the requests and applies the answers to the shared
 * LumosNestState. getAuthHnd opens a session: it starts a timer and calls getAuth, whose answer
 * fills the banner set, the more-games list, the interstitial set and the banner settings.
 * getMoreApps and getCampaign refresh single parts of that later. The click and impression methods
 * report user actions with ids taken from the last answers, so master_id and moreGamesAppList hold
 * useful values only once an answer has set them. Identifiers and the installed games pass through
 * Rights before they are sent.
 */
#include "com/lumosnest/LumosNest.h"

#include <algorithm>

#include "com/lumosnest/GameInfo.h"
#include "com/lumosnest/InterstitialAds.h"
#include "com/lumosnest/LumosNestState.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/lumosnest/StorageInstalledGames.h"
#include "com/lumosnest/extension/Lumosnest.h"
#include "com/lumosnest/utils/Data.h"
#include "com/lumosnest/utils/Json.h"
#include "com/lumosnest/utils/Path.h"
#include "com/lumosnest/utils/Rights.h"
#include "consent/BootUp.h"
#include "runtime/core/Log.h"
#include "runtime/device/LinkOpener.h"
#include "runtime/display/Clip.h"
#include "runtime/net/Net.h"

// The requests to the cross-promotion server and what is done with their answers. Every query
// value is percent-encoded (the texts "null", "true" and "false" stay as they are); a value that is
// withheld is sent as "null". Diagnostic lines hold the whole address, masked.
namespace com::lumosnest {

namespace j = utils::json;
using utils::Rights;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each pair, the first included, is led by "&", so the base and route must already have opened the
// query. With the pairs key=k and age=null the address ends in "&key=k&age=null".
std::string address(const std::string& route, const Pairs& pairs) {
    std::string url = utils::Path::url() + route;
    for (const auto& [name, value] : pairs) url += "&" + name + "=" + rt::net::encodeQueryValue(value);
    return url;
}

// The transport's own error text wins; the status number is used only when that text is empty.
std::string failureText(const rt::net::Response& r) {
    return r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error;
}

// GET of `route` with `pairs`; the whole address is kept as a diagnostic line after `trace`. A
// failed request (no answer, or a status outside 200-299) writes its failure as a prefixed line.
void request(const std::string& route, const Pairs& pairs, const std::string& trace,
         std::function<void(const std::string& body)> onAnswer = {}) {
    std::string url = address(route, pairs);
    LumosNest::debugLog(trace + url);
    rt::net::Request req;
    req.url = url;
    // The route is appended again after masking, so a failure line still tells which request it
    // belongs to.
    std::string logged = rt::net::redactUrl(url) + "?r=" + route;
    rt::net::send(
        std::move(req),
        [onAnswer = std::move(onAnswer), logged](const rt::net::Response& res) {
            // Handlers run only for a successful status and so never have to check it; a failure
            // ends here without touching the state.
            if (!res.ok()) {
                LumosNest::debugLog("[LumosNest] " + failureText(res) + " (" + logged + ")");
                return;
            }
            if (onAnswer) onAnswer(res.body);
        },
        lumosNestClock().lifeToken());
}

// "null" stands both for a store that getAuthHnd has not created yet and for a missing right to
// personalised ads. The right is asked at each call, so a changed consent counts from the next
// request on.
std::string installedGames() {
    auto store = lumosNestState().storageInstalledGames;
    if (!store || !Rights::selectPersonalisedAds()) return "null";
    return store->istalledGames();
}

std::string masterId() { return std::to_string(lumosNestState().master_id); }

// "campaign_game" pairs of the games of a list, as received, joined by ",".
std::string pairsOf(const nlohmann::json& games) {
    // Games 34 and 35 of campaign 12 give "12_34,12_35"; anything but an array gives "". The ids
    // are not turned into numbers, unlike in impressionBannerV1.
    std::string out;
    if (!games.is_array()) return out;
    for (const auto& g : games) {
        std::string pair = j::asReceived(j::member(g, "campaign_id")) + "_" + j::asReceived(j::member(g, "id_game"));
        out += (out.empty() ? "" : ",") + pair;
    }
    return out;
}

// Turns the logic_error of a missing BootUp into nullptr, so callers must test the result. The
// pointer is borrowed and is fetched anew for each use instead of being kept.
consent::BootUp* gate() {
    try {
        return consent::BootUp::instance().get();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

std::string text(const std::optional<std::string>& t) { return t ? *t : std::string("null"); }

}  // namespace

// ---- auth ----

void LumosNest::getAuthHnd() {
    // getAuthLoaded is 0 when a new request may go out, -1 while one is under way and 1 once an
    // answer has come. Calls in the last two states do nothing.
    auto& s = lumosNestState();
    if (s.getAuthLoaded != 0) return;
    // Created before getAuth runs, because installedGames() sends "null" without a store.
    if (!s.storageInstalledGames) s.storageInstalledGames = std::make_shared<StorageInstalledGames>(s.key);
    s.getAuthLoaded = -1;
    rt::Node::cancel(s.getAuthLoadTimer);
    s.getAuthLoadTimer = lumosNestClock().after(6000, [] { onAuthTimer(); });
    getAuth();
}

void LumosNest::getAuth() {
    auto& s = lumosNestState();
    // Settles the device id before the request. With storage allowed and no "UDID" entry this is
    // an install and the current tracking id is saved; otherwise the saved one is loaded and
    // compared below. Without storage nothing is read or written, stored stays empty and install
    // stays false.
    std::optional<std::string> tracking = Rights::trackingId();
    bool install = false;
    std::optional<std::string> stored;
    const bool storage = Rights::storage();
    if (storage) {
        if (!utils::Data::has("UDID")) {
            install = true;
            stored = tracking;
            utils::Data::save("UDID", tracking);
            log("Registered Device");
        } else {
            stored = utils::Data::load("UDID");
        }
    }
    std::string advertiser = gate() ? gate()->advertiserId().value_or("") : std::string();
    // Registered as a secret before the next line prints it; in the other order the log would see
    // the plain value first. The vendor id below follows the same order.
    rt::log::addSecret(advertiser);
    debugLog("Advertiser Id : " + advertiser);
    // The extension may throw when it has no id; that costs only a diagnostic line and the request
    // still goes out.
    try {
        std::string vendor = extension::Lumosnest::service()->uniqueId();
        rt::log::addSecret(vendor);
        debugLog("Device Id : " + vendor);
    } catch (const std::exception& e) {
        debugLog(std::string("Device Id : ") + e.what());
    }
    debugLog("UDID : " + text(stored));
    debugLog(std::string("IBA : ") + (gate() && gate()->isIBA() ? "true" : "false"));
    // A saved "A" with a current tracking id "B" is overwritten, and udid becomes "B". On an
    // install both are already equal, so nothing is saved twice.
    if (tracking != stored && storage) {
        utils::Data::save("UDID", tracking);
        stored = tracking;
    }
    s.udid = stored;
    debugLog("UDID AFTER : " + text(stored));
    // Set before the pairs are built, so "instantiate" goes out as "true".
    s.start = true;
    // The device identifier follows the consent rule of every request, whatever is stored.
    request("getAuth/index",
        {{"key", s.key},
         {"install", install ? "true" : "false"},
         {"udid", Rights::deviceId()},
         {"instantiate", s.start ? "true" : "false"},
         {"installed_games", installedGames()},
         {"age", s.age}},
        "[Request : getAuth()]:", [](const std::string& body) { getAuthAnswer(body); });
}

void LumosNest::getAuthAnswer(const std::string& body) {
    auto& s = lumosNestState();
    // Only the first answer counts until the state leaves 1; one from an overlapping request is
    // dropped.
    if (s.getAuthLoaded == 1) return;
    // An answer after the gate reopened closes it for another 6 s only, not for the rest of the run.
    if (s.getAuthLoaded == 0) {
        // In state -1 the timer begun by getAuthHnd is still pending and is left to run. In state
        // 0 there is none to count on, so a new one is started, or the state would stay at 1.
        rt::Node::cancel(s.getAuthLoadTimer);
        s.getAuthLoadTimer = lumosNestClock().after(6000, [] { onAuthTimer(); });
    }
    // Set before the body is parsed, so an unreadable or refused answer also blocks new requests
    // for now.
    s.getAuthLoaded = 1;
    std::string error;
    auto answer = j::parse(body, &error);
    if (!answer) {
        log("getAuth: not JSON (" + error + ")");
        return;
    }
    // The whole answer is kept, and master_id with it, before "success" is checked; a refused key
    // therefore still replaces both.
    s.banner_id = *answer;
    s.master_id = j::toInt(j::member(*answer, "master_id"));
    if (!j::truthy(j::member(*answer, "success"))) {
        log("Cant't load the LumosNest API. Put a correct game key.");
        return;
    }
    makeBackgrounds(*answer);
    const auto& banners = j::member(*answer, "banners");
    if (j::has(banners, "games")) setNextBannerSet(banners);
    s.moreGameListloaded = 1;
    const auto& moreapps = j::member(*answer, "moreapps");
    // An answer without a list leaves the list, the flag and the screen as they are.
    if (moreapps.is_object()) {
        if (s.moreGamesApp) s.moreGamesApp->newGamesListFromServer(moreapps);
    }
    // An answer without an interstitial set leaves the one held as it is.
    const auto& interstitials = j::member(*answer, "interstitials");
    if (s.interstitialAds && !interstitials.is_null()) s.interstitialAds->newGamesListFromServer(interstitials, true);
    if (moreapps.is_object()) {
        // A total of 0 or less switches the screen off and closes it, leaving moreGamesAppList as
        // it was. Otherwise the pairs are stored as the text that moreAppSendImpressions sends.
        if (j::toInt(j::member(moreapps, "total")) <= 0) {
            s.moreGamesEnable = false;
            if (s.moreGamesApp) s.moreGamesApp->hide();
        } else {
            s.moreGamesEnable = true;
            s.moreGamesAppList = pairsOf(j::member(moreapps, "games"));
        }
    }
    // 0 counts as not given, so the current version and alignment stay.
    if (int v = j::toInt(j::member(*answer, "banner_version")); v != 0) s.bannerVersion = v;
    if (int a = j::toInt(j::member(*answer, "banner_align")); a != 0) s.bannerAlign = a;
}

// ---- the more-games list and the banner sets ----

void LumosNest::getMoreApps() {
    auto& s = lumosNestState();
    request("campaign/viewMoreapps", {{"key", s.key}, {"installed_games", installedGames()}, {"age", s.age}},
        "[getMoreApps]:", [](const std::string& body) { getMoreAppsAnswer(body); });
}

void LumosNest::getMoreAppsAnswer(const std::string& body) {
    auto& s = lumosNestState();
    // Marked as loaded even when the body turns out to be unusable; in that case the old list
    // stays.
    s.moreGameListloaded = 1;
    auto answer = j::parse(body);
    if (!answer || !j::has(*answer, "games")) {
        log("LumosNest.getMoreApps: " + j::clip(body));
        return;
    }
    s.moreGamesAppList = pairsOf(j::member(*answer, "games"));
    // Here the answer itself is the list, while getAuth's answer carries it under "moreapps".
    if (s.moreGamesApp) s.moreGamesApp->newGamesListFromServer(*answer);
}

void LumosNest::getCampaign() {
    auto& s = lumosNestState();
    // Nothing is requested before the library is initialised. An answer without "games" is logged,
    // clipped, and the current banner set stays.
    if (!s.inited) return;
    request("campaign/view", {{"key", s.key}, {"installed_games", installedGames()}, {"age", s.age}},
        "[Request : getCampaign()()]:", [](const std::string& body) {
            auto answer = j::parse(body);
            if (!answer || !j::has(*answer, "games")) {
                log("LumosNest.getCampaign: " + j::clip(body));
                return;
            }
            setNextBannerSet(*answer);
        });
}

// ---- reports ----

void LumosNest::moreAppSendClick(const std::shared_ptr<GameInfo>& record) {
    // The event is sent even without a record. With one, the store page opens first and the click
    // is reported whether or not there was a link.
    DISPACHER().dispatch(MOREAPPS_CLICKED);
    if (!record) return;
    if (record->market_url) rt::openLink(*record->market_url);
    request("sendData/moreappsClick",
        {{"id_campaign", std::to_string(record->campaign_id)},
         {"game_id", std::to_string(record->id_game)},
         {"master_id", masterId()},
         {"device_id", Rights::deviceId()}},
        "[Request : moreAppSendClick()()]:");
}

void LumosNest::moreAppSendImpressions() {
    auto& s = lumosNestState();
    // Reports the list as it was last answered, not the rows that were actually scrolled into
    // view.
    request("sendData/moreappsImpression",
        {{"id_campaigns", s.moreGamesAppList}, {"master_id", masterId()}, {"device_id", Rights::deviceId()}},
        "[Request : moreAppSendImpressions()()]:");
}

void LumosNest::interstitialClick(const nlohmann::json& game) {
    DISPACHER().dispatch(INTERSTITIAL_CLICKED);
    if (game.is_null()) return;
    // A game without a usable market_url opens nothing, but its click is still reported.
    if (auto link = j::toText(j::member(game, "market_url"))) rt::openLink(*link, "_blank");
    request("sendData/interstitialClick",
        {{"id_campaign", j::asReceived(j::member(game, "campaign_id"))},
         {"master_id", masterId()},
         {"interstitial_creative_id", j::asReceived(j::member(game, "interstitial_creative_id"))},
         {"game_id", j::asReceived(j::member(game, "game_id"))},
         {"key", lumosNestState().key},
         {"device_id", Rights::deviceId()}},
        "[Request : interstitialClick()()]:");
}

void LumosNest::interstitialSendImpressions() {
    auto& s = lumosNestState();
    if (!s.interstitialAds) return;
    const auto& games = j::member(s.interstitialAds->DATA, "games");
    // Only the first game of the held set is reported; without a set or a game no request is made.
    if (!games.is_array() || games.empty()) return;
    const auto& game = games[0];
    request("sendData/interstitialImpression",
        {{"id_campaign", j::asReceived(j::member(game, "campaign_id"))},
         {"master_id", masterId()},
         {"interstitial_creative_id", j::asReceived(j::member(game, "interstitial_creative_id"))},
         {"game_id", j::asReceived(j::member(game, "game_id"))},
         {"key", s.key},
         {"device_id", Rights::deviceId()},
         {"age", s.age},
         {"installed_games", installedGames()}},
        "[Request : interstitialSendImpressions()()]:", [](const std::string& body) {
            auto answer = j::parse(body);
            // Each reported impression can bring the next set. Any result other than "ok" leaves
            // the current one in place.
            if (!answer || j::member(*answer, "result") != "ok") return;
            // Looked up again, since the interstitial object may have gone or changed while the
            // request was under way.
            if (auto inter = lumosNestState().interstitialAds)
                inter->newGamesListFromServer(j::member(*answer, "interstitials"), false);
        });
}

void LumosNest::impressionBannerV1(const nlohmann::json& set) {
    std::string ids;
    const auto& games = j::member(set, "games");
    int total = j::toInt(j::member(set, "total"));
    if (games.is_array()) {
        // Bounded by both total and the real length: a total of 3 with two games lists two, a
        // total of 1 lists the first. The game id is read from "game_id" here, whereas pairsOf
        // reads "id_game".
        for (int i = 0; i < total && i < static_cast<int>(games.size()); ++i) {
            std::string pair = std::to_string(j::toInt(j::member(games[i], "campaign_id"))) + "_" +
                               std::to_string(j::toInt(j::member(games[i], "game_id")));
            ids += (ids.empty() ? "" : ",") + pair;
        }
    }
    request("sendData/impression", {{"id_campaigns", ids}, {"master_id", masterId()}, {"device_id", Rights::deviceId()}},
        "[Request : impressionBannerV1()()]:", [](const std::string& body) { log("Impression: " + j::clip(body)); });
}

// Reports one game in separate fields, with "id_campaign" in place of the joined "id_campaigns" of
// impressionBannerV1.
void LumosNest::impressionBannerV2(int campaignId, int gameId) {
    request("sendData/impression",
        {{"id_campaign", std::to_string(campaignId)},
         {"master_id", masterId()},
         {"device_id", Rights::deviceId()},
         {"game_id", std::to_string(gameId)}},
        "[Request : impressionBannerV2()()]:");
}

void LumosNest::sendBannerClick(const std::string& gameId, int campaignId, int masterIdValue) {
    // Built by hand because request() only makes GET addresses; here the values travel in the form
    // body.
    rt::net::Request req;
    req.method = rt::net::Method::POST;
    req.url = utils::Path::url() + "sendData/click";
    req.form = {{"id_game", gameId},
                {"device_id", Rights::deviceId()},
                {"creative_id", std::to_string(campaignId)},
                {"master_id", std::to_string(masterIdValue)}};
    // Traced before the send, since req is moved from there and would no longer hold its address
    // and form.
    rt::log::trace("[Lumosnest] [click_fnc() : ]" + req.url + " " + rt::net::buildFormBody(req.form));
    rt::net::send(
        std::move(req),
        [](const rt::net::Response& res) {
            if (!res.ok()) rt::log::trace("[Lumosnest] [click_fnc() : ] " + failureText(res));
        },
        lumosNestClock().lifeToken());
}

void LumosNest::packageRemoved(const std::optional<std::string>& packageName) {
    request("sendData/packageRemove", {{"package_id", text(packageName)}}, "", [](const std::string& body) {
        auto answer = j::parse(body);
        auto store = lumosNestState().storageInstalledGames;
        // The two arms yield a temporary whose life the const reference extends to the end of the
        // handler. An unreadable body gives a null value, which the array check below turns away.
        const auto& keys = answer ? j::member(*answer, "keys") : nlohmann::json();
        if (!store || !keys.is_array()) return;
        // Keys are removed from last to first; entries that have no text form are passed over.
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            if (auto k = j::toText(*it)) store->installedGamesRemoveThis(*k);
    });
}

}  // namespace com::lumosnest

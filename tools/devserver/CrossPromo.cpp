/*
 * Answers the game's cross-promotion requests from a JSON file and a folder of pictures, and
 * spoils those answers when a test asks for it. install() gives the dev server its handlers; from
 * then on each request runs on a server thread, which asks for the fault of its route group and
 * builds the answer. Some faults replace the answer at once, while the others let it be built and
 * then strip, delay or hold it. The test and the server threads share the switches, so these are
 * read and replaced under the mutex.
 */
#include "devserver/CrossPromo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/DevServer.h"

namespace devserver {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

fs::path contentDir() { return fs::path(WASHDAY_DEVSERVER_CONTENT); }

// A file that cannot be opened gives an empty string, not an error. content() relies on this: the
// empty text fails to parse and it falls back to its empty list.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

Answer jsonAnswer(const json& doc) {
    Answer a;
    a.body = doc.dump();
    // With its charset the type is one the server sends as it is: compressing a long list would
    // take it seconds.
    a.contentType = "application/json; charset=utf-8";
    return a;
}

Answer textAnswer(int status, const std::string& body) {
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}

// The group of a route after "index.php?r=".
std::string groupOf(const std::string& route) {
    if (route == "getAuth/index") return "auth";
    if (route == "campaign/viewMoreapps") return "list";
    if (route == "campaign/view") return "campaign";
    // rfind from position 0 tests the prefix alone, so a report that index() has no case for still
    // counts: "sendData/foo" gets the general {"result": "ok"}.
    if (route.rfind("sendData/", 0) == 0) return "reports";
    // An empty group marks an unknown route, which index() answers with 404 before it looks at any
    // fault. Pictures have their own path, so "icons" never comes from here.
    return {};
}

}  // namespace

const std::set<std::string>& CrossPromo::groups() {
    static const std::set<std::string> g = {"auth", "list", "campaign", "reports", "icons"};
    return g;
}

CrossPromo::CrossPromo(DevServer& server) : server_(server) {}

// A file that is missing, is not JSON or has no "games" array gives a document with an empty list,
// so callers can index "games" unchecked. The other members carry no such promise and are read
// with defaults.
json CrossPromo::content() {
    auto text = readFile(contentDir() / "cross-promo.json");
    try {
        auto doc = json::parse(text);
        if (doc.is_object() && doc.contains("games") && doc["games"].is_array()) return doc;
    } catch (const json::exception&) {
    }
    return json{{"games", json::array()}};
}

// Runs before the dev server has bound its port, so nothing here may build an address; listed()
// and interstitials() call baseUrl() while answering, when the port is known.
void CrossPromo::install() {
    server_.route("/index.php", [this](const Request& req) { return index(req); });
    std::error_code ec;
    // The folder is listed once: a picture edited later is served fresh, since icon() reads it per
    // request, but one added later has no route. With the error code, a missing folder gives an
    // empty loop in place of an exception.
    for (const auto& e : fs::directory_iterator(contentDir() / "icons", ec)) {
        if (!e.is_regular_file()) continue;
        std::string file = e.path().filename().string();
        server_.route("/images/uploads/" + file, [this, file](const Request&) { return icon(file); });
    }
}

void CrossPromo::setSwitches(Switches s) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_ = std::move(s);
}

// Returns a copy, so the caller needs no lock to use it. The mutex is not recursive: code that
// holds it must read switches_ directly, as faultFor() does.
CrossPromo::Switches CrossPromo::switches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return switches_;
}

// `out` stays untouched when the name is unknown. Fault::Hold has no entry, so "hold" gives false
// and that fault is set in code through setSwitches().
bool CrossPromo::parseFault(const std::string& text, Fault& out) {
    static const std::map<std::string, Fault> names = {
        {"none", Fault::None},   {"slow", Fault::Slow},       {"404", Fault::NotFound},
        {"500", Fault::ServerError}, {"refuse", Fault::Refuse}, {"notjson", Fault::NotJson},
        {"missing", Fault::Missing}};
    auto it = names.find(text);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

CrossPromo::Fault CrossPromo::faultFor(const std::string& group) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (switches_.fault == Fault::None) return Fault::None;
    // An empty set stands for all groups, so membership counts only when names were given: with
    // {"auth"} the fault hits the auth request and the lists answer normally.
    if (!switches_.routes.empty() && !switches_.routes.count(group)) return Fault::None;
    return switches_.fault;
}

// The content's games as the more-games list ("moreapps") and the banner set.
json CrossPromo::listed(bool banner) const {
    auto games = content()["games"];
    int limit = switches().games;
    // A negative limit keeps the content's list as it is, and 0 empties it.
    if (limit >= 0 && static_cast<size_t>(limit) < games.size()) games.erase(games.begin() + limit, games.end());
    // A longer list than the content repeats its games under new campaigns.
    const size_t base = games.size();
    // With 3 games and a limit of 7, i runs from 3 to 6: i = 3 copies game 0 with 1000 added to
    // its campaign_id, and i = 6 copies game 0 again with 2000 added. The base > 0 test keeps an
    // empty list from dividing by zero.
    for (size_t i = base; limit >= 0 && base > 0 && i < static_cast<size_t>(limit); ++i) {
        json copy = games[i % base];
        copy["campaign_id"] = copy.value("campaign_id", 0) + static_cast<int>(1000 * (i / base));
        games.push_back(copy);
    }
    json out = json::array();
    for (const auto& g : games) {
        if (!g.is_object()) continue;
        std::string icon = g.value("icon", std::string());
        if (banner) {
            out.push_back({{"game_id", g.value("id_game", 0)},
                           {"campaign_id", g.value("campaign_id", 0)},
                           {"icon", icon},
                           {"market_url", g.value("market_url", std::string())},
                           {"name", g.value("title", std::string())}});
        } else {
            // The other members of the game pass through unchanged; just the bare file name gives
            // way to a whole address. The banner form keeps the bare name and a fixed set of
            // members.
            json entry = g;
            entry.erase("icon");
            entry["icon_url"] = server_.baseUrl() + "images/uploads/" + icon;
            out.push_back(entry);
        }
    }
    // Only the banner's total is capped, not its array: five games give a total of 3 with five
    // entries there, and a total of 5 in the more-games list.
    size_t total = banner ? std::min<size_t>(3, out.size()) : out.size();
    return json{{"total", total}, {"games", out}};
}

// The content's interstitial set, each creative's file given as its whole address.
json CrossPromo::interstitials() const {
    // content() parses the file anew, so the addresses go into a private copy and the prefix is
    // never added twice.
    json set = content().value("interstitials", json::object());
    if (!set.is_object() || !set.contains("games") || !set["games"].is_array()) return json::object();
    for (auto& g : set["games"]) {
        if (!g.is_object() || !g.contains("creative_set") || !g["creative_set"].is_array()) continue;
        for (auto& c : g["creative_set"])
            if (c.is_object() && c.contains("creative_url") && c["creative_url"].is_string())
                c["creative_url"] = server_.baseUrl() + "images/uploads/" + c["creative_url"].get<std::string>();
    }
    return set;
}

Answer CrossPromo::index(const Request& req) {
    const std::string route = req.queryValue("r");
    const std::string group = groupOf(route);
    if (group.empty()) return textAnswer(404, "unknown route \"" + route + "\"\n");
    const Fault fault = faultFor(group);
    // These faults need no content and answer at once. Slow, Missing and Hold reach the default,
    // because they act on the answer built below.
    switch (fault) {
        case Fault::NotFound: return textAnswer(404, "not found\n");
        case Fault::ServerError: return textAnswer(500, "server error\n");
        case Fault::NotJson: {
            Answer a = textAnswer(200, "<html><body>Service unavailable</body></html>");
            a.contentType = "text/html; charset=utf-8";
            return a;
        }
        case Fault::Refuse: {
            Answer a;
            a.refuse = true;
            return a;
        }
        default: break;
    }
    const bool missing = fault == Fault::Missing;
    Answer a;
    const json doc = content();
    if (group == "auth") {
        // A failed auth outranks Missing, but Slow and Hold still apply to it at the end.
        if (switches().authFails) {
            a = jsonAnswer({{"success", false}, {"master_id", 0}, {"message", "unknown game key"}});
        } else if (missing) {
            a = jsonAnswer({{"success", true}});
        } else {
            a = jsonAnswer({{"success", true},
                            {"master_id", doc.value("master_id", 1)},
                            {"banners", listed(true)},
                            {"moreapps", listed(false)},
                            {"interstitials", interstitials()},
                            {"banner_version", doc.value("banner_version", 2)},
                            {"banner_align", doc.value("banner_align", 0)},
                            {"image_h", doc.value("image_h", std::string())},
                            {"image_v", doc.value("image_v", std::string())}});
        }
    } else if (group == "list") {
        // Missing keeps the count and drops the array, so the client meets a total with no games
        // behind it.
        a = missing ? jsonAnswer({{"total", listed(false)["total"]}}) : jsonAnswer(listed(false));
    } else if (group == "campaign") {
        a = missing ? jsonAnswer({{"total", 3}}) : jsonAnswer(listed(true));
    } else if (missing) {
        a = textAnswer(200, "");
    } else if (route == "sendData/impression" || route == "sendData/click") {
        a = textAnswer(200, "ok");
    } else if (route == "sendData/packageRemove") {
        a = jsonAnswer({{"keys", json::array()}});
    } else if (route == "sendData/interstitialImpression") {
        a = jsonAnswer({{"result", "ok"}, {"interstitials", interstitials()}});
    } else {
        a = jsonAnswer({{"result", "ok"}});
    }
    // Delay and hold are just marked here; the dev server's handler does the waiting after this
    // returns, and a delay switched on for the path there replaces this one.
    if (fault == Fault::Slow) a.delayMs = switches().slowMs;
    if (fault == Fault::Hold) a.hold = true;
    return a;
}

// Treats faults as index() does, except that Missing means an empty body here, a picture having no
// members to leave out.
Answer CrossPromo::icon(const std::string& file) {
    const Fault fault = faultFor("icons");
    switch (fault) {
        case Fault::NotFound: return textAnswer(404, "not found\n");
        case Fault::ServerError: return textAnswer(500, "server error\n");
        case Fault::NotJson: return textAnswer(200, "this is not a picture");
        case Fault::Missing: return textAnswer(200, "");
        case Fault::Refuse: {
            Answer a;
            a.refuse = true;
            return a;
        }
        default: break;
    }
    Answer a;
    a.body = readFile(contentDir() / "icons" / file);
    a.contentType = "image/png";
    if (fault == Fault::Slow) a.delayMs = switches().slowMs;
    if (fault == Fault::Hold) a.hold = true;
    return a;
}

}  // namespace devserver

#pragma once
// The cross-promotion server's routes on the dev server: "/index.php?r=<route>&..." for the auth
// request, the more-games list, the banner set and every report, and "/images/uploads/<file>" for
// the pictures (game icons, the three-icon banner's backgrounds, the house interstitial's
// creatives). The default content (content/cross-promo.json, read at each request, and the pictures
// in content/icons, drawn by scripts/make-devserver-content) lists a few made-up games and the
// interstitial set (also the answer to its impression report).
//
// Switches make the answers go wrong on purpose, for the routes named (all by default): a delay,
// an HTTP error, a refused connection, a body that is not JSON (or not a picture), answers with
// their members missing, or a hold until the test lets them go. The auth request can also be
// refused with the server's failure form.
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class DevServer;
struct Answer;
struct Request;

class CrossPromo {
public:
    enum class Fault { None, Slow, NotFound, ServerError, Refuse, NotJson, Missing, Hold };
    // Route groups the switches name: "auth", "list", "campaign", "reports", "icons".
    static const std::set<std::string>& groups();

    struct Switches {
        Fault fault = Fault::None;
        std::set<std::string> routes;  // empty: every group
        int slowMs = 6500;             // the delay of Fault::Slow (real time)
        bool authFails = false;        // the auth request gets {"success": false, ...}
        int games = -1;                // how many games to list (-1: the content's; more repeat them)
    };

    explicit CrossPromo(DevServer& server);
    // Puts the routes in place (the dev server's constructor does).
    void install();

    void setSwitches(Switches s);
    Switches switches() const;

    // Parses "none", "slow", "404", "500", "refuse", "notjson", "missing" (false when unknown).
    static bool parseFault(const std::string& text, Fault& out);
    // The default content: {"games": [...]} with icon file names.
    static nlohmann::json content();

private:
    Answer index(const Request& req);
    Answer icon(const std::string& file);
    // The fault for a group, or none.
    Fault faultFor(const std::string& group) const;
    nlohmann::json listed(bool withMembers) const;
    nlohmann::json interstitials() const;

    DevServer& server_;
    mutable std::mutex mutex_;
    Switches switches_;
};

}  // namespace devserver

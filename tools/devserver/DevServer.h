#pragma once
// A loopback HTTP server for tests and for playing the game by hand: listens on 127.0.0.1 on a
// free port, answers on its own threads. Routes match the exact path (the query is ignored);
// anything else is served from the static root, when one is set, or answered 404.
//
// Default content, the maker's server as the game uses it (files under tools/devserver/content,
// read at each request); a route set for a path replaces its default:
//   /consent.php          the sample popup script for a script request (its query names
//                         application_id and os only), "ok" for a consent report (any other query)
//   /privacy.mobile.html  the sample privacy page, privacy.html
//   /cookie.privacy.php   the EU bar's answer, cookie.json
// Switches change how a path answers whatever serves it: another status, a delay, a hold, a
// refused connection, garbage, an empty body.
//   the cross-promotion server's routes answer with a few made-up games (CrossPromo.h)
// Tooling, not game code: its state is shared with the server threads under a mutex.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

#include "devserver/CrossPromo.h"

namespace devserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One request as the server saw it.
struct Request {
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // raw query string, without '?'
    Fields queryFields;  // decoded
    Fields form;         // decoded fields of an application/x-www-form-urlencoded body
    std::string body;    // raw body
    Fields headers;      // lower-case names, sorted by name

    // The first value of a header, form field or query field ("" when absent).
    std::string header(const std::string& lowerName) const;
    std::string formValue(const std::string& name) const;
    std::string queryValue(const std::string& name) const;
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    int delayMs = 0;      // wait this long (real time) before answering
    bool hold = false;    // never answer until releaseHeld() or stop()
    bool refuse = false;  // close the connection without any answer
    Fields headers;       // extra answer headers
};

// How one path answers, over what its route or the static root gives.
struct Switches {
    std::optional<int> status{};  // this status in place of the route's
    int delayMs = 0;            // wait this long (real time) first
    bool hold = false;          // never answer until releaseHeld() or stop()
    bool refuse = false;        // close the connection without any answer
    bool garbage = false;       // a body of bytes that are no script, page or JSON
    bool empty = false;         // an empty body
};

class DevServer {
public:
    using Handler = std::function<Answer(const Request&)>;

    // Starts listening at once on `port` (0: a free one); throws std::runtime_error when the port
    // cannot be bound. Ignores SIGPIPE for the process, so that a client that hangs up cannot
    // kill it while an answer is written.
    explicit DevServer(int port = 0);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // The sample popup script that "/consent.php" answers by default ("" when it cannot be read).
    static std::string consentScript();
    // A file of the default content ("" when it cannot be read).
    static std::string content(const std::string& name);
    // The body the garbage switch answers with.
    static const std::string& garbageBody();
    // Whether a consent.php request asks for the script (its query names application_id and os
    // only) rather than reporting consent values.
    static bool isScriptRequest(const Request& req);

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;
    // baseUrl() without its last '/' followed by `path` ("/a/b?x=1").
    std::string url(const std::string& path) const;

    // A fixed answer, or one made per request (called on a server thread). A later route for the
    // same path replaces the earlier one.
    void route(const std::string& path, Answer answer);
    void route(const std::string& path, Handler handler);
    void removeRoute(const std::string& path);

    // The switches of a path (replacing earlier ones); clearSwitches() drops them all.
    void setSwitches(const std::string& path, Switches switches);
    void clearSwitches();
    // Called on a server thread with every request as it arrives (the program prints them).
    void onRequest(std::function<void(const Request&)> listener);
    // "GET /consent.php?&application_id=com.washday.game&os=LNX": a request as one line.
    static std::string describe(const Request& req);

    // Serves files below `dir` for paths that no route takes. Paths that would leave the root
    // (.., symbolic links out of it) get 403.
    void serveDirectory(const std::filesystem::path& dir);
    // The file a request path maps to under the static root, or nothing when it escapes the root,
    // is not a regular file, or no root is set.
    std::optional<std::filesystem::path> resolveStatic(const std::string& decodedPath) const;

    // Lets every held answer go (they answer as their route says, without the hold).
    void releaseHeld();
    // Requests waiting in a hold that has not been let go.
    int heldCount() const;

    // Every request so far, oldest first.
    std::vector<Request> requests() const;
    size_t requestCount() const;
    void clearRequests();

    // The cross-promotion routes and their switches.
    CrossPromo& crossPromo() { return crossPromo_; }

    // Stops listening and joins the server threads; held answers are let go first. Safe twice.
    void stop();

private:
    struct Route {
        Handler handler;
    };
    enum class Lookup { Found, Missing, Escapes };
    Lookup lookupStatic(const std::string& decodedPath, std::filesystem::path& out) const;
    Answer answerFor(const Request& req);
    void waitHeld();
    void sleepFor(int ms);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::string, Route> routes_;
    std::map<std::string, Switches> switches_;
    std::function<void(const Request&)> listener_;
    std::filesystem::path root_;
    std::vector<Request> log_;
    uint64_t releaseGeneration_ = 0;
    int held_ = 0;
    bool stopping_ = false;
    CrossPromo crossPromo_{*this};
};

}  // namespace devserver

#pragma once
// A loopback HTTP server for tests and for playing the game by hand: listens on 127.0.0.1 on a
// free port, answers on its own threads. Routes match the exact path (the query is ignored);
// anything else is served from the static root, when one is set, or answered 404.
//
// Default content: "/consent.php" answers with the sample popup script,
// tools/devserver/content/consent-popups.txt (read at each request), and the cross-promotion
// server's routes answer with a few made-up games (CrossPromo.h); a route set for a path replaces
// the default one.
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

    // Called with every request as it arrives (on a server thread), before it is answered.
    void onRequest(std::function<void(const Request&)> log);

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
    std::filesystem::path root_;
    std::vector<Request> log_;
    uint64_t releaseGeneration_ = 0;
    int held_ = 0;
    bool stopping_ = false;
    std::function<void(const Request&)> requestLog_;
    CrossPromo crossPromo_{*this};
};

}  // namespace devserver

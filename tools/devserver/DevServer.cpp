/*
 * Runs an HTTP server on threads of its own process and decides for each request what to answer
 * and how to spoil it. One handler, built in the constructor, records the request, copies the
 * path's switches, tells the listener, gets an answer from a route or the static root, then lays
 * the switches over it and holds, delays, refuses or sends it. Callers and server threads share
 * routes, switches, log and hold state under one mutex, which is let go before callbacks run or
 * files are read. stop() has to wake the waiting threads before it joins.
 */
#include "devserver/DevServer.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>

namespace devserver {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 would be
    // where char is signed; hence the unsigned parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "a=1&b=x+y" -> {("a","1"), ("b","x y")}, decoded, in order.
Fields parseFields(const std::string& text) {
    // Pairs are split before they are decoded, so an encoded & stays inside its value: "a=1%262"
    // gives ("a", "1&2"). Only the first = divides, so "a=b=c" gives ("a", "b=c"), and a name
    // without one gets an empty value.
    Fields out;
    size_t start = 0;
    // After the last pair amp is the text's size and start lands one past it, which ends the loop.
    // An empty text runs once with an empty part and adds nothing.
    while (start <= text.size()) {
        size_t amp = text.find('&', start);
        if (amp == std::string::npos) amp = text.size();
        std::string part = text.substr(start, amp - start);
        if (!part.empty()) {
            size_t eq = part.find('=');
            std::string name = part.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
            out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        start = amp + 1;
    }
    return out;
}

// A repeated name gives its first value; an absent name cannot be told from an empty value.
std::string firstOf(const Fields& fields, const std::string& name) {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return {};
}

std::string contentTypeFor(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".json", "application/json"},
        {".css", "text/css"},                  {".js", "text/javascript"},
        {".png", "image/png"},                 {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},               {".svg", "image/svg+xml"},
        {".xml", "application/xml"}};
    auto it = types.find(lower(file.extension().string()));
    return it == types.end() ? "application/octet-stream" : it->second;
}

// Whether `inner` is `root` or lies below it (both canonical).
bool within(const fs::path& root, const fs::path& inner) {
    auto r = root.begin(), i = inner.begin();
    // Compares whole path components, not characters, so "/srv/www2" does not count as below
    // "/srv/www".
    for (; r != root.end(); ++r, ++i) {
        if (i == inner.end() || *r != *i) return false;
    }
    return true;
}

// Swaps the server side of the connection from `local` port to peer `remote` for /dev/null: the
// socket closes without a word, and the server's own write and close then go to /dev/null.
void hangUp(int localPort, int remotePort) {
    // The handler knows its connection by the two ports only, so the socket is looked up among the
    // process's open descriptors.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    int target = -1;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Passes over "." and "..", which are not numbers.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage a{}, b{};
        socklen_t la = sizeof a, lb = sizeof b;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&a), &la) != 0) continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&b), &lb) != 0) continue;
        if (a.ss_family != AF_INET || b.ss_family != AF_INET) continue;
        auto* local = reinterpret_cast<sockaddr_in*>(&a);
        auto* peer = reinterpret_cast<sockaddr_in*>(&b);
        // The order of the ports matters when the client lives in the same process: with the
        // server on 8080 and the client on 50000, the server's socket is (8080, 50000) and the
        // client's is (50000, 8080). The client's must stay open.
        if (ntohs(local->sin_port) == localPort && ntohs(peer->sin_port) == remotePort) {
            target = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    if (target < 0) return;
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        ::shutdown(target, SHUT_RDWR);
        return;
    }
    // dup2 closes the socket and puts /dev/null under the same number in one step. A plain close
    // would free the number for another thread's file, which the server's own close would then
    // hit.
    dup2(null, target);
    close(null);
}

}  // namespace

std::string DevServer::content(const std::string& name) {
    std::ifstream in(fs::path(WASHDAY_DEVSERVER_CONTENT) / name, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

std::string DevServer::consentScript() { return content("consent-popups.txt"); }

const std::string& DevServer::garbageBody() {
    static const std::string body = [] {
        std::string b = "<html><body><h1>502 Bad Gateway</h1>}}{{'[";
        // 73 is odd, so the 256 steps yield each byte value exactly once, in scattered order: 11,
        // 84, 157 and so on. The result is the same in every run.
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<char>((i * 73 + 11) & 0xFF));
        return b;
    }();
    return body;
}

// The order of the names does not matter, but application_id must be there: "os" alone or an empty
// query gives false, and one further name makes the request a report.
bool DevServer::isScriptRequest(const Request& req) {
    bool named = false;
    for (const auto& [name, value] : req.queryFields) {
        if (name == "application_id") named = true;
        else if (name != "os") return false;
    }
    return named;
}

std::string DevServer::describe(const Request& req) {
    return req.method + " " + req.path + (req.query.empty() ? "" : "?" + req.query);
}

// Counts from the next request to reach the handler's lock. One already past it keeps the copy it
// took, so neither this nor clearSwitches() ends a hold under way.
void DevServer::setSwitches(const std::string& path, Switches switches) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[path] = switches;
}

void DevServer::clearSwitches() {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_.clear();
}

void DevServer::onRequest(std::function<void(const Request&)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

std::string Request::header(const std::string& lowerName) const { return firstOf(headers, lowerName); }
std::string Request::formValue(const std::string& name) const { return firstOf(form, name); }
std::string Request::queryValue(const std::string& name) const { return firstOf(queryFields, name); }

DevServer::DevServer(int port) : server_(std::make_unique<httplib::Server>()) {
    std::signal(SIGPIPE, SIG_IGN);
    // One request per connection, so that stop() never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(2, 0);

    auto handler = [this](const httplib::Request& in, httplib::Response& out) {
        Request req;
        req.method = in.method;
        req.path = in.path;
        size_t q = in.target.find('?');
        if (q != std::string::npos) req.query = in.target.substr(q + 1);
        req.queryFields = parseFields(req.query);
        req.body = in.body;
        for (const auto& [name, value] : in.headers) req.headers.emplace_back(lower(name), value);
        // Pairs sort by name and then by value, so of two headers with one name, "2" sent before
        // "1", header() returns "1".
        std::sort(req.headers.begin(), req.headers.end());
        // Tests the prefix, so a type followed by "; charset=..." still counts as a form.
        if (lower(in.get_header_value("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0)
            req.form = parseFields(in.body);
        std::function<void(const Request&)> listener;
        Switches sw;
        {
            // The request is logged before any hold or delay, so a test can see it in requests()
            // while its answer is still waiting. Listener and switches are copied because the
            // listener runs without the lock and may call the server's own methods.
            std::lock_guard<std::mutex> lock(mutex_);
            log_.push_back(req);
            listener = listener_;
            if (auto it = switches_.find(req.path); it != switches_.end()) sw = it->second;
        }
        if (listener) listener(req);
        Answer a = answerFor(req);
        // The switches go over whatever the route gave: status and a positive delay replace its
        // values, while hold and refuse add to it and cannot turn off what the route asked for.
        if (sw.status) a.status = *sw.status;
        if (sw.delayMs > 0) a.delayMs = sw.delayMs;
        a.hold = a.hold || sw.hold;
        a.refuse = a.refuse || sw.refuse;
        if (sw.garbage) {
            a.body = garbageBody();
            a.contentType = "application/octet-stream";
        }
        // Comes after the garbage, so with both switches set the body is empty and the garbage's
        // content type stays.
        if (sw.empty) a.body.clear();
        // Hold, delay and refusal run in this order and can be combined: a held request that is
        // also refused hangs up only after its release and its delay.
        if (a.hold) waitHeld();
        if (a.delayMs > 0) sleepFor(a.delayMs);
        if (a.refuse) {
            hangUp(in.local_port, in.remote_port);
            out.status = 500;  // written to nowhere
            return;
        }
        out.status = a.status;
        for (const auto& [name, value] : a.headers) out.set_header(name, value);
        out.set_content(a.body, a.contentType);
    };
    // The default content: each file is read at each request, so edits show at once.
    auto file = [](const std::string& name, const std::string& type) {
        Answer a;
        a.body = content(name);
        a.contentType = type;
        // content() gives "" for a file it cannot read, so an empty file counts as absent here too
        // and gets the 404.
        if (a.body.empty()) a = Answer{404, "no " + name + "\n", "text/plain; charset=utf-8", 0, false, false, {}};
        return a;
    };
    // The defaults are in place before the port opens, so no request can arrive ahead of them.
    route("/consent.php", [file](const Request& req) {
        if (!isScriptRequest(req)) return Answer{200, "ok\n", "text/plain; charset=utf-8", 0, false, false, {}};
        return file("consent-popups.txt", "text/plain; charset=utf-8");
    });
    route("/privacy.mobile.html", [file](const Request&) { return file("privacy.html", "text/html; charset=utf-8"); });
    route("/cookie.privacy.php", [file](const Request&) { return file("cookie.json", "application/json"); });
    crossPromo_.install();
    // The library gets just these catch-all patterns; answerFor() picks the route. That is why
    // routes can come and go while the server runs.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);

    // Binding happens here, not on the thread, so the port is known when the constructor returns.
    // A failed bind gives -1 and throws before a thread exists that would need joining.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        throw std::runtime_error("devserver: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // The loop below gives the accept loop up to 5000 sleeps of a millisecond to start.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the accept loop runs.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The threads must be joined before the members go: crossPromo_, declared last, is destroyed
// first, and its handlers use it.
DevServer::~DevServer() { stop(); }

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string DevServer::url(const std::string& path) const {
    std::string base = baseUrl();
    base.pop_back();
    if (path.empty() || path[0] != '/') base += '/';
    return base + path;
}

// Takes no lock itself, since the overload it calls locks the same non-recursive mutex.
void DevServer::route(const std::string& path, Answer answer) {
    route(path, [answer = std::move(answer)](const Request&) { return answer; });
}

void DevServer::route(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{std::move(handler)};
}

void DevServer::removeRoute(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.erase(path);
}

void DevServer::serveDirectory(const fs::path& dir) {
    std::error_code ec;
    // lookupStatic() compares resolved paths with the root, so the root has to be stored with its
    // own links resolved as well.
    fs::path canonical = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(canonical)) {
        throw std::runtime_error("devserver: static root is not a folder: " + dir.string());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = canonical;
}

// Sets `out` only for Found. The root is copied under the lock, so the file system is queried
// without it.
DevServer::Lookup DevServer::lookupStatic(const std::string& path, fs::path& out) const {
    fs::path root;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        root = root_;
    }
    if (root.empty()) return Lookup::Missing;
    if (path.empty() || path[0] != '/') return Lookup::Escapes;
    // System calls would end the name at a NUL byte and so open another file than the one checked.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return Lookup::Escapes;
    fs::path rel;
    std::stringstream parts(path.substr(1));
    std::string seg;
    while (std::getline(parts, seg, '/')) {
        if (seg.empty() || seg == ".") continue;
        // Refused even where the path would stay inside: "/a/../b" gets 403, although "/b" may
        // exist.
        if (seg == "..") return Lookup::Escapes;
        rel /= seg;
    }
    fs::path candidate = root / rel;
    std::error_code ec;
    // "/" thus serves the root's index.html; a folder without one ends as Missing, because
    // canonical() fails on a file that does not exist.
    if (fs::is_directory(candidate, ec)) candidate /= "index.html";
    fs::path real = fs::canonical(candidate, ec);
    if (ec) return Lookup::Missing;
    if (!within(root, real)) return Lookup::Escapes;  // a link pointing out of the root
    if (!fs::is_regular_file(real, ec)) return Lookup::Missing;
    out = real;
    return Lookup::Found;
}

// Missing and Escapes both become nothing here; answerFor() calls lookupStatic() itself to tell
// 404 from 403.
std::optional<fs::path> DevServer::resolveStatic(const std::string& decodedPath) const {
    fs::path out;
    if (lookupStatic(decodedPath, out) == Lookup::Found) return out;
    return std::nullopt;
}

Answer DevServer::answerFor(const Request& req) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = routes_.find(req.path);
        if (it != routes_.end()) handler = it->second.handler;
    }
    // The handler is a copy and runs without the lock, so it may call the server's methods, and a
    // removeRoute() meanwhile cannot destroy it. A route holding an empty function falls through
    // to the static root.
    if (handler) return handler(req);

    fs::path file;
    switch (lookupStatic(req.path, file)) {
        case Lookup::Found: {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream data;
            data << in.rdbuf();
            Answer a;
            a.body = data.str();
            a.contentType = contentTypeFor(file);
            return a;
        }
        case Lookup::Escapes: return Answer{403, "forbidden\n", "text/plain; charset=utf-8", 0, false, false, {}};
        case Lookup::Missing: break;
    }
    return Answer{404, "not found\n", "text/plain; charset=utf-8", 0, false, false, {}};
}

void DevServer::waitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Each hold waits for the generation to move past the one it started in. Two requests held at
    // 4 go when releaseHeld() makes it 5; one that arrives afterwards notes 5 and waits for 6.
    uint64_t generation = releaseGeneration_;
    // Not decremented after waking: releaseHeld() has already set the count to 0, and by then it
    // may count newer holds.
    ++held_;
    cv_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
}

void DevServer::sleepFor(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The delay waits on the condition so that stop() can cut it short. A releaseHeld() wakes it
    // too, but the predicate sends it back to wait out its time.
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

void DevServer::releaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releaseGeneration_;
        // The held answers count as let go at once, before their threads wake.
        held_ = 0;
    }
    cv_.notify_all();
}

int DevServer::heldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

// Returns a copy, as server threads may append to the log at any moment.
std::vector<Request> DevServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

size_t DevServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.size();
}

void DevServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

// The flag and the wake-up come first, because the join waits for requests in progress and a held
// one would never finish. A second call finds no thread to join. Must not be called from a handler
// or listener: the join would wait for the very thread that is calling.
void DevServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace devserver

#include "runtime/net/Net.h"

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/net/CurlWorker.h"

namespace rt::net {

namespace {

struct Pending {
    Callback onDone;
    std::weak_ptr<const void> owner;
    bool guarded = false;  // an owner was given: skip the callback once it is gone
    Method method = Method::GET;
    std::string logUrl;
    bool viaCurl = false;
};

struct State {
    // The scheduler is made first so that it outlives this state at exit: the worker, stopped in
    // this destructor, posts to it.
    State() { (void)rt::scheduler(); }
    ~State() { stopWorker(); }

    void stopWorker() {
        std::unique_ptr<CurlWorker> w;
        {
            std::lock_guard<std::mutex> lock(workerMutex);
            w = std::move(worker);
        }
        w.reset();  // joins the thread
    }

    CurlWorker& curl() {
        std::lock_guard<std::mutex> lock(workerMutex);
        if (!worker) worker = std::make_unique<CurlWorker>();
        return *worker;
    }

    // Loop thread only.
    std::map<RequestId, Pending> pending;
    RequestId nextId = 1;
    Transport transport;
    std::vector<RecordEntry> log;

    std::mutex workerMutex;
    std::unique_ptr<CurlWorker> worker;

    // Requests whose answer is not yet posted to the loop (any thread).
    std::mutex outstandingMutex;
    std::set<RequestId> outstanding;
    void settled(RequestId id) {
        std::lock_guard<std::mutex> lock(outstandingMutex);
        outstanding.erase(id);
    }
};

State& state() {
    static State s;
    return s;
}

bool isOwnerGiven(const std::weak_ptr<const void>& owner) {
    std::weak_ptr<const void> empty;
    return owner.owner_before(empty) || empty.owner_before(owner);
}

// Runs on the loop thread, from the posted queue.
void deliver(RequestId id, Response response) {
    auto& s = state();
    auto it = s.pending.find(id);
    if (it == s.pending.end()) return;  // cancelled
    Pending p = std::move(it->second);
    s.pending.erase(it);
    if (!response.error.empty()) {
        rt::log::rt("net", std::string(methodName(p.method)) + " " + p.logUrl + " failed: " + response.error);
    }
    if (p.guarded && p.owner.expired()) return;
    if (p.onDone) p.onDone(response);
}

std::function<void(Response)> completion(RequestId id) {
    // May run on any thread, at most once counts.
    auto once = std::make_shared<std::once_flag>();
    return [id, once](Response r) {
        std::call_once(*once, [&] {
            rt::scheduler().post([id, r = std::move(r)]() mutable { deliver(id, std::move(r)); });
            // Only once the answer is queued, so that a waiter never sees a gap.
            state().settled(id);
        });
    };
}

bool hasControl(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Empty when the request may go out; else the error to answer with.
std::string check(const Request& r) {
    std::string scheme = schemeOf(r.url);
    if (scheme != "http" && scheme != "https") return "unsupported scheme";
    for (unsigned char c : r.url)
        if (c <= 0x20 || c == 0x7f) return "bad url";
    for (const auto& [name, value] : r.headers) {
        if (name.empty() || hasControl(name) || name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
            return "bad header name \"" + name + "\"";
        if (hasControl(value)) return "bad header value for \"" + name + "\"";
    }
    return {};
}

}  // namespace

const char* methodName(Method method) { return method == Method::POST ? "POST" : "GET"; }

RequestId send(Request request, Callback onDone, std::weak_ptr<const void> owner) {
    auto& s = state();
    RequestId id = s.nextId++;
    Pending p;
    p.onDone = std::move(onDone);
    p.guarded = isOwnerGiven(owner);
    p.owner = std::move(owner);
    p.method = request.method;
    p.logUrl = redactUrl(request.url);
    s.pending.emplace(id, std::move(p));
    {
        std::lock_guard<std::mutex> lock(s.outstandingMutex);
        s.outstanding.insert(id);
    }

    auto done = completion(id);
    std::string fault = check(request);
    if (!fault.empty()) {
        Response r;
        r.error = std::move(fault);
        done(std::move(r));
        return id;
    }
    s.log.push_back(RecordEntry{request.method, request.url, request.form});
    if (s.transport) {
        Transport t = s.transport;  // the hook may replace itself
        t(request, std::move(done));
    } else {
        s.pending[id].viaCurl = true;
        s.curl().start(id, request, std::move(done));
    }
    return id;
}

void cancel(RequestId id) {
    auto& s = state();
    s.settled(id);
    if (s.pending.erase(id) == 0) return;
    std::lock_guard<std::mutex> lock(s.workerMutex);
    if (s.worker) s.worker->abort(id);
}

void cancelAll() {
    auto& s = state();
    std::vector<RequestId> ids;
    for (const auto& [id, p] : s.pending) ids.push_back(id);
    for (RequestId id : ids) cancel(id);
}

bool pending(RequestId id) { return state().pending.count(id) != 0; }

size_t unanswered() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.outstandingMutex);
    return s.outstanding.size();
}

void shutdown() {
    auto& s = state();
    s.stopWorker();
    // Every curl request is over: its callback never runs. Requests of a hook stay.
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->second.viaCurl) {
            s.settled(it->first);
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
}

void setTransport(Transport transport) { state().transport = std::move(transport); }

std::vector<RecordEntry> record() { return state().log; }
void clearRecord() { state().log.clear(); }

bool waitFor(const std::function<bool()>& pred, int maxMs) {
    using clock = std::chrono::steady_clock;
    auto end = clock::now() + std::chrono::milliseconds(maxMs);
    while (!pred()) {
        if (clock::now() >= end) return false;
        rt::scheduler().tick();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace rt::net

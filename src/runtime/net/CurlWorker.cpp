/*
 * Runs HTTP transfers on one thread around a curl multi handle. start and abort only fill
 * mutex-guarded queues and wake the thread; run empties the queues, and begin, finish and drop
 * then work on active_, which needs no lock because that thread alone uses it. Apart from creation
 * and cleanup, curl_multi_wakeup is the one call other threads make on the multi handle.
 */
#include "runtime/net/CurlWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/device/Product.h"

namespace rt::net {

namespace {

constexpr size_t kMaxBody = 64u << 20;  // a bigger answer is refused, not buffered
constexpr int kPollMs = 200;            // upper bound between two looks at the job queue

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// Holds what curl keeps raw pointers to during a transfer: postBody, headers and errorText, plus
// this object itself as callback data. It sits behind a unique_ptr so that its address stays put
// when ownership moves into active_. The easy handle is destroyed before the header list it uses.
struct CurlWorker::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    Response response;
    Done done;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlWorker::Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so body never exceeds 64 MiB: with 67108860 bytes held, a chunk of
    // 10 is refused. tooLarge lets errorFor tell this stop from other write errors.
    if (t->response.body.size() + n > kMaxBody) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlWorker::Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a redirect or a 100 Continue): only the last answer's headers count.
        t->response.headers.clear();
        return n;
    }
    // The line "Content-Type: text/html" is stored under content-type with the value text/html,
    // its line end trimmed. Lines without a colon, such as the blank one that ends the headers,
    // are skipped. A repeated name keeps its last value. The full count is returned even then,
    // since any other makes curl abort.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string name = trim(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    t->response.headers[name] = trim(line.substr(colon + 1));
    return n;
}

std::string errorFor(CURLcode code, const CurlWorker::Transfer& t) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "timeout";
        case CURLE_COULDNT_CONNECT: return "refused";
        case CURLE_UNSUPPORTED_PROTOCOL: return "unsupported scheme";
        default: break;
    }
    if (code == CURLE_WRITE_ERROR && t.tooLarge) return "answer too large";
    if (t.errorText[0] != '\0') return t.errorText;
    return curl_easy_strerror(code);
}

}  // namespace

CurlWorker::CurlWorker() {
    globalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

// The wakeup ends a poll in progress, so the join need not wait out kPollMs. The multi handle is
// freed only after the join, because the thread uses it to the end.
CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWorker::start(RequestId id, const Request& request, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(Job{id, request, std::move(done)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// A job still queued is simply erased. Otherwise the id goes to the thread, where drop ignores one
// that is unknown or already finished.
void CurlWorker::abort(RequestId id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(incoming_.begin(), incoming_.end(), [id](const Job& j) { return j.id == id; });
        if (it != incoming_.end()) {
            incoming_.erase(it);
            return;
        }
        aborts_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWorker::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    while (true) {
        std::deque<Job> jobs;
        std::vector<RequestId> aborts;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            jobs.swap(incoming_);
            aborts.swap(aborts_);
        }
        // Aborts can go first: abort erases a job that is still in incoming_, so an id queued here
        // does not belong to a job of this same batch.
        for (RequestId id : aborts) drop(id);
        for (Job& job : jobs) begin(std::move(job));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The result is passed by value because finish removes the easy handle, which
            // invalidates msg.
            if (t) finish(*t, static_cast<int>(msg->data.result));
        }
        curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    for (auto& [id, t] : active_) curl_multi_remove_handle(multi, t->easy);
    active_.clear();
}

void CurlWorker::begin(Job job) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->done = std::move(job.done);
    const Request& r = job.request;
    CURL* e = curl_easy_init();
    if (!e) {
        Response failed;
        failed.error = "out of transfer handles";
        t->done(std::move(failed));
        return;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs > 0 ? r.timeoutMs : Request{}.timeoutMs));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    const std::string agent = product().name + "/1.0";
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == Method::POST) {
        t->postBody = buildFormBody(r.form);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
        // An Expect header without a value stops curl from sending "Expect: 100-continue" and
        // waiting for the server's go-ahead before a larger body.
        t->headers = curl_slist_append(t->headers, "Expect:");
    }
    for (const auto& [name, value] : r.headers) {
        std::string line = name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        Response failed;
        failed.error = "could not start the transfer";
        t->done(std::move(failed));
        return;
    }
    active_[t->id] = std::move(t);
}

// Takes what it needs out of t first, because drop destroys it along with its easy handle. A
// status such as 404 is not an error here: error is filled only when curl itself reports a
// failure, and status stays 0 when no answer came. done runs last with no lock held, so it may
// call start or abort.
void CurlWorker::finish(Transfer& t, int result) {
    auto code = static_cast<CURLcode>(result);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    Response response = std::move(t.response);
    response.status = static_cast<int>(status);
    if (code != CURLE_OK) response.error = errorFor(code, t);
    Done done = std::move(t.done);
    drop(t.id);  // destroys t
    if (done) done(std::move(response));
}

// curl wants a handle removed from the multi handle before it is cleaned up, and the erase does
// that cleanup through ~Transfer.
void CurlWorker::drop(RequestId id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    active_.erase(it);
}

}  // namespace rt::net

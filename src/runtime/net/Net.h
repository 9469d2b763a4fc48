#pragma once
// HTTP client: GET and form POST over http and https. Requests run on one worker thread (curl's
// multi interface, several at once); answers are posted to the loop queue, so callbacks run on
// the loop thread in phase 2 of a tick, never inside send() and never on the worker.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::net {

enum class Method { GET, POST };

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
    Method method = Method::GET;
    std::string url;
    // POST only: sent as application/x-www-form-urlencoded, in this order.
    Fields form;
    // Extra request headers (name, value). A name or value holding CR or LF is refused.
    Fields headers;
    // Whole-transfer limit; 0 or less means the default.
    int timeoutMs = 15000;
};

struct Response {
    int status = 0;                              // 0 when no answer came
    std::map<std::string, std::string> headers;  // lower-case names; the last value of a repeated name
    std::string body;
    std::string error;                           // empty on success: "timeout", "refused", curl's text...
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using RequestId = uint64_t;
using Callback = std::function<void(const Response&)>;

// Starts a request. `onDone` runs once on the loop thread with the answer, unless the request is
// cancelled first or `owner` (when given) is gone by then. A URL whose scheme is not http or https,
// or a bad header, fails without any traffic (the error still arrives on the loop).
RequestId send(Request request, Callback onDone, std::weak_ptr<const void> owner = {});
// The callback of `id` never runs after this; the transfer is aborted. Unknown ids are ignored.
void cancel(RequestId id);
// Cancels every request still waiting for its answer (between test runs).
void cancelAll();
// True while `id` waits for its answer.
bool pending(RequestId id);
// Requests sent and not cancelled whose answer is not yet queued for the loop (any thread may ask).
// Tests and tools wait for it to drop, so that answers come at a tick they can name.
size_t unanswered();

// Stops the worker thread, aborting transfers still running (their callbacks never run).
// Safe to call twice; a later send() starts the worker again. Also run at exit.
void shutdown();

// Percent-encoding: the RFC 3986 unreserved set (A-Z a-z 0-9 - . _ ~) is kept, every other byte
// becomes %XX (upper-case hex).
std::string encodeQueryValue(std::string_view text);
// As encodeQueryValue, but a space becomes "+" (application/x-www-form-urlencoded).
std::string encodeFormField(std::string_view text);
// "k1=v1&k2=v2" with names and values percent-encoded by encodeQueryValue.
std::string buildQuery(const Fields& pairs);
// The form body that a POST of `form` sends: fields by encodeFormField, joined with '&'.
std::string buildFormBody(const Fields& form);
// The URL without its query, fragment and user info, for log lines.
std::string redactUrl(std::string_view url);
// The lower-case scheme of `url` ("" when it has none).
std::string schemeOf(std::string_view url);

// In-process transport: when set, every request goes to it in place of curl. It may call the
// completion at once or later, from any thread; the answer is still delivered on the loop.
// An empty function restores curl.
using Transport = std::function<void(const Request&, std::function<void(Response)>)>;
void setTransport(Transport transport);

// The record of requests handed to a transport (curl or the hook), oldest first, for tests.
struct RecordEntry {
    Method method;
    std::string url;
    Fields form;
};
std::vector<RecordEntry> record();
void clearRecord();

// Test and tool utility, not for game code: ticks the loop (rt::scheduler().tick()) until `pred`
// holds, sleeping 1 ms of real time between ticks, for at most `maxMs` of real time.
// Returns whether `pred` held.
bool waitFor(const std::function<bool()>& pred, int maxMs);

const char* methodName(Method method);

}  // namespace rt::net

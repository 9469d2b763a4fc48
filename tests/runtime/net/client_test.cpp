// rt::net against a real loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "devserver/DevServer.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/net/Net.h"

namespace {

using rt::net::Method;
using rt::net::Request;
using rt::net::Response;

// Each test gets its own DevServer, while scheduler, client, request record and log are shared by
// the process and therefore cleared in SetUp.
class NetClient : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::net::cancelAll();
        // An empty function selects the real network transport again, in case an earlier test left
        // a hook behind.
        rt::net::setTransport({});
        rt::net::clearRecord();
        rt::log::clear();
    }
    void TearDown() override {
        // Callbacks capture locals of the test body by reference, and those are gone by now.
        // Cancelling first keeps a late answer from touching them while the server stops.
        rt::net::cancelAll();
        rt::net::setTransport({});
        server.stop();
    }

    // Sends and pumps the loop until the answer arrives (bounded).
    std::optional<Response> fetch(Request r, int maxMs = 4000) {
        // Stays empty if nothing arrives within maxMs, which is why callers assert the result
        // before reading it. A request's own timeout must be shorter than maxMs for its timeout
        // error to be seen here.
        std::optional<Response> got;
        rt::net::send(std::move(r), [&](const Response& resp) {
            EXPECT_EQ(std::this_thread::get_id(), loopThread);
            got = resp;
        });
        // An answer from inside send() would run the callback before the caller has finished its
        // own bookkeeping, so even an instant failure has to wait for the loop.
        EXPECT_FALSE(got) << "answered inside send()";
        rt::net::waitFor([&] { return got.has_value(); }, maxMs);
        return got;
    }
    static Request get(std::string url, int timeoutMs = 15000) {
        Request r;
        r.url = std::move(url);
        r.timeoutMs = timeoutMs;
        return r;
    }

    devserver::DevServer server;
    std::thread::id loopThread = std::this_thread::get_id();
};

TEST_F(NetClient, GetDeliversStatusHeadersAndBody) {
    devserver::Answer a;
    a.body = "hi there";
    a.headers = {{"X-Custom", "Yes"}};
    server.route("/hello", a);

    Request r = get(server.url("/hello?a=1&b=two%20words"));
    r.headers = {{"X-Token", "abc"}};
    auto resp = fetch(r);
    ASSERT_TRUE(resp);
    EXPECT_TRUE(resp->ok()) << resp->error;
    EXPECT_EQ(resp->status, 200);
    EXPECT_EQ(resp->body, "hi there");
    // The server sent "X-Custom", yet the lookup uses the lower-case name. The value keeps its
    // case.
    EXPECT_EQ(resp->headers["x-custom"], "Yes");
    EXPECT_EQ(resp->headers["content-type"], "text/plain; charset=utf-8");

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/hello");
    // The query arrives exactly as it was written, with %20 intact; only queryValue decodes it.
    EXPECT_EQ(seen[0].query, "a=1&b=two%20words");
    EXPECT_EQ(seen[0].queryValue("b"), "two words");
    EXPECT_EQ(seen[0].header("x-token"), "abc");

    auto rec = rt::net::record();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].method, Method::GET);
    // The record keeps the full URL with its query, unlike the failure log line tested further
    // down.
    EXPECT_EQ(rec[0].url, r.url);
}

TEST_F(NetClient, PostSendsFormFieldsEncoded) {
    // The initialisers are positional: status, body and content type come first and the headers
    // last. A field added to Answer before the end would shift the values in each of these lines.
    server.route("/form", devserver::Answer{201, "made", "text/plain", 0, false, false, {}});
    Request r = get(server.url("/form"));
    r.method = Method::POST;
    r.form = {{"name", "Ann Lee"}, {"q", "a&b=c"}, {"text", "w\xC3\xA4sche \xE6\xB4\x97"}, {"empty", ""}, {"sym", "100% +1"}};
    auto resp = fetch(r);
    ASSERT_TRUE(resp);
    EXPECT_TRUE(resp->ok());
    EXPECT_EQ(resp->status, 201);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("content-type"), "application/x-www-form-urlencoded");
    // A space becomes +, so a real plus must become %2B: "100% +1" turns into 100%25+%2B1. Bytes
    // outside ASCII are escaped one by one, so the two-byte letter gives %C3%A4. An empty value
    // keeps its name and equals sign.
    EXPECT_EQ(seen[0].body, "name=Ann+Lee&q=a%26b%3Dc&text=w%C3%A4sche+%E6%B4%97&empty=&sym=100%25+%2B1");
    // The server decodes the body back into the same pairs in the same order, which also checks
    // the encoding from the receiving side.
    EXPECT_EQ(seen[0].form, r.form);
    ASSERT_EQ(rt::net::record().size(), 1u);
    EXPECT_EQ(rt::net::record()[0].form, r.form);
}

TEST_F(NetClient, ErrorStatusesAreAnswersButNotOk) {
    server.route("/boom", devserver::Answer{500, "broken", "text/plain", 0, false, false, {}});
    struct Case {
        const char* path;
        int status;
    };
    for (Case c : {Case{"/boom", 500}, Case{"/missing", 404}}) {
        auto resp = fetch(get(server.url(c.path)));
        ASSERT_TRUE(resp) << c.path;
        EXPECT_EQ(resp->status, c.status) << c.path;
        // error is reserved for requests that got no usable answer. A 404 or 500 leaves it empty,
        // keeps the body readable and only makes ok() false.
        EXPECT_TRUE(resp->error.empty()) << resp->error;
        EXPECT_FALSE(resp->ok()) << c.path;
        EXPECT_FALSE(resp->body.empty());
    }
}

TEST_F(NetClient, ConnectionFailuresGiveErrorsAndLogWithoutQuery) {
    int deadPort = 0;
    {
        // This server lives just long enough to be given a port. Leaving the block frees it, so
        // the connection below meets a port with no listener.
        devserver::DevServer gone;
        deadPort = gone.port();
    }
    auto refused = fetch(get("http://127.0.0.1:" + std::to_string(deadPort) + "/x?id=SECRET1234"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, "refused");
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->ok());
    // The logged URL ends at the path, so identifiers carried in the query stay out of the log.
    EXPECT_TRUE(rt::log::contains("GET http://127.0.0.1:" + std::to_string(deadPort) + "/x failed: refused"));
    EXPECT_FALSE(rt::log::contains("SECRET1234"));

    // The server hangs up without a word.
    devserver::Answer hangUp;
    hangUp.refuse = true;
    server.route("/hangup", hangUp);
    auto cut = fetch(get(server.url("/hangup")));
    ASSERT_TRUE(cut);
    // Only the presence of an error is checked, as the wording for a dropped connection is not
    // part of what this test fixes.
    EXPECT_FALSE(cut->error.empty());
    EXPECT_EQ(cut->status, 0);
}

TEST_F(NetClient, HeldAnswerTimesOut) {
    devserver::Answer held;
    held.hold = true;
    server.route("/slow", held);
    // 300 ms is well below the 4000 ms that fetch waits, so the request's own timeout ends it and
    // the server still holds its answer.
    auto resp = fetch(get(server.url("/slow"), 300));
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->error, "timeout");
    EXPECT_EQ(resp->status, 0);
    EXPECT_EQ(server.heldCount(), 1);
}

TEST_F(NetClient, CancelledCallbackNeverRuns) {
    devserver::Answer held;
    held.hold = true;
    held.body = "late";
    server.route("/held", held);
    bool called = false;
    auto id = rt::net::send(get(server.url("/held")), [&](const Response&) { called = true; });
    // Cancelling must hit a request that is truly under way, so the test waits until the server
    // has received it and is holding the answer.
    ASSERT_TRUE(rt::net::waitFor([&] { return server.heldCount() == 1; }, 3000));
    EXPECT_TRUE(rt::net::pending(id));
    rt::net::cancel(id);
    EXPECT_FALSE(rt::net::pending(id));
    server.releaseHeld();
    // The condition is never true, so this simply pumps the loop for 200 ms and gives the released
    // answer a chance to arrive wrongly.
    rt::net::waitFor([] { return false; }, 200);
    EXPECT_FALSE(called);
}

TEST_F(NetClient, CallbackSkippedOnceOwnerIsGone) {
    server.route("/x", devserver::Answer{});
    auto owner = std::make_shared<int>(1);
    bool called = false;
    auto id = rt::net::send(get(server.url("/x")), [&](const Response&) { called = true; }, owner);
    // Answers are delivered only while the loop runs, and it has not run yet, so the owner is
    // certain to be gone before delivery.
    owner.reset();
    // The request must leave the pending set even though its callback is skipped; otherwise this
    // wait would run out.
    rt::net::waitFor([&] { return !rt::net::pending(id); }, 3000);
    EXPECT_FALSE(rt::net::pending(id));
    EXPECT_FALSE(called);
}

TEST_F(NetClient, SeveralRequestsRunAtOnce) {
    server.route("/echo", [](const devserver::Request& req) {
        devserver::Answer a;
        // Each answer is held back, so the held count can reach five only if the client has all
        // five requests open together. A client working one by one would stop at one.
        a.hold = true;
        a.body = "n=" + req.queryValue("n");
        return a;
    });
    constexpr int kCount = 5;
    std::vector<std::string> bodies(kCount);
    int done = 0;
    for (int i = 0; i < kCount; ++i) {
        // i is captured by value because the loop variable changes and ends before the answers
        // come. Each answer goes into its own slot, so the order of arrival does not matter.
        rt::net::send(get(server.url("/echo?n=" + std::to_string(i))), [&, i](const Response& r) {
            EXPECT_TRUE(r.ok()) << r.error;
            bodies[i] = r.body;
            ++done;
        });
    }
    // All of them wait inside the server at the same time: none blocks another.
    ASSERT_TRUE(rt::net::waitFor([&] { return server.heldCount() == kCount; }, 4000));
    EXPECT_EQ(done, 0);
    server.releaseHeld();
    ASSERT_TRUE(rt::net::waitFor([&] { return done == kCount; }, 4000));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], "n=" + std::to_string(i));
}

TEST_F(NetClient, RefusedRequestsFailOnTheLoopWithoutTraffic) {
    struct Case {
        std::string url;
        rt::net::Fields headers;
        std::string error;
    };
    // Line breaks in a header name or value would start a new header line on the wire, and a colon
    // in a name would move the split between name and value. An address without a scheme is
    // refused, not completed with a default one.
    std::vector<Case> cases = {
        {"ftp://127.0.0.1/x", {}, "unsupported scheme"},
        {"file:///etc/hostname", {}, "unsupported scheme"},
        {"127.0.0.1/x", {}, "unsupported scheme"},
        {"", {}, "unsupported scheme"},
        {server.url("/a b"), {}, "bad url"},
        {server.url("/x"), {{"X-Evil", "1\r\nX-Injected: 2"}}, "bad header value for \"X-Evil\""},
        {server.url("/x"), {{"Bad:Name", "1"}}, "bad header name \"Bad:Name\""},
        {server.url("/x"), {{"X\n[rt.net] forged line", "1"}}, "bad header name \"X\n[rt.net] forged line\""},
    };
    for (const auto& c : cases) {
        Request r = get(c.url);
        r.headers = c.headers;
        std::optional<Response> got;
        rt::net::send(r, [&](const Response& resp) { got = resp; });
        EXPECT_FALSE(got) << c.url;
        // One tick is enough, because these requests are turned down before any network work and
        // only their error has to be delivered.
        rt::scheduler().tick();
        ASSERT_TRUE(got) << c.url;
        EXPECT_EQ(got->error, c.error) << c.url;
        EXPECT_EQ(got->status, 0);
    }
    // Refused requests are neither recorded nor sent; both sides are checked.
    EXPECT_TRUE(rt::net::record().empty());
    EXPECT_EQ(server.requestCount(), 0u);
    // The rejected name reaches the log escaped, on the one line of its failure.
    EXPECT_TRUE(rt::log::contains("bad header name \"X\\n[rt.net] forged line\""));
    // rfind with position 0 can match only at the start, so this tests that no log line begins
    // with the forged text. An unescaped line break in the header name would have produced such a
    // line.
    for (const auto& line : rt::log::recent()) EXPECT_NE(line.rfind("[rt.net] forged", 0), 0u) << line;
}

TEST_F(NetClient, RedirectToOtherSchemeIsRefused) {
    server.route("/away", devserver::Answer{302, "", "text/plain", 0, false, false, {{"Location", "ftp://127.0.0.1/x"}}});
    // A relative Location is followed normally, which shows that the refusal of /away comes from
    // its scheme and not from redirects being off.
    server.route("/there", devserver::Answer{302, "", "text/plain", 0, false, false, {{"Location", "/here"}}});
    server.route("/here", devserver::Answer{200, "arrived", "text/plain", 0, false, false, {}});
    auto followed = fetch(get(server.url("/there")));
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->ok());
    EXPECT_EQ(followed->body, "arrived");
    auto refused = fetch(get(server.url("/away")));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok());
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(NetClient, AnswersArriveOnlyInsideTick) {
    server.route("/fast", devserver::Answer{});
    bool called = false;
    rt::net::send(get(server.url("/fast")), [&](const Response&) {
        EXPECT_EQ(std::this_thread::get_id(), loopThread);
        called = true;
    });
    // Without ticks the answer waits in the loop queue, however long the worker has had.
    for (int i = 0; i < 400 && server.requestCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requestCount(), 1u);
    // The count only proves that the server saw the request. The extra 100 ms lets the answer
    // travel back to the worker, so that it is the missing tick that holds it up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(called);
    EXPECT_TRUE(rt::net::waitFor([&] { return called; }, 3000));
}

TEST_F(NetClient, TransportHookReplacesCurlAndStillDeliversOnTheLoop) {
    std::vector<std::string> urls;
    // The hook completes at once on the calling thread, the case most likely to deliver too early.
    // The callback must still wait for the tick.
    rt::net::setTransport([&](const Request& r, std::function<void(Response)> done) {
        urls.push_back(r.url);
        Response resp;
        resp.status = 200;
        resp.body = "fake";
        done(resp);
        done(resp);  // a second completion is ignored
    });
    int calls = 0;
    std::string body;
    rt::net::send(get("http://example.invalid/p?x=1"), [&](const Response& r) {
        ++calls;
        body = r.body;
    });
    EXPECT_EQ(calls, 0);
    rt::scheduler().tick();
    // The second tick would bring out a duplicate delivery caused by the repeated done(resp).
    rt::scheduler().tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "fake");
    EXPECT_EQ(urls, std::vector<std::string>{"http://example.invalid/p?x=1"});
    EXPECT_EQ(server.requestCount(), 0u);

    // Removing the hook must bring back the real transport, which the request to the live server
    // then proves.
    rt::net::setTransport({});
    server.route("/real", devserver::Answer{200, "real", "text/plain", 0, false, false, {}});
    auto resp = fetch(get(server.url("/real")));
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->body, "real");
}

TEST_F(NetClient, ShutdownTwiceThenSendStartsAgain) {
    devserver::Answer held;
    held.hold = true;
    server.route("/held", held);
    bool called = false;
    rt::net::send(get(server.url("/held")), [&](const Response&) { called = true; });
    ASSERT_TRUE(rt::net::waitFor([&] { return server.heldCount() == 1; }, 3000));
    // The first call drops a request still in flight; the second must cope with a client that is
    // already stopped.
    rt::net::shutdown();
    rt::net::shutdown();
    server.releaseHeld();
    rt::net::waitFor([] { return false; }, 100);
    EXPECT_FALSE(called);

    server.route("/ok", devserver::Answer{});
    // No explicit restart is needed: the next send after a shutdown has to bring the client back
    // by itself.
    auto resp = fetch(get(server.url("/ok")));
    ASSERT_TRUE(resp);
    EXPECT_TRUE(resp->ok()) << resp->error;
}

}  // namespace

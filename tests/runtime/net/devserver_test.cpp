// The loopback server's own guarantees: the static root is never left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "devserver/DevServer.h"
#include "runtime/core/Scheduler.h"
#include "runtime/net/Net.h"

namespace {

namespace fs = std::filesystem;

// Builds a small directory tree per test, with one file placed outside the served root to show
// whether a path can reach it.
class DevServerStatic : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        static int counter = 0;
        // The process id separates test runs going on at the same time, and the counter separates
        // tests within one process.
        dir = fs::temp_directory_path() / ("washday-devserver-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir / "root" / "sub");
        std::ofstream(dir / "root" / "ok.txt") << "fine";
        std::ofstream(dir / "root" / "sub" / "index.html") << "<p>index</p>";
        std::ofstream(dir / "secret.txt") << "secret";
        // The link lies inside the root but points outside, so checking the path text alone would
        // accept it; its target has to be resolved.
        fs::create_symlink(dir / "secret.txt", dir / "root" / "link.txt");
        server.serveDirectory(dir / "root");
    }
    void TearDown() override {
        // The server stops before its directory is deleted, so no request is served from a
        // half-removed tree.
        server.stop();
        fs::remove_all(dir);
    }
    std::optional<rt::net::Response> fetch(const std::string& path) {
        std::optional<rt::net::Response> got;
        rt::net::Request r;
        r.url = server.url(path);
        rt::net::send(r, [&](const rt::net::Response& resp) { got = resp; });
        rt::net::waitFor([&] { return got.has_value(); }, 3000);
        return got;
    }

    fs::path dir;
    devserver::DevServer server;
};

TEST_F(DevServerStatic, ResolvesOnlyFilesInsideTheRoot) {
    struct Case {
        const char* path;
        bool found;
    };
    // "/sub/../ok.txt" would end inside the root and is still refused, so a parent step is
    // rejected wherever it leads, while "/./ok.txt" passes. "/" fails because the root holds no
    // index.html, and "ok.txt" because it lacks the leading slash.
    const Case cases[] = {
        {"/ok.txt", true},          {"/./ok.txt", true},        {"/sub/", true},
        {"/../secret.txt", false},  {"/sub/../../secret.txt", false}, {"/sub/../ok.txt", false},
        {"/link.txt", false},       {"/nope.txt", false},       {"ok.txt", false},
        {"/..\\secret.txt", false}, {"/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(server.resolveStatic(c.path).has_value(), c.found) << c.path;
}

TEST_F(DevServerStatic, EscapesAreForbiddenOverHttp) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    // %2e is a dot and %2f a slash, so "/sub/..%2f..%2fsecret.txt" climbs out only once decoded;
    // the check must see the decoded path. Forbidden paths give 403, and an allowed but absent
    // file gives 404.
    const Case cases[] = {
        {"/ok.txt", 200, "fine"},
        {"/sub/", 200, "<p>index</p>"},
        {"/%2e%2e/secret.txt", 403, nullptr},
        {"/sub/..%2f..%2fsecret.txt", 403, nullptr},
        {"/link.txt", 403, nullptr},
        {"/nope.txt", 404, nullptr},
    };
    for (const auto& c : cases) {
        auto resp = fetch(c.path);
        ASSERT_TRUE(resp) << c.path;
        EXPECT_EQ(resp->status, c.status) << c.path;
        // A null body means that only the status is fixed for this case.
        if (c.body) {
            EXPECT_EQ(resp->body, c.body) << c.path;
        }
        // Applies to refusals as well: the error page may contain neither the file's content nor
        // its name.
        EXPECT_EQ(resp->body.find("secret"), std::string::npos) << c.path;
    }
}

}  // namespace

namespace {

// The maker's routes and what the switches make of them.
TEST_F(DevServerStatic, TheMakersRoutesAndTheirSwitches) {
    auto script = fetch("/consent.php?&application_id=com.washday.game&os=LNX");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->body, devserver::DevServer::consentScript());
    // Same path as the script request; the callback parameters make it a report, which gets a
    // short acknowledgement.
    auto report = fetch("/consent.php?int_callback=1&int_agree=1");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->body, "ok\n");
    auto page = fetch("/privacy.mobile.html?application_id=x&os=AND");
    ASSERT_TRUE(page);
    EXPECT_GE(page->body.size(), 3000u);
    auto cookie = fetch("/cookie.privacy.php");
    ASSERT_TRUE(cookie);
    EXPECT_NE(cookie->body.find("\"ans\": true"), std::string::npos);

    // Switches are keyed by path without the query, so they affect each request to that route.
    server.setSwitches("/consent.php", {.status = 500});
    EXPECT_EQ(fetch("/consent.php?&application_id=a&os=b")->status, 500);
    // Setting switches again replaces the old ones: the status is back to 200 although 500 was set
    // just before.
    server.setSwitches("/consent.php", {.empty = true});
    auto empty = fetch("/consent.php?&application_id=a&os=b");
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");
    server.setSwitches("/cookie.privacy.php", {.garbage = true});
    EXPECT_EQ(fetch("/cookie.privacy.php")->body, devserver::DevServer::garbageBody());
    // The switches also cover files from the static root, not just the built-in routes.
    server.setSwitches("/ok.txt", {.refuse = true});
    auto refused = fetch("/ok.txt");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->error.empty()) << "no answer at all";
    server.clearSwitches();
    EXPECT_EQ(fetch("/ok.txt")->body, "fine");
    auto log = server.requests();
    ASSERT_FALSE(log.empty());
    // The log is in order of arrival, so entry 0 is the script request and entry 1 the report on
    // the same path. Telling them apart therefore depends on the query.
    EXPECT_EQ(devserver::DevServer::describe(log[0]), "GET /consent.php?&application_id=com.washday.game&os=LNX");
    EXPECT_TRUE(devserver::DevServer::isScriptRequest(log[0]));
    EXPECT_FALSE(devserver::DevServer::isScriptRequest(log[1]));
}

}  // namespace

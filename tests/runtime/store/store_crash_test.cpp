// A writer process is killed (SIGKILL) at random moments while it sets and flushes values; the
// database it leaves must pass its integrity check and hold the last flush the writer reported,
// with every store of that flush in step (one transaction across stores).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "runtime/store/StoreFixture.h"

using rt::store::Store;
using washday_test::StoreTest;

namespace {

std::string blobFor(int64_t counter) {
    return std::string(static_cast<size_t>(500 + (counter % 7) * 3000), static_cast<char>('a' + counter % 26));
}

// The writer: each round sets the counter in two stores plus a blob of varying size, flushes, then
// reports the counter it committed. Never returns.
[[noreturn]] void writer(int out) {
    rt::log::setEcho(false);
    Store main = Store::open("crash"), mirror = Store::open("crash/mirror");
    int64_t counter = static_cast<int64_t>(main.get("counter").value_or(0).asNumber());
    for (int i = 0; i < 100000; ++i) {
        ++counter;
        main.set("counter", counter);
        main.set("blob", blobFor(counter));
        mirror.set("counter", counter);
        if (!rt::store::flushAll()) counter = -1;
        if (::write(out, &counter, sizeof counter) != sizeof counter || counter < 0) ::_exit(3);
    }
    ::_exit(0);
}

// Reads one report; false at end of stream or after a bounded wait.
bool readReport(int fd, int64_t& value, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    return ::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

std::string quickCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

TEST_F(StoreTest, KilledWriterLeavesTheLastReportedFlush) {
    std::mt19937 rng(7741);
    int64_t total = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        rt::store::closeAll();  // the writer must not inherit an open connection
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(fds[1]);
        }
        ::close(fds[1]);

        const int wanted = 1 + static_cast<int>(rng() % 6);
        const useconds_t extra = static_cast<useconds_t>(rng() % 4000);
        int64_t last = -2, value = 0;
        for (int i = 0; i < wanted && readReport(fds[0], value, 20000); ++i) last = value;
        ::usleep(extra);  // lands anywhere in a later set or flush
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (readReport(fds[0], value, 1000)) last = value;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";
        ASSERT_GT(last, total) << "the writer reported no successful flush";

        ASSERT_EQ(quickCheck(dbFile()), "ok");
        Store main = Store::open("crash"), mirror = Store::open("crash/mirror");
        ASSERT_TRUE(main.available());
        const int64_t saved = static_cast<int64_t>(main.get("counter").value_or(-1).asNumber());
        // At most one flush can have finished after the last report reached us.
        EXPECT_TRUE(saved == last || saved == last + 1) << "saved " << saved << ", last reported " << last;
        EXPECT_EQ(mirror.get("counter").value_or(-1).asNumber(), static_cast<double>(saved));
        EXPECT_EQ(main.get("blob").value_or("").asText(), blobFor(saved));
        EXPECT_FALSE(std::filesystem::exists(dbFile().string() + ".corrupt-1"));
        total = saved;
    }
    EXPECT_GE(total, 30);
}

}  // namespace

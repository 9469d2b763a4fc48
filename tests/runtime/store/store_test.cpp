/*
 * Exercises a key/value store kept in an SQLite file, checking what handles read back, what has
 * reached the disk, and what happens when the file or its folder is damaged or unusable. A typical
 * test writes through handles from Store::open, flushes or calls closeAll, then opens the same
 * name again so that the values have to come from the file. Open stores, the store directory and
 * the log are shared by the whole process. Tests therefore call closeAll before altering the file
 * from outside, and several clear the log just before the step whose message they check.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "runtime/store/StoreFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;
using rt::store::Store;
using rt::store::StoreValue;
using washday_test::StoreTest;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The expected type is written out beside the value, so a value that comes back as another kind
// fails on its type as well as on equality.
struct Typed {
    const char* key;
    StoreValue value;
    StoreValue::Type type;
};

// Keys must stay distinct, because the round-trip test compares the number of stored keys with the
// length of this list. The text with an embedded zero byte passes its length, 21, explicitly;
// without it the string would end at that byte.
const std::vector<Typed>& typedCases() {
    static const std::vector<Typed> cases = {
        {"zero", 0, StoreValue::Type::Number},
        {"tenth", 0.1, StoreValue::Type::Number},
        {"huge", -1.7976931348623157e308, StoreValue::Type::Number},
        {"big int", int64_t{9007199254740993}, StoreValue::Type::Number},
        {"empty text", "", StoreValue::Type::Text},
        {"text", std::string("s\xc3\xa4ure \"quoted\"\n\0zero", 21), StoreValue::Type::Text},
        {"not utf8", std::string("\xff\xfe", 2), StoreValue::Type::Text},
        {"numeric text", "12", StoreValue::Type::Text},
        {"yes", true, StoreValue::Type::Boolean},
        {"no", false, StoreValue::Type::Boolean},
        {"null", nullptr, StoreValue::Type::Null},
        {"object", StoreValue::fromJson(json::parse(R"({"a":{"b":[1,2.5,"x",null,true,{}]},"c":""})")),
         StoreValue::Type::Object},
        {"array", StoreValue::fromJson(json::parse(R"([[],[[1]],{"k":"v"}])")), StoreValue::Type::Array},
        {"empty object", StoreValue::object(), StoreValue::Type::Object},
    };
    return cases;
}

TEST_F(StoreTest, TypedValuesRoundTripBeforeAndAfterReopen) {
    Store s = Store::open("typed");
    for (const auto& c : typedCases()) ASSERT_TRUE(s.set(c.key, c.value)) << c.key;
    // Opens its own handle instead of using s, so the first run also shows that two handles to one
    // name see the same unflushed values.
    auto check = [&](const char* when) {
        Store t = Store::open("typed");
        for (const auto& c : typedCases()) {
            SCOPED_TRACE(std::string(when) + ": " + c.key);
            auto v = t.get(c.key);
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(v->type(), c.type);
            EXPECT_EQ(*v, c.value);
        }
        EXPECT_FALSE(t.get("absent").has_value());
        EXPECT_TRUE(t.get("null")->isNull());
        EXPECT_EQ(t.keys().size(), typedCases().size());
    };
    check("in memory");
    ASSERT_TRUE(s.flush());
    // Without this the second check could be answered by the store still open in memory and would
    // prove nothing about the file.
    rt::store::closeAll();
    check("reopened");
    // 9007199254740993 is 2^53 + 1, which no double can hold. It is kept as the nearest even
    // value, 9007199254740992, so integers beyond 2^53 may lose their last digit.
    EXPECT_EQ(Store::open("typed").get("big int")->asNumber(), 9007199254740992.0);
    // The whole round trip has to stay silent in the log. The streamed front() is evaluated only
    // when the check fails, so it never runs on an empty list.
    EXPECT_TRUE(rt::log::recent().empty()) << rt::log::recent().front();
}

TEST_F(StoreTest, NamesAndKeysAreDataNotSql) {
    // The names resemble each other on purpose: quotes would break pasted SQL, while % and _ are
    // wildcards in a LIKE pattern.
    const std::vector<std::string> names = {"a", "a/b", "a/", "", "it's", "\"; DROP TABLE entries; --", "%", "a_b"};
    const std::vector<std::string> keys = {"'", "%", "_", "?1", "'); DELETE FROM entries; --", "a/b", ""};
    // Each value spells out its own name and key, such as "a|%", so an entry that lands under
    // another pair shows up when it is read.
    for (const auto& n : names)
        for (const auto& k : keys) ASSERT_TRUE(Store::open(n).set(k, n + "|" + k));
    ASSERT_TRUE(rt::store::flushAll());
    rt::store::closeAll();
    for (const auto& n : names) {
        Store s = Store::open(n);
        // keys() is expected in sorted order, whatever order the keys were set in.
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(s.keys(), sorted) << n;
        for (const auto& k : keys) EXPECT_EQ(s.get(k)->asText(), n + "|" + k);
    }
    // Clearing one store leaves look-alike names alone.
    Store::open("a").clear();
    // If the name were used as a pattern, "%" would match every store and this clear would empty
    // "a/b" and "a_b" too.
    Store::open("%").clear();
    ASSERT_TRUE(rt::store::flushAll());
    rt::store::closeAll();
    EXPECT_TRUE(Store::open("a").keys().empty());
    EXPECT_EQ(Store::open("a/b").keys().size(), keys.size());
    EXPECT_EQ(Store::open("a_b").keys().size(), keys.size());
}

TEST_F(StoreTest, FlushCommitsEverythingAndCloseFlushesToo) {
    Store a = Store::open("a"), b = Store::open("b");
    a.set("k", 1);
    b.set("k", 2);
    EXPECT_FALSE(onDisk("a", "k")) << "nothing is written before a flush";
    // Flushing through one handle commits the other store as well: b's value is expected on disk
    // although only a was asked.
    ASSERT_TRUE(a.flush());
    EXPECT_EQ(onDisk("a", "k"), "1.0");
    EXPECT_EQ(onDisk("b", "k"), "2.0");

    // Removals and clears reach the file; a set after a clear survives it.
    a.set("gone", true);
    a.set("x", "x");
    ASSERT_TRUE(rt::store::flushAll());
    a.remove("gone");
    b.clear();
    // The order of clear and set matters: if the clear were applied last when saving, "after"
    // would be lost.
    b.set("after", "clear");
    a.set("late", 3);  // not flushed: closeAll saves it
    rt::store::closeAll();
    // "gone" was removed after it had reached the disk, and "late" was saved by closeAll alone.
    EXPECT_EQ(Store::open("a").keys(), (std::vector<std::string>{"k", "late", "x"}));
    EXPECT_EQ(Store::open("b").keys(), std::vector<std::string>{"after"});

    // Handles made before closeAll keep working.
    EXPECT_EQ(a.get("late")->asNumber(), 3);
    EXPECT_TRUE(rt::store::flushAll()) << "nothing pending";
}

TEST_F(StoreTest, ExitingFlushes) {
    Store::open("s").set("k", "v");
    // No flush is called in this test, so the pending value must have been written by the time
    // exit returns.
    rt::Application::instance().exit();
    EXPECT_EQ(onDisk("s", "k"), "v");
}

TEST_F(StoreTest, ValuesThatCannotBeSavedAreRefused) {
    Store s = Store::open("s");
    s.set("k", "kept");
    // JSON has no form for NaN or infinity, and 0xFF never occurs in UTF-8. The last two values
    // hide the bad part inside an object or array, so a look at the outer value is not enough. A
    // plain text of such bytes is accepted, as the "not utf8" case shows.
    const StoreValue bad[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        StoreValue::fromJson(json{{"deep", json::array({1, std::nan("")})}}),
        StoreValue::fromJson(json{{"t", std::string("\xff")}}),
    };
    for (const auto& v : bad) {
        // Cleared on each pass so that every value has to produce its own message.
        rt::log::clear();
        EXPECT_FALSE(s.set("k", v));
        EXPECT_TRUE(rt::log::contains("[rt.store] cannot change 'k' in store 's'"));
    }
    EXPECT_EQ(s.get("k")->asText(), "kept");
}

TEST_F(StoreTest, DamagedDatabaseIsSetAsideAndAFreshOneStarts) {
    // A valid database with a page overwritten, then a file that is no database at all.
    Store s = Store::open("s");
    // Forty values of 500 bytes come to 20000 bytes, enough for the file to reach well past the
    // block overwritten below.
    for (int i = 0; i < 40; ++i) s.set("k" + std::to_string(i), std::string(500, 'a' + i % 26));
    rt::store::closeAll();
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file. The write covers bytes 4096 to 8191 and leaves the SQLite header at
        // the start intact, so the file still looks like a database at first sight.
        std::fstream f(dbFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        f << std::string(4096, '\x5a');
    }
    const std::string damaged = slurp(dbFile());
    const std::string garbage = "this is not a database, only text pretending to be one\n";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            // Saves and closes the first round's fresh database before its file is replaced by
            // plain text.
            rt::store::closeAll();
            std::ofstream(dbFile(), std::ios::binary | std::ios::trunc) << garbage;
        }
        rt::log::clear();
        Store t = Store::open("s");
        EXPECT_TRUE(t.available());
        EXPECT_TRUE(t.keys().empty());
        EXPECT_TRUE(rt::log::contains("[rt.store] stores.sqlite is damaged"));
        // The number counts up, so the second damaged file goes to .corrupt-2 beside .corrupt-1.
        // The copy must match the damaged bytes exactly.
        fs::path aside = dbFile().string() + ".corrupt-" + std::to_string(round);
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(slurp(aside), round == 1 ? damaged : garbage);
        ASSERT_TRUE(t.set("fresh", round));
        ASSERT_TRUE(t.flush());
    }
    rt::store::closeAll();
    EXPECT_EQ(Store::open("s").get("fresh")->asNumber(), 2);
}

// Opens store "s" in `dir` and checks that it reads as empty and refuses writes, without setting
// anything aside.
void expectUnavailable(const fs::path& dir) {
    // Closing comes before the change of directory, so the open below cannot be served by a store
    // loaded from the earlier folder.
    rt::store::closeAll();
    rt::store::setDirectory(dir);
    rt::log::clear();
    Store s = Store::open("s");
    EXPECT_FALSE(s.available());
    EXPECT_TRUE(rt::log::contains("[rt.store] stores are unavailable"));
    EXPECT_FALSE(s.get("k"));
    EXPECT_TRUE(s.keys().empty());
    // Cleared again so that the next message has to come from the refused set and not from the
    // open.
    rt::log::clear();
    EXPECT_FALSE(s.set("k", 2));
    EXPECT_TRUE(rt::log::contains("database is unavailable"));
    EXPECT_TRUE(s.flush()) << "nothing was accepted, so nothing is pending";
    ::chmod(dir.c_str(), 0700);
    // The mode is put back to 0700 first, because a folder with mode 0 cannot be searched for the
    // set-aside file.
    EXPECT_FALSE(fs::exists(dir.string() + "/stores.sqlite.corrupt-1")) << "not damaged, only unavailable";
}

TEST_F(StoreTest, UnavailableDatabaseReadsEmptyAndRefusesWrites) {
    {
        SCOPED_TRACE("a file where the folder should be");
        std::ofstream(tmp.path() / "file") << "x";
        expectUnavailable(tmp.path() / "file");
    }
    {
        SCOPED_TRACE("the database is a folder");
        // The inner folder makes the one at the database path non-empty, so it cannot be removed
        // as an empty directory either.
        fs::create_directories(tmp.path() / "d" / "stores.sqlite" / "inside");
        expectUnavailable(tmp.path() / "d");
    }
}

TEST_F(StoreTest, UnreadableFolderReadsEmpty) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: chmod 0 does not stop reads";
    const fs::path dir = tmp.path() / "locked";
    rt::store::setDirectory(dir);
    // Leaves a real value behind under the same store and key that expectUnavailable reads, so a
    // read that got through would be noticed.
    Store::open("s").set("k", 1);
    rt::store::closeAll();
    ASSERT_EQ(::chmod(dir.c_str(), 0), 0);
    expectUnavailable(dir);
}

}  // namespace

namespace washday_test {

TEST_F(StoreTest, TheStoreFileAndItsFoldersArePrivateToTheUser) {
    // Neither "new" nor "app-storage" exists yet, so opening the store has to create both, and
    // both modes are checked.
    const fs::path dir = tmp.path() / "new" / "app-storage";
    rt::store::setDirectory(dir);
    ASSERT_TRUE(Store::open("s").set("k", 1));
    ASSERT_TRUE(rt::store::flushAll());
    auto mode = [](const fs::path& p) {
        struct stat st {};
        // A failed stat gives -1, which matches no mode, so a missing file fails the comparison.
        // The mask drops the file type bits.
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(tmp.path() / "new"), 0700);
    EXPECT_EQ(mode(dir), 0700);
    EXPECT_EQ(mode(dir / "stores.sqlite"), 0600);
    // SQLite normally deletes the -wal file when the last connection closes, so it is checked
    // before closeAll.
    EXPECT_EQ(mode(dir / "stores.sqlite-wal"), 0600);
    rt::store::closeAll();

    // A store file left readable by everyone (by an older build) is narrowed when it is opened.
    ASSERT_EQ(::chmod((dir / "stores.sqlite").c_str(), 0644), 0);
    EXPECT_EQ(Store::open("s").get("k")->asNumber(), 1);
    EXPECT_EQ(mode(dir / "stores.sqlite"), 0600);
}

TEST_F(StoreTest, AnUnusableDataFolderIsNamedAndSaysProgressIsNotKept) {
    std::ofstream(tmp.path() / "file") << "x";
    // The parent is a regular file, so the folder cannot be created. Opening the store is enough
    // to log this; no read or write is needed.
    rt::store::setDirectory(tmp.path() / "file" / "app-storage");
    Store::open("s");
    EXPECT_TRUE(rt::log::contains("the data folder " + (tmp.path() / "file" / "app-storage").string() +
                                  " cannot be used"));
    EXPECT_TRUE(rt::log::contains("progress will not be kept"));
}

}  // namespace washday_test

/*
 * Checks the file layer against real folders: each fixture test points the process-wide data
 * directory at "data" in a temporary folder, with an "outside" folder beside it that must stay
 * untouched. Files are named by a Root and a relative path, and results are checked both through
 * rt::files and directly on disk. Tests clear the log before an action whose message they look
 * for, so an older message cannot satisfy the check. The last test uses no fixture; it changes
 * environment variables and puts them back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/core/Log.h"
#include "runtime/files/Roots.h"
#include "runtime/files/TempDir.h"

namespace fs = std::filesystem;
using rt::files::Entry;
using rt::files::Root;

namespace {

// A file that cannot be opened gives an empty string, so comparing with non-empty text also fails
// when the file is gone.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An ofstream does not create folders, so the parents come first. The unnamed stream closes at the
// end of its statement, which puts the bytes on disk before returning.
void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so nothing is written under an
        // unusable path.
        ASSERT_TRUE(tmp.ok());
        rt::log::clear();
        rt::log::setEcho(false);
        data = tmp.path() / "data";
        outside = tmp.path() / "outside";
        // Only "outside" is created here; "data" stays absent so that the first test can show that
        // resolving does not create it.
        spit(outside / "secret.txt", "outside");
        rt::files::setDataDirectory(data);
    }
    // The data directory is held outside the fixture and would otherwise carry over into the next
    // test of the process.
    void TearDown() override { rt::files::setDataDirectory({}); }

    fs::path docs() const { return data / "documents"; }

    washday_test::TempDir tmp;
    fs::path data, outside;
};

TEST_F(FilesTest, RootsLieUnderTheDataDirectory) {
    EXPECT_EQ(rt::files::dataDirectory(), data);
    EXPECT_EQ(rt::files::roots().rootPath(Root::AppStorage), data / "app-storage");
    EXPECT_EQ(*rt::files::resolve(Root::User, "a/./b//c"), data / "user" / "a" / "b" / "c");
    // A ".." is accepted as long as the path stays inside the root, even though "a" does not
    // exist.
    EXPECT_EQ(*rt::files::resolve(Root::Documents, "a/../b"), docs() / "b");
    EXPECT_EQ(*rt::files::resolve(Root::Documents, ""), docs());
    // Nothing exists yet: resolving must not need the root.
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(FilesTest, EscapesAreRefusedAndTouchNothingOutside) {
    fs::create_directories(docs() / "inner");
    fs::create_directory_symlink(outside, docs() / "away");
    fs::create_symlink(outside / "secret.txt", docs() / "leak.txt");
    // The target does not exist, so a write that followed this link would create
    // outside/missing.txt; the check after the loop looks for it.
    fs::create_symlink(outside / "missing.txt", docs() / "dangling.txt");
    // A relative link is read from the folder that holds it: from data/documents/inner, three
    // steps up is the temporary folder, then "outside".
    fs::create_directory_symlink("../../../outside", docs() / "inner" / "up");

    // The cases climb with "..", start at "/", hold a zero byte, or pass through the links made
    // above. The explicit length 3 keeps "a\0b" from ending at its zero byte.
    const std::string cases[] = {
        "../x",
        "a/../../x",
        "./../documents/../../outside/secret.txt",
        "/etc/passwd",
        std::string("a\0b", 3),
        "away/secret.txt",
        "away/new.txt",
        "leak.txt",
        "dangling.txt",
        "inner/up/secret.txt",
    };
    for (const std::string& rel : cases) {
        SCOPED_TRACE(rel);
        rt::log::clear();
        EXPECT_FALSE(rt::files::resolve(Root::Documents, rel));
        // The log is emptied for each case, and this runs before the other calls, so the message
        // must come from resolve itself.
        EXPECT_TRUE(rt::log::contains("[rt.files] refused path documents/"));
        EXPECT_FALSE(rt::files::readAll(Root::Documents, rel));
        EXPECT_FALSE(rt::files::writeAll(Root::Documents, rel, "pwned"));
        EXPECT_FALSE(rt::files::exists(Root::Documents, rel));
        EXPECT_FALSE(rt::files::removeTree(Root::Documents, rel));
    }
    // Unchanged text shows that neither writeAll nor removeTree reached the file through "away",
    // "leak.txt" or "inner/up".
    EXPECT_EQ(slurp(outside / "secret.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
    // From documents, both "../x" and "a/../../x" would land here.
    EXPECT_FALSE(fs::exists(data / "x"));
}

TEST_F(FilesTest, LinksThatStayInsideAreFollowed) {
    fs::create_directories(docs() / "real");
    fs::create_directory_symlink("real", docs() / "alias");
    ASSERT_TRUE(rt::files::writeAll(Root::Documents, "alias/a.txt", "via link"));
    EXPECT_EQ(slurp(docs() / "real" / "a.txt"), "via link");

    // A data directory reached through a link is fine too.
    fs::create_directory_symlink(data, tmp.path() / "data-link");
    // The root's spelling now differs from its real location, so comparing a link-free path with
    // the spelled root would wrongly refuse this read.
    rt::files::setDataDirectory(tmp.path() / "data-link");
    EXPECT_EQ(*rt::files::readAll(Root::Documents, "real/a.txt"), "via link");
}

TEST_F(FilesTest, WriteThenReadMakesFoldersAndLeavesNoTemporaries) {
    // Nine bytes with a zero, a byte that is not valid UTF-8 and a newline; without the length the
    // string would stop after "bin".
    const std::string bytes("bin\0ary\xff\n", 9);
    ASSERT_TRUE(rt::files::writeAll(Root::User, "deep/er/file.bin", bytes));
    EXPECT_EQ(*rt::files::readAll(Root::User, "deep/er/file.bin"), bytes);
    // Writing nothing must leave an empty file, which reads back as an empty string and not as a
    // failed read.
    ASSERT_TRUE(rt::files::writeAll(Root::User, "deep/er/file.bin", ""));
    EXPECT_EQ(*rt::files::readAll(Root::User, "deep/er/file.bin"), "");
    // The whole listing is compared, so a leftover temporary file would show up as a second entry.
    EXPECT_EQ(*rt::files::list(Root::User, "deep/er"), (std::vector<Entry>{{"file.bin", false}}));
    // The mask drops the set-id and sticky bits; what remains must be read and write for the owner
    // alone.
    EXPECT_EQ(fs::status(data / "user" / "deep/er/file.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWritesKeepTheOldFile) {
    ASSERT_TRUE(rt::files::writeAll(Root::Documents, "keep.txt", "old"));

    // Target is a folder.
    ASSERT_TRUE(rt::files::makeDirs(Root::Documents, "folder/child"));
    rt::log::clear();
    EXPECT_FALSE(rt::files::writeAll(Root::Documents, "folder", "x"));
    EXPECT_TRUE(rt::log::contains("[rt.files] could not write documents/folder"));
    EXPECT_TRUE(fs::is_directory(docs() / "folder" / "child"));

    // A file in the way of a folder.
    EXPECT_FALSE(rt::files::writeAll(Root::Documents, "keep.txt/sub.txt", "x"));
    EXPECT_EQ(slurp(docs() / "keep.txt"), "old");

    // The disk "fills up" half way through (a file size limit works even for root).
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call fails instead and the code under test can report it.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard limit again. The 100000 bytes written below go well past 4096.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    rt::log::clear();
    bool wrote = rt::files::writeAll(Root::Documents, "keep.txt", std::string(100000, 'n'));
    // The limit covers the whole process, so it is lifted before any check can write output, and
    // before the signal gets its old action back.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(rt::log::contains("could not write documents/keep.txt"));
    // Messages name a file by root and relative path and must not reveal the real data directory.
    EXPECT_FALSE(rt::log::contains(data.string()));
    EXPECT_EQ(slurp(docs() / "keep.txt"), "old");
    std::vector<Entry> expected{{"folder", true}, {"keep.txt", false}};
    EXPECT_EQ(*rt::files::list(Root::Documents, ""), expected);
}

TEST_F(FilesTest, FoldersListRemoveAndMissingThings) {
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "t/b.txt", "b"));
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "t/a/c.txt", "c"));
    EXPECT_EQ(*rt::files::list(Root::AppStorage, "t"), (std::vector<Entry>{{"a", true}, {"b.txt", false}}));
    EXPECT_TRUE(rt::files::exists(Root::AppStorage, "t/a/c.txt"));

    EXPECT_FALSE(rt::files::remove(Root::AppStorage, "t/a"));  // not empty
    EXPECT_TRUE(rt::files::remove(Root::AppStorage, "t/b.txt"));
    EXPECT_TRUE(rt::files::removeTree(Root::AppStorage, "t/a"));
    // An emptied folder gives an empty list, while a missing one, checked below, gives no list at
    // all.
    EXPECT_EQ(*rt::files::list(Root::AppStorage, "t"), std::vector<Entry>{});
    // Both "" and "." name the root itself, which neither remove nor removeTree may delete.
    EXPECT_FALSE(rt::files::remove(Root::AppStorage, ""));
    EXPECT_FALSE(rt::files::removeTree(Root::AppStorage, "."));
    EXPECT_TRUE(fs::is_directory(data / "app-storage"));

    rt::log::clear();
    EXPECT_FALSE(rt::files::readAll(Root::AppStorage, "t/none.txt"));
    EXPECT_TRUE(rt::log::contains("could not read app-storage/t/none.txt"));
    EXPECT_FALSE(rt::files::list(Root::AppStorage, "none"));
    EXPECT_FALSE(rt::files::remove(Root::AppStorage, "none"));
    EXPECT_FALSE(rt::files::readAll(Root::AppStorage, "t"));  // a folder
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "f", "x"));
    // A plain file blocks makeDirs both as the last part of the path and as a parent.
    EXPECT_FALSE(rt::files::makeDirs(Root::AppStorage, "f"));
    EXPECT_FALSE(rt::files::makeDirs(Root::AppStorage, "f/g"));
}

TEST(FilesDefaults, DataDirectoryFollowsXdgDataHome) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable stays distinct from an empty one.
    auto get = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    auto xdg = get("XDG_DATA_HOME"), home = get("HOME");
    setenv("HOME", "/home/kid", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(rt::files::Roots::defaultDataDirectory(), fs::path("/xdg/data/washday"));
    // A relative XDG_DATA_HOME is ignored, so the default falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(rt::files::Roots::defaultDataDirectory(), fs::path("/home/kid/.local/share/washday"));
    unsetenv("XDG_DATA_HOME");
    rt::files::Roots fresh;
    EXPECT_EQ(fresh.dataDirectory(), fs::path("/home/kid/.local/share/washday"));
    // The checks above are EXPECTs, which carry on after a failure, so the variables are restored
    // either way.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace

// Text files of a 16-bit big-endian length and UTF-8 text: round trips, the 65,535-byte limit,
// missing and damaged files.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/files/TempDir.h"
#include "runtime/files/TextFile.h"

namespace {

using rt::files::Root;

// Each damaged file is written raw with writeAll, past the length check in writeTextFile, so the
// reader alone has to notice it.
TEST(TextFile, RoundTripsAndKnowsMissingFromDamaged) {
    washday_test::TempDir tmp;
    ASSERT_TRUE(tmp.ok());
    rt::files::setDataDirectory(tmp.path());
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "a/b.txt"), "") << "a missing file is the empty text";
    const std::string text = "h\xC3\xA9llo, 12_345";
    ASSERT_TRUE(rt::files::writeTextFile(Root::AppStorage, "a/b.txt", text));
    auto bytes = rt::files::readAll(Root::AppStorage, "a/b.txt");
    ASSERT_TRUE(bytes);
    // The prefix counts bytes, not characters: the accented letter takes two, so 13 characters
    // make 14 bytes, 0x000E.
    EXPECT_EQ(bytes->substr(0, 2), std::string("\x00\x0E", 2));
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "a/b.txt"), text);

    // The prefix promises 9 bytes but 3 follow. The literal is split because "\x09abc" would take
    // the letters as more hex digits.
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "short.txt", std::string("\x00\x09" "abc", 5)));
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "short.txt"), std::nullopt) << "shorter than it says";
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "one.txt", "x"));
    // One byte cannot hold the two-byte length.
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "one.txt"), std::nullopt);
    ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, "more.txt", std::string("\x00\x02" "abcd", 6)));
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "more.txt"), "ab") << "bytes after the text are ignored";
    // A refused path is a failure, unlike a missing file, which reads as "".
    EXPECT_EQ(rt::files::readTextFile(Root::AppStorage, "../outside.txt"), std::nullopt);

    // 65535 is the largest 16-bit length. 65536 would wrap to 0, so it must be refused before a
    // file appears.
    EXPECT_TRUE(rt::files::writeTextFile(Root::AppStorage, "max.txt", std::string(65535, 'a')));
    EXPECT_FALSE(rt::files::writeTextFile(Root::AppStorage, "over.txt", std::string(65536, 'a')));
    EXPECT_FALSE(rt::files::exists(Root::AppStorage, "over.txt"));
    rt::files::setDataDirectory({});
}

}  // namespace

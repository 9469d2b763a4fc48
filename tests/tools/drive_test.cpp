/*
 * Plays short drive scripts inside the test process against the demo scene, then checks the
 * returned status and the captured text. Scripts reach nodes by the names the scene sets, as in
 * demo.tapCount.text, so renaming a node there breaks the scripts here. Status 0 is a full run, 1
 * a check that did not hold, and 2 a line that is malformed or can't be carried out.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "DemoScene.h"
#include "washday-drive/Driver.h"

namespace {
struct Outcome {
    int status;
    std::string out, err;
};
// The scene is made inside the boot callback, not once beforehand, so every boot gets new nodes
// with the count at 0. The name t.drive is what messages put before a line number, and the
// expected texts below rely on it.
Outcome runScript(const std::string& script) {
    drive::Options o;
    o.boot = [](rt::Stage& s) { s.addChild(washday::makeDemoScene()); };
    std::ostringstream out, err;
    int status = drive::run(script, "t.drive", o, out, err);
    return {status, out.str(), err.str()};
}
}  // namespace

TEST(Drive, ScriptPlaysAndChecks) {
    // A name of this process's own: test runs of other checkouts share the temporary folder.
    auto shot = (std::filesystem::temp_directory_path() /
                 ("washday-drive-test-" + std::to_string(getpid()) + ".png")).string();
    // One tap does two things the script checks: the count goes from 0 to 1 and the sun's scale
    // from 1.0 to 1.1, which must be seen within 500 ms. The first restart has to bring the count
    // back to 0. The store is written before the second restart and read after it, so that order
    // is what shows it persists.
    auto r = runScript("# a comment\ntick 2\nprint demo.title.text\ntap demo.sun\nexpect demo.tapCount.text 1\n"
                       "until demo.sun.scaleX 1.1 500\nwait 100\nprint demo.frame\nshot " + shot + "\nrestart\n"
                       "expect demo.tapCount.text 0\nset demo.sun.x 40\nexpect demo.sun.x 40\nset-store levelsss selectCnt 3\nrestart\n"
                       "print-store levelsss selectCnt\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("demo.title.text = Washday"), std::string::npos);
    EXPECT_NE(r.out.find("demo.frame = 1"), std::string::npos);
    EXPECT_NE(r.out.find("levelsss selectCnt = 3"), std::string::npos) << "a stored value outlives a restart";
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

TEST(Drive, AFaultyLineStopsTheScriptBeforeAnythingRuns) {
    auto shot = (std::filesystem::temp_directory_path() / "washday-drive-early.png").string();
    // The name is the same on each run, so a picture left by an earlier one would make the last
    // check fail for no reason.
    std::filesystem::remove(shot);
    // Only the third line is bad. The first two are valid and would leave a picture behind if
    // lines were carried out as they are read.
    auto r = runScript("shot " + shot + "\ntick 2\nwait forever\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("t.drive:3: wait needs milliseconds"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// With a `server` line the dev server runs for the script; its requests are listed in order of
// arrival, and without one nothing at all goes out.
TEST(Drive, TheDevServerAnswersAndListsItsRequests) {
    // Setting the answer for a path is not itself a request, so the list stays empty and prints
    // nothing.
    auto r = runScript("server\nserver /consent.php status 503\nprint-requests\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "") << "the demo scene asks nothing";
}

TEST(Drive, FailuresAndBadLines) {
    struct Case { const char* script; int status; const char* says; };
    // The first three rows are checks that fail while the script runs, hence status 1; the rest
    // give 2, including a set whose node or property the scene lacks. The count 4294967696 is 2^32
    // + 400: cut to 32 bits it would become 400 and pass as valid, so the row shows that the range
    // is tested on the full number.
    const Case cases[] = {
        {"expect demo.tapCount.text 5\n", 1, "expect failed at t.drive:1: demo.tapCount.text = 0, expected 5"},
        {"until demo.tapCount.text 5 200\n", 1, "until failed at t.drive:1: demo.tapCount.text = 0 after 200 ms"},
        {"expect demo.nothing.x 1\n", 1, "demo.nothing.x = (absent)"},
        {"tick\n", 2, "t.drive:1: tick needs a frame count"},
        {"jump 3\n", 2, "t.drive:1: unknown command 'jump'"},
        {"tick 1\ndrag 1 2 3\n", 2, "t.drive:2: drag needs X1 Y1 X2 Y2 STEPS"},
        {"key sideways\n", 2, "unknown key 'sideways'"},
        {"set-store levelsss selectCnt\n", 2, "set-store needs STORE KEY NUMBER"},
        {"set demo.sun\n", 2, "t.drive:1: set needs PATH.PROPERTY NUMBER"},
        {"set demo.nothing.x 1\n", 2, "set: nothing at 'demo.nothing'"},
        {"set demo.sun.colour 1\n", 2, "set: 'demo.sun' has no property 'colour' to set"},
        // Numbers are read whole and within their limits, never wrapped or run for ages.
        {"tick 4294967696\n", 2, "t.drive:1: tick needs a frame count, a whole number from 0 to 1000000"},
        {"tick 5abc\n", 2, "t.drive:1: tick needs a frame count"},
        {"wait 1e308\n", 2, "t.drive:1: wait needs milliseconds, a number from 0 to 3600000"},
        {"until demo.frame 2 1e12\n", 2, "t.drive:1: until needs a time limit in ms"},
        {"drag 1 2 3 4 0\n", 2, "STEPS a whole number from 1 to 10000"},
        {"tap 10\n", 2, "t.drive:1: tap needs X Y"},
        {"move 1 2 3\n", 2, "t.drive:1: move needs X Y"},
        {"restart now\n", 2, "unknown command 'restart'"},
        {"server /consent.php hold\n", 2, "t.drive:1: server /consent.php: the script has no 'server' line"},
        {"print-requests\n", 2, "print-requests: the script has no 'server' line"},
        {"server\nserver /a status 99\n", 2, "t.drive:2: server /a status needs a whole number from 100 to 599"},
        {"server\nserver /a sideways\n", 2, "t.drive:2: server /a: expected status CODE"},
        {"server\nserver nopath hold\n", 2, "t.drive:2: server needs PATH"},
    };
    for (auto& c : cases) {
        // Each row gets its own run and scene, so no row depends on what an earlier one changed.
        auto r = runScript(c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        // Searches both streams joined, so a row need not say which of them carries its message.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.script << " -> " << r.out << r.err;
    }
}

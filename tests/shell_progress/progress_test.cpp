/*
 * Checks how the main timeline loads its progress from the store "levelsss", raises its counters
 * and writes them back. Values put into seed() are moved into the store at boot, before
 * shell::main is built, because its constructor reads them. Game then holds the harness and the
 * timeline, and the tests change fields, call incFun() or incFun1() and compare memory with the
 * store. A restart builds a new timeline over the same store, which separates what is saved from
 * what lives only in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"
#include "shell/main.h"

namespace {

using rt::store::Store;
using rt::store::StoreValue;

// Values put into the store "levelsss" before the main timeline is built.
std::map<std::string, StoreValue>& seed() {
    // The boot function is a plain function without arguments of its own for the test, so the
    // values reach it through this shared map. It has to be filled before a Game is built.
    static std::map<std::string, StoreValue> s;
    return s;
}

// A bare main timeline without its start-up script: only its progress store acts.
void bootMain(rt::Stage& stage) {
    auto st = Store::open("levelsss");
    // The order matters: a value stored after shell::main is built would not be loaded. The map is
    // emptied once used, so a restart reads what the game saved and not the seed again.
    for (auto& [k, v] : seed()) st.set(k, v);
    seed().clear();
    auto m = std::make_shared<shell::main>();
    m->setName("main");
    m->addFrameScript(1, std::function<void()>());
    stage.addChild(m);
}

struct Game {
    Game()
        : h([] {
              rt::testing::HarnessOptions o;
              o.boot = bootMain;
              return o;
          }()) {
        EXPECT_TRUE(h.ok()) << h.error();
        refind();
    }
    // A restart makes a new timeline, so the old pointer must be replaced. The ASSERT sits in this
    // function because a constructor cannot hold one; it leaves only refind(), so a caller has to
    // check for the failure itself.
    void refind() {
        m = std::dynamic_pointer_cast<shell::main>(h.find("main"));
        ASSERT_TRUE(m);
    }
    // What the store holds for the key (none when absent).
    std::optional<double> stored(const std::string& key) {
        auto v = Store::open("levelsss").get(key);
        if (!v) return std::nullopt;
        // A key that holds something other than a number reads as -999, which keeps it apart from
        // an absent key.
        return v->asNumber(-999);
    }
    // A scene's ending as the scenes do it: a first completion turns its flag to 2 and saves.
    void finish(int flag) {
        // share() gives null outside 1 to 9, so flag must lie in that range. A flag already at 2
        // skips incFun(), which is why a replay raises nothing.
        if (*m->share(flag) == 1) {
            *m->share(flag) = 2;
            m->incFun();
        }
    }
    // Declared before m, so the harness is built first and the timeline reference is released
    // before the harness goes.
    rt::testing::Harness h;
    std::shared_ptr<shell::main> m;
};

TEST(ShellProgress, FreshStoreGivesTheFirstValues) {
    Game g;
    ASSERT_TRUE(g.m);
    EXPECT_EQ(g.m->selectCnt, 1);
    EXPECT_EQ(g.m->selectCnt1, 1);
    EXPECT_EQ(g.m->scCount, 0);
    EXPECT_EQ(g.m->timeVar, 0);
    EXPECT_EQ(g.m->manVar, 1);
    EXPECT_EQ(g.m->dressVar, 1);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(*g.m->share(n), 1) << n;
    EXPECT_EQ(g.m->share(0), nullptr);
    EXPECT_EQ(g.m->share(10), nullptr);
    EXPECT_FALSE(g.m->lvar);
}

TEST(ShellProgress, StoredValuesLoadWithIntSemanticsAndBadValuesReadAsDefaults) {
    seed() = {{"selectCnt", 5.5},          {"selectCnt1", std::string("3")}, {"scCount", 2.9},
              {"timeVar", 12.25},          {"manVar", -1.5},                {"dressVar", 4294967298.0},
              {"share1", 2},               {"share2", nullptr},             {"share3", true},
              {"share4", 2147483648.0},    {"share9", 2}};
    rt::log::clear();
    Game g;
    ASSERT_TRUE(g.m);
    EXPECT_EQ(g.m->selectCnt, 5.5) << "a Number field keeps its fraction";
    EXPECT_EQ(g.m->selectCnt1, 1) << "text under an int key reads as its default";
    // Int fields cut toward zero, so 2.9 gives 2 and -1.5 gives -1.
    EXPECT_EQ(g.m->scCount, 2);
    EXPECT_EQ(g.m->timeVar, 12.25);
    EXPECT_EQ(g.m->manVar, -1);
    // 4294967298 is 2 to the 32nd plus 2, so 2 is left. In the same way 2147483648 in share4 is
    // one above the largest int and turns into -2147483648.
    EXPECT_EQ(g.m->dressVar, 2) << "wraps at 32 bits";
    EXPECT_EQ(g.m->share1, 2);
    EXPECT_EQ(g.m->share2, 1) << "null counts as no value";
    EXPECT_EQ(g.m->share3, 1) << "a boolean is not a number";
    EXPECT_EQ(g.m->share4, -2147483648);
    EXPECT_EQ(g.m->share9, 2);
    EXPECT_TRUE(rt::log::contains("key \"selectCnt1\" holds \"3\", not a number"));
    EXPECT_TRUE(rt::log::contains("key \"share3\" holds true, not a number"));
}

// The blocks share one game and build on each other's values, so their order counts.
TEST(ShellProgress, IncFunRaisesTheStoredCounterAndWritesTheFlags) {
    Game g;
    ASSERT_TRUE(g.m);
    {
        SCOPED_TRACE("the stored counter plus one replaces a counter raised in memory");
        Store::open("levelsss").set("selectCnt", 6);
        g.m->selectCnt = 7;
        g.m->share7 = 2;
        g.m->incFun();
        // The store held 6, and 6 + 1 = 7. Counting on from the 7 in memory would have given 8.
        EXPECT_EQ(g.m->selectCnt, 7);
        EXPECT_EQ(g.stored("selectCnt"), 7);
        EXPECT_EQ(g.stored("share7"), 2);
        for (const char* k : {"manVar", "dressVar", "share1", "share9"}) EXPECT_EQ(g.stored(k), 1) << k;
        EXPECT_FALSE(g.stored("scCount")) << "written only while scCount > 0";
        EXPECT_FALSE(g.stored("timeVar"));
        EXPECT_FALSE(g.stored("selectCnt1")) << "incFun never writes the second counter";
    }
    {
        SCOPED_TRACE("lvar at 8 adds one more and clears itself");
        Store::open("levelsss").set("selectCnt", 8);
        g.m->selectCnt = 8;
        g.m->lvar = true;
        g.m->incFun();
        // 8 + 1 = 9, and lvar adds one more, which takes the counter to 10.
        EXPECT_EQ(g.m->selectCnt, 10);
        EXPECT_EQ(g.stored("selectCnt"), 10);
        EXPECT_FALSE(g.m->lvar);
    }
    {
        SCOPED_TRACE("at 9 or more the counter stays but the flags are written");
        g.m->selectCnt = 9;
        g.m->share4 = 2;
        g.m->scCount = 3;
        g.m->timeVar = 1.5;
        g.m->lvar = true;
        // Memory and store differ on purpose: the 9 in memory alone stops the raise, and the 4 in
        // the store is neither read back nor overwritten.
        Store::open("levelsss").set("selectCnt", 4);
        g.m->incFun();
        EXPECT_EQ(g.m->selectCnt, 9);
        EXPECT_EQ(g.stored("selectCnt"), 4);
        EXPECT_TRUE(g.m->lvar) << "lvar waits for an incFun that raises the counter";
        EXPECT_EQ(g.stored("share4"), 2);
        EXPECT_EQ(g.stored("scCount"), 3);
        EXPECT_EQ(g.stored("timeVar"), 1.5);
    }
    {
        SCOPED_TRACE("incFun1 writes only the second counter");
        g.m->selectCnt1 = 2;
        g.m->share5 = 2;
        g.m->incFun1();
        EXPECT_EQ(g.stored("selectCnt1"), 2);
        // share5 is 2 in memory, but the store still has the 1 that an earlier incFun() wrote.
        EXPECT_EQ(g.stored("share5"), 1);
    }
}

TEST(ShellProgress, ScenesInOrderUnlockOnceAndSurviveARestart) {
    Game g;
    ASSERT_TRUE(g.m);
    // Scene n's flag: 1 share1, 2 share2, 3 share3, 4 share5, 5 share6, 6 share7, 7 share8, 8 share9.
    const int flags[] = {1, 2, 3, 5, 6, 7, 8, 9};
    // Eight flags take the counter from 1 to 9. share4 belongs to no scene here and stays at 1.
    double counter = 1;
    for (int flag : flags) {
        g.finish(flag);
        EXPECT_EQ(g.m->selectCnt, ++counter) << "share" << flag;
    }
    EXPECT_EQ(g.m->selectCnt, 9);
    g.finish(1);  // a replay of a finished scene raises nothing
    EXPECT_EQ(g.m->selectCnt, 9);
    g.m->selectCnt1 = 3;
    g.m->incFun1();
    g.m->lev = 6;  // not stored

    ASSERT_TRUE(g.h.restart());
    ASSERT_NO_FATAL_FAILURE(g.refind());
    EXPECT_EQ(g.m->selectCnt, 9);
    EXPECT_EQ(g.m->selectCnt1, 3);
    for (int flag : flags) EXPECT_EQ(*g.m->share(flag), 2) << flag;
    EXPECT_EQ(g.m->share4, 1);
    EXPECT_EQ(g.m->lev, 1);
}

TEST(ShellProgress, AnUnavailableStoreKeepsTheGameGoingOnItsValuesInMemory) {
    Game g;
    ASSERT_TRUE(g.m);
    const auto blocked = std::filesystem::path(g.h.dataDir()) / "not-a-folder";
    std::ofstream(blocked) << "x";
    // Open stores are closed before the directory changes, so the next open has to go to the new
    // path. That path is a plain file, so no store can be made below it.
    rt::store::closeAll();
    rt::store::setDirectory(blocked);
    rt::log::clear();

    auto m = std::make_shared<shell::main>();
    EXPECT_TRUE(rt::log::contains("[main] the store \"levelsss\" cannot be read"));
    EXPECT_EQ(m->selectCnt, 1);
    m->share1 = 2;
    m->incFun();
    // With no stored counter to add to, the raise starts from the value in memory: 1 + 1 = 2.
    EXPECT_EQ(m->selectCnt, 2) << "the counter goes on in memory";
    EXPECT_TRUE(rt::log::contains("[main] progress could not be saved to the store \"levelsss\""));
    m->incFun1();
    EXPECT_EQ(m->share1, 2);
    // The directory setting is process-wide and would otherwise make the stores of later tests
    // fail.
    rt::store::useDefaultDirectory();
}

}  // namespace

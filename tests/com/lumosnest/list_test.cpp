// The more-games list and its cache: a cached list opens the screen before any answer, merges keep
// the cached order first, icons come from the disk or through the retry queue, and cache files of
// any kind are read safely.
#include "com/lumosnest/LumosTestSupport.h"

#include <filesystem>

#include "runtime/media/Media.h"
#include "runtime/net/Net.h"

namespace lumostest {
namespace {

using Fault = CrossPromo::Fault;
namespace fs = std::filesystem;

std::string info(int campaign, int game, const std::string& title = "Cached") {
    auto g = GameInfo::fromJson(entry(campaign, game, title, "http://127.0.0.1:1/icon.png"));
    return g->toInfoJson().dump();
}

TEST_F(LumosGame, ACachedListOpensTheScreenBeforeAnyAnswerAndWithTheServerGone) {
    start();
    untilStarted();
    openScreen();
    // All ten icons must have arrived before the restart: the passes below expect ten icons
    // without a single icon request, so the pictures have to be on the disk by then.
    ASSERT_TRUE(h->runUntil([&] { return more()->view().skin()->icons == 10; }, 10000)) << "every icon arrives";
    h->back();

    // The next start: the server holds its answers, then is gone altogether.
    for (Fault f : {Fault::Hold, Fault::Refuse}) {
        SCOPED_TRACE(f == Fault::Hold ? "held" : "refused");
        // The fault is set before the restart, so the new run's requests already meet it. Clearing
        // the requests drops the first run's icon downloads, which would spoil the count of 0
        // below.
        switches(fault(f));
        server.clearRequests();
        ASSERT_TRUE(h->restart());
        untilStarted();
        EXPECT_TRUE(LumosNest::moreGamesEnable()) << "the cache enables the screen";
        openScreen();
        EXPECT_TRUE(screenOpen());
        EXPECT_EQ(more()->viewList().front(), "101_11");
        h->tick(3);
        EXPECT_EQ(more()->view().skin()->icons, 10) << "the icons come from the disk";
        EXPECT_EQ(count("icons"), 0);
        server.releaseHeld();
    }
}

TEST_F(ScreenRun, CachedGamesGoFirstAndTheListFileTakesTheServersOrder) {
    start();
    // The cache files must exist before make(), because the list is expected to be filled right
    // after it, with no tick or answer in between.
    writeCache("list_" + kKey + ".jsn", "1_1,2_2");
    writeCache("1/1/info.jsn", info(1, 1, "A"));
    writeCache("2/2/info.jsn", info(2, 2, "B"));
    auto& m = make();
    EXPECT_EQ(m.viewList(), (std::vector<std::string>{"1_1", "2_2"}));
    EXPECT_TRUE(LumosNest::moreGamesEnable());

    // The server's order is 2, 3, 1. The display list leaves 1_1 and 2_2 where they stand and
    // appends the unknown 3_3, while the file is written as 2_2,3_3,1_1.
    auto answer = listOf({entry(2, 2, "B"), entry(3, 3, "C"), entry(1, 1, "A")});
    m.newGamesListFromServer(answer);
    EXPECT_EQ(m.viewList(), (std::vector<std::string>{"1_1", "2_2", "3_3"}));
    EXPECT_EQ(readCache("list_" + kKey + ".jsn"), "2_2,3_3,1_1");

    // The same answer again changes nothing and writes nothing.
    ASSERT_TRUE(rt::files::remove(m.place(), MoreGamesApp::DIRECTORY + "/list_" + kKey + ".jsn"));
    // The file was deleted just before, so a second write would show up as content; the empty read
    // proves that an unchanged answer skips it.
    m.newGamesListFromServer(answer);
    EXPECT_EQ(readCache("list_" + kKey + ".jsn"), "") << "not written again";

    // A dropped game stays on the screen for this run; the list file no longer names it.
    m.newGamesListFromServer(listOf({entry(3, 3, "C"), entry(1, 1, "A")}));
    EXPECT_EQ(m.viewList().size(), 3u);
    EXPECT_EQ(readCache("list_" + kKey + ".jsn"), "3_3,1_1");
    // No games: the list file is emptied, the display list keeps its games.
    m.newGamesListFromServer(listOf({}));
    EXPECT_EQ(readCache("list_" + kKey + ".jsn"), "");
    EXPECT_EQ(m.viewList().size(), 3u);
    // A newer icon stamp or another badge replaces the record; a new title alone does not.
    auto before = m.record("1_1");
    // Records are compared by identity, not by content: the same object must come back. The next
    // answer also gives a stamp and a badge, so a new object takes its place and brings the new
    // title along.
    m.newGamesListFromServer(listOf({entry(1, 1, "Renamed")}));
    EXPECT_EQ(m.record("1_1"), before);
    m.newGamesListFromServer(listOf({entry(1, 1, "Renamed", "", "2024-01-01", 1)}));
    EXPECT_NE(m.record("1_1"), before);
    EXPECT_EQ(*m.record("1_1")->title, "Renamed");
}

TEST_F(ScreenRun, IconStampsCompareDigitByDigit) {
    struct Case {
        const char* newer;
        const char* stored;
        bool isNewer;
    };
    // The first differing position decides: in 2019-04-30 against 2019-05-01 the 4 loses to the 5,
    // and the later 3 over 0 no longer counts. The results also fit a missing character or a
    // letter counting as 0: a trailing 12 is newer than nothing, a trailing 00 is not, and x9
    // loses to 19 at once.
    for (const Case& c : {Case{"2019-05-01", "2019-04-30", true}, Case{"2019-04-30", "2019-05-01", false},
                          Case{"2019-05-01", "2019-05-01", false}, Case{"2019-05-0112", "2019-05-01", true},
                          Case{"2019-05-0100", "2019-05-01", false}, Case{"", "2019", false},
                          Case{"x9", "19", false}, Case{"2020", "", true}})
        EXPECT_EQ(MoreGamesApp::isNewVersion(c.newer, c.stored), c.isNewer) << c.newer << " vs " << c.stored;
}

TEST_F(ScreenRun, IconsAreTriedAt30And45And60TicksThenBackOff) {
    CrossPromo::Switches s;
    s.fault = Fault::NotFound;
    s.routes = {"icons"};
    server.crossPromo().setSwitches(s);
    start();
    auto& m = make();
    std::vector<std::string> urls;
    for (const char* name : {"bubble-bath.png", "sock-match.png", "starry-bedtime.png"})
        urls.push_back(server.url(std::string("/images/uploads/") + name));
    m.newGamesListFromServer(listOf({entry(1, 1, "A", urls[0]), entry(2, 2, "B", urls[1]), entry(3, 3, "C", urls[2])}));
    EXPECT_EQ(m.queued(), 3u);
    rt::net::clearRecord();
    std::map<std::string, std::vector<int>> tries;
    for (int tick = 1; tick <= 250; ++tick) {
        size_t seen = rt::net::record().size();
        h->tick();
        auto rec = rt::net::record();
        for (size_t i = seen; i < rec.size(); ++i) tries[rec[i].url].push_back(tick);
    }
    // First tries are 15 ticks apart. After that a game waits 30, then 60, then 90 ticks, which
    // takes the first one from 30 to 60, 120 and 210.
    EXPECT_EQ(tries[urls[0]], (std::vector<int>{30, 60, 120, 210}));
    EXPECT_EQ(tries[urls[1]], (std::vector<int>{45, 75, 135, 225}));
    EXPECT_EQ(tries[urls[2]], (std::vector<int>{60, 90, 150, 240}));

    // With the icons back, each arrives at its next try: the info file, then the icon as PNG.
    server.crossPromo().setSwitches({});
    // The loop ended at tick 250. With the next wait at 120, the tries fall at 330, 345 and 360,
    // so running on to tick 380 covers all three.
    h->tick(130);
    EXPECT_EQ(m.queued(), 0u);
    auto doc = nlohmann::json::parse(*readCache("1/1/info.jsn"));
    EXPECT_EQ(doc.size(), 12u);
    EXPECT_EQ(doc["icon_loaded"], true);
    EXPECT_TRUE(doc["icon_bmp"].is_null());
    EXPECT_EQ(doc["title"], "A");
    auto png = rt::files::readAll(m.place(), MoreGamesApp::DIRECTORY + "/1/1/ico.ibm");
    ASSERT_TRUE(png);
    EXPECT_EQ(rt::media::sniff(*png), rt::media::ImageType::Png);
}

TEST_F(ScreenRun, IconsThatAreNoPicturesOrTooLargeStayQueued) {
    // A valid PNG of 1,100,000 pixels, so its size is what must get it refused. The text route is
    // the opposite case: announced as image/png, with a body that is none.
    auto big = std::make_shared<rt::BitmapData>(1100, 1000, false, 0xFF3FA7D6);
    auto png = rt::media::encodePng(*big);
    ASSERT_TRUE(png.ok());
    server.route("/big.png", devserver::Answer{200, *png, "image/png", 0, false, false, {}});
    server.route("/text.png", devserver::Answer{200, "no picture", "image/png", 0, false, false, {}});
    start();
    auto& m = make();
    m.newGamesListFromServer(listOf({entry(1, 1, "Big", server.url("/big.png")),
                                     entry(1, 2, "Text", server.url("/text.png")),
                                     entry(1, 3, "Elsewhere", "file:///etc/passwd")}));
    rt::net::clearRecord();
    // By the schedule of the test above, second tries fall at 60, 75 and 90, so 150 ticks give
    // each game its two. The file address counts its tries too, though no request for it may
    // appear in the record.
    h->tick(150);
    for (const char* key : {"1_1", "1_2", "1_3"}) {
        auto r = m.record(key);
        ASSERT_TRUE(r) << key;
        EXPECT_FALSE(r->icon_bmp) << key;
        EXPECT_GE(r->icon_load_try, 2) << key << " is tried again";
    }
    for (const auto& e : rt::net::record()) EXPECT_EQ(rt::net::schemeOf(e.url), "http") << "pictures only over http(s)";
    EXPECT_FALSE(rt::files::exists(m.place(), MoreGamesApp::DIRECTORY + "/1/1/ico.ibm"));
}

TEST_F(ScreenRun, HostileOrDamagedCacheFilesAreSkipped) {
    start();
    // Of these names 1_1 alone survives, and once although it is listed twice. 2_2, 3_3 and 4_4
    // are well formed but fail on their info files, written below; the others have no info file
    // here or try to climb out of the folder.
    writeCache("list_" + kKey + ".jsn", "../../evil_1,1_1,1_1,abc,2_2,3_3,4_4,05_5,6_6/../../x");
    writeCache("1/1/info.jsn", info(1, 1, "Good"));
    // The explicit length 18 is needed: built from the bare literal, the string would end at its
    // zero byte.
    writeCache("2/2/info.jsn", std::string("\x01\x00{\"campaign_id\":2", 18), true);  // shorter than it says
    writeCache("3/3/info.jsn", "{not json");
    writeCache("4/4/info.jsn", info(9, 4));  // names another game
    writeCache("1/1/ico.ibm", "not a picture", true);
    auto& m = make();
    EXPECT_EQ(m.viewList(), std::vector<std::string>{"1_1"});
    auto good = m.record("1_1");
    ASSERT_TRUE(good);
    h->tick(3);
    EXPECT_FALSE(good->icon_loaded) << "an icon file that is no picture sends the game to the download queue";
    EXPECT_EQ(m.queued(), 1u);
    // Nothing was made outside the cache folder.
    for (const auto& e : fs::recursive_directory_iterator(h->dataDir())) {
        std::string rel = fs::relative(e.path(), h->dataDir()).string();
        EXPECT_EQ(rel.find("evil"), std::string::npos) << rel;
    }

    // A truncated list file loads nothing.
    writeCache("list_" + kKey + ".jsn", std::string("\x00\x40" "1_1", 5), true);
    // The flag is shared by all lists, so it is cleared first; otherwise the final check could see
    // the value left by the earlier list.
    LumosNest::setMoreGamesEnable(false);
    auto& again = make();
    EXPECT_TRUE(again.viewList().empty());
    EXPECT_FALSE(LumosNest::moreGamesEnable());
}

TEST_F(ScreenRun, WithoutTheRightToStoreNothingIsReadOrWritten) {
    start(Consent::euNone());
    auto& m = make();
    EXPECT_EQ(m.place(), rt::files::Root::AppStorage);
    EXPECT_FALSE(rt::files::exists(rt::files::Root::Documents, MoreGamesApp::DIRECTORY + "/support.tss"));
    // Without storage the answer still fills the list in memory; what must be missing is the list
    // file.
    m.newGamesListFromServer(games(3));
    EXPECT_FALSE(rt::files::exists(rt::files::Root::AppStorage, MoreGamesApp::DIRECTORY + "/list_" + kKey + ".jsn"));
    EXPECT_EQ(m.viewList().size(), 3u);

    // With the right, the probe file decides: the documents.
    start();
    auto& allowed = make();
    EXPECT_EQ(allowed.place(), rt::files::Root::Documents);
    EXPECT_TRUE(rt::files::exists(rt::files::Root::Documents, MoreGamesApp::DIRECTORY + "/support.tss"));
}

}  // namespace
}  // namespace lumostest

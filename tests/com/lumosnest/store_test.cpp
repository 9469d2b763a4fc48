// The interstitial's picture cache (memory, disk, the try queue) and the installed-games store (its
// copies, merge, rights and the sibling scan), each on a bare stage against the dev server.
#include "com/lumosnest/LumosTestSupport.h"

#include <filesystem>

#include "com/lumosnest/PicLoader.h"
#include "com/lumosnest/StorageInstalledGames.h"
#include "runtime/media/Media.h"
#include "runtime/store/Store.h"

namespace lumostest {
namespace {

using com::lumosnest::PicLoader;
using com::lumosnest::StorageInstalledGames;
namespace files = rt::files;

// Counts matching entries in the net record, which grows until clearRecord. A test therefore
// either clears it first or compares the count before and after a tick.
int picturesAsked(const std::string& url) {
    int n = 0;
    for (const auto& r : rt::net::record()) n += r.url == url;
    return n;
}

devserver::Answer answer(int status, std::string body, std::string type) {
    devserver::Answer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(type);
    return a;
}

std::string png(int w, int h, uint32_t argb) {
    rt::BitmapData b(w, h, true, argb);
    return *rt::media::encodePng(b);
}

// Drives the try queue tick by tick and notes each tick on which the request count rose. The wait
// after a failed try grows by 60 ticks: 60, 120, 180, 240, which puts the tries at 1, 61, 181, 361
// and 601. The fifth failure is followed by a wait of 300, so the entry is still queued at tick
// 900 and gone at 901.
TEST_F(ScreenRun, APictureNotOnTheServerIsTriedFiveTimesThenGivenUp) {
    start();
    server.route("/missing.png", answer(404, "no", "text/plain"));
    const std::string url = server.baseUrl() + "missing.png";
    PicLoader pic(false);
    auto bmp = std::make_shared<rt::Bitmap>();
    rt::net::clearRecord();
    pic.replaceBmd(bmp, 10, 10, url);
    std::vector<int> tries;
    for (int tick = 1; tick <= 905; ++tick) {
        const int before = picturesAsked(url);
        h->tick();
        if (picturesAsked(url) > before) tries.push_back(tick);
        if (tick == 900) {
            EXPECT_EQ(pic.queue().size(), 1u);
        }
    }
    EXPECT_EQ(tries, std::vector<int>({1, 61, 181, 361, 601}));
    EXPECT_TRUE(pic.queue().empty()) << "given up at tick 901";
    EXPECT_FALSE(bmp->bitmapData);
    // The record was not cleared after the five tries, so one new request makes six. It comes on
    // the very next tick, which shows that no wait is left over from the earlier round.
    pic.replaceBmd(bmp, 10, 10, url);
    h->tick();
    EXPECT_EQ(picturesAsked(url), 6) << "asked again, it starts over";
}

TEST_F(ScreenRun, PicturesComeFromMemoryThenDiskThenServerAndKeepTheirAlpha) {
    start();
    server.route("/see-through.png", answer(200, png(40, 20, 0x80FF0000), "image/png"));
    server.route("/solid.png", answer(200, png(30, 30, 0xFF00FF00), "image/png"));
    const std::string glass = server.baseUrl() + "see-through.png", solid = server.baseUrl() + "solid.png";
    // The colon, slash and dot of a URL are each replaced, so that a whole address becomes one
    // flat file name inside the cache folder.
    EXPECT_EQ(PicLoader::fileName("a:b/c.d"), "a@b#c$d");
    {
        // The inner scope destroys this loader before the restart, so the second part of the test
        // can't be served from its memory.
        PicLoader pic(false);
        // A built-in picture at once, at its own size.
        auto close = std::make_shared<rt::Bitmap>();
        close->setScale(2);
        pic.replaceBmd(close, -1, -1, "close_default_150");
        ASSERT_TRUE(close->bitmapData);
        EXPECT_EQ(close->width(), 192);
        // Two bitmaps share one download; the same bitmap asking twice takes its second size.
        auto a = std::make_shared<rt::Bitmap>(), b = std::make_shared<rt::Bitmap>();
        pic.replaceBmd(a, 100, 50, glass);
        // This replaces the waiting request for the same bitmap. The picture is 40 x 20, so the
        // width of 80 gives a horizontal scale of 2, and -1 leaves the height at scale 1. Had the
        // first request's 50 stayed in force, scaleY would be 2.5.
        pic.replaceBmd(a, 80, -1, glass);
        pic.replaceBmd(b, 10, 10, glass);
        pic.replaceBmd(b, 30, 30, solid);
        pic.replaceBmd(b, 10, 10, "");  // an empty key changes nothing
        h->tick(4);
        EXPECT_EQ(picturesAsked(glass), 1);
        ASSERT_TRUE(a->bitmapData);
        EXPECT_TRUE(pic.inMemory(glass));
        EXPECT_NEAR(a->width(), 80, 1e-9);
        EXPECT_EQ(a->scaleY(), 1);
        EXPECT_TRUE(b->bitmapData);
        // The see-through picture stays a PNG on disk; the solid one is a JPEG.
        const auto folder = PicLoader::DIRECTORY + "/";
        auto kept = files::readAll(files::Root::AppStorage, folder + PicLoader::fileName(glass));
        ASSERT_TRUE(kept);
        EXPECT_EQ(rt::media::sniff(*kept), rt::media::ImageType::Png);
        auto back = rt::media::decodeImage(*kept);
        ASSERT_TRUE(back.ok());
        // The top byte of the pixel is its alpha. 0x80 must survive the trip through the disk,
        // which a JPEG could not do because it has no alpha channel.
        EXPECT_EQ((*back)->getPixel32(3, 3) >> 24, 0x80u);
        auto jpeg = files::readAll(files::Root::AppStorage, folder + PicLoader::fileName(solid));
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(rt::media::sniff(*jpeg), rt::media::ImageType::Jpeg);
    }
    // The next run reads the file, with no download.
    ASSERT_TRUE(h->restart());
    // Cleared so that the counts below cover this run only; the download of the first run would
    // otherwise be among them.
    rt::net::clearRecord();
    PicLoader pic(false);
    auto c = std::make_shared<rt::Bitmap>();
    pic.replaceBmd(c, 20, 20, glass);
    h->tick(3);
    EXPECT_EQ(picturesAsked(glass), 0);
    ASSERT_TRUE(c->bitmapData);
    // The bitmap data keeps the picture's own 40 pixels; the requested 20 only concerns the bitmap
    // that shows it.
    EXPECT_EQ(c->bitmapData->width(), 40);

    // A file that is not a picture counts as missing: the picture is downloaded again.
    ASSERT_TRUE(files::writeAll(files::Root::AppStorage, PicLoader::DIRECTORY + "/" + PicLoader::fileName(solid),
                                "\xff\xd8 truncated"));
    auto d = std::make_shared<rt::Bitmap>();
    // This loader has not met the solid picture yet, so it turns to the file just spoiled. The
    // file begins like a JPEG, so looking at its first bytes is not enough: the picture has to
    // fail to decode before the server is asked.
    pic.replaceBmd(d, 5, 5, solid);
    h->tick(4);
    EXPECT_EQ(picturesAsked(solid), 1);
    EXPECT_TRUE(d->bitmapData);
}

// ---- the installed-games store ----

struct Installed : ScreenRun {
    // The same relative path serves under each root, so the copies differ only in the root they
    // lie in.
    const std::string file = StorageInstalledGames::DIRECTORY + "/" + StorageInstalledGames::FILE_NAME;
    std::optional<std::string> copy(files::Root root) { return files::readTextFile(root, file); }
    std::string stored() {
        auto v = rt::store::Store::open(StorageInstalledGames::DIRECTORY).get(StorageInstalledGames::STORE_KEY);
        return v ? v->asText() : "<none>";
    }
    void storeText(const std::string& t) {
        auto s = rt::store::Store::open(StorageInstalledGames::DIRECTORY);
        s.set(StorageInstalledGames::STORE_KEY, t);
        s.flush();
    }
};

// The sources are read in the order app storage, documents, user folder, store, and the own key
// comes last. "key1,k2,key3" read backwards gives key3 and key1, with k2 dropped as too short. The
// documents add " key1" and docA: pieces are not trimmed, so " key1" with its space counts as
// another key than key1. The user copy adds usrB once, and the store adds only stoC.
TEST_F(Installed, SourcesMergeInTheirOrderLastKeyFirstWithoutShortPiecesAndEveryCopyIsRewritten) {
    start();
    ASSERT_TRUE(files::writeTextFile(files::Root::AppStorage, file, "key1,k2,key3"));
    ASSERT_TRUE(files::writeTextFile(files::Root::Documents, file, "key3,docA, key1"));
    ASSERT_TRUE(files::writeTextFile(files::Root::User, file, "\xff\xfe,usrB,,usrB"));
    storeText("key1,stoC");
    StorageInstalledGames store(kKey);
    EXPECT_TRUE(store.external()) << "the probe wrote in the documents";
    EXPECT_EQ(store.istalledGames(), "key3,key1, key1,docA,usrB,stoC," + kKey);
    const std::string all = store.istalledGames();
    for (auto root : {files::Root::AppStorage, files::Root::Documents, files::Root::User}) EXPECT_EQ(copy(root), all);
    EXPECT_EQ(stored(), all);

    // A truncated copy contributes nothing (the next source, read last key first, gives the order).
    ASSERT_TRUE(files::writeAll(files::Root::AppStorage, file, std::string("\x00\x40key", 5)));
    // The documents now hold the full list from the first load, and reading it backwards turns the
    // whole order round. The own key is already in it and is not added a second time, so it ends
    // up first.
    StorageInstalledGames again(kKey);
    EXPECT_EQ(again.istalledGames(), kKey + ",stoC,usrB,docA, key1,key1,key3");
}

TEST_F(Installed, EachCombinationOfRightsReadsAndWritesOnlyWhatItMay) {
    struct Case {
        const char* who;
        Consent consent;
        bool write, read;
        std::string list;      // the list after construction
        std::string appFile;   // the app file afterwards
    };
    // Two keys, so that a file read and written back (order reversed) can be told from one left
    // untouched.
    const std::string before = "sibling1,sibling2";
    const std::vector<Case> cases = {
        {"both rights", Consent::adult(), true, true, "sibling2,sibling1," + kKey, "sibling2,sibling1," + kKey},
        {"write only", euWith("1010000000"), true, false, kKey, kKey + ",sibling2,sibling1"},
        {"read only", euWith("1001000000"), false, true, "sibling2,sibling1", before},
        {"neither", Consent::euNone(), false, false, "", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        start(c.consent);
        // Written before the store is made, because the constructor both loads and writes. The
        // expected lists also need start to leave no copies from the case before: the read-only
        // case would otherwise pick up kKey.
        ASSERT_TRUE(files::writeTextFile(files::Root::AppStorage, file, before));
        StorageInstalledGames store(kKey);
        EXPECT_EQ(store.enabledWrite(), c.write);
        EXPECT_EQ(store.enabledRead(), c.read);
        EXPECT_EQ(store.istalledGames(), c.list);
        EXPECT_EQ(copy(files::Root::AppStorage), c.appFile) << "a written copy keeps what the siblings wrote";
        EXPECT_EQ(store.external(), c.write);
    }
}

TEST_F(Installed, ASiblingWritingMeanwhileIsNotOverwritten) {
    start();
    StorageInstalledGames store(kKey);
    // Another game of the maker adds its key after this one loaded.
    ASSERT_TRUE(files::writeTextFile(files::Root::AppStorage, file, kKey + ",otherGame"));
    // Removal reads the file again before writing. The sibling's key goes back into the file but
    // not into this object's list, which is why the list below is empty.
    store.installedGamesRemoveThis(kKey);
    EXPECT_EQ(copy(files::Root::AppStorage), "otherGame") << "the removed key stays out, the sibling's stays in";
    EXPECT_EQ(store.istalledGames(), "");
}

TEST_F(Installed, TheSiblingScanAddsTheGamesWhoseFoldersLieBesideThisOne) {
    start();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(h->dataDir()) / "external" / "Android" / "data";
    for (const char* id : {"com.own.game", "com.maker.a", "com.maker.c"}) fs::create_directories(data / id / "files");
    // This folder really exists where "../evil" leads from the data folder, so only the check of
    // the id can keep keyEvil out.
    fs::create_directories(data.parent_path() / "evil");
    app->externalDir = (data / "com.own.game" / "files").string();
    StorageInstalledGames store(kKey);
    // Ids and keys are paired by position: com.maker.a with keyA, com.maker.b with keyB and so on.
    // com.maker.b has no folder, and the sixth id has no key beside it.
    store.retrieveInstalledGamesFromExternalFilesDir(
        kKey, "com.own.game,com.maker.a,com.maker.b,../evil,com.maker.c,com.maker.extra",
        kKey + ",keyA,keyB,keyEvil,keyC");
    EXPECT_EQ(store.istalledGames(), kKey + ",keyA,keyC") << "present folders only; unsafe ids and unpaired ids are left out";

    // Without the own key among the keys, or without the own id in the path, nothing is added.
    StorageInstalledGames other("ownKey2");
    other.retrieveInstalledGamesFromExternalFilesDir("ownKey2", "com.maker.a", "keyA");
    EXPECT_EQ(other.list().back(), "ownKey2");
    app->externalDir = "/somewhere/else";
    // The folder of com.maker.c exists and the own key is listed, so the path without com.own.game
    // is the one thing that stops keyC2.
    other.retrieveInstalledGamesFromExternalFilesDir("ownKey2", "com.own.game,com.maker.c", "ownKey2,keyC2");
    EXPECT_EQ(other.istalledGames().find("keyC2"), std::string::npos);
    EXPECT_TRUE(StorageInstalledGames::safePackageId("com.maker_app.v2"));
    // An id becomes part of a folder path, so separators, empty parts between dots and spaces are
    // refused along with the empty id.
    for (const char* bad : {"", "..", "a/b", "com..x", "a b", "a\\b"}) EXPECT_FALSE(StorageInstalledGames::safePackageId(bad));
}

}  // namespace
}  // namespace lumostest

// The installed-games store's copies as it finds them on the device: the input, cut at each
// "\xff\xff", is the raw app file, the raw documents file, the raw user file, the local store's
// text, then the package ids and the game keys of a sibling scan. Checks that the list holds each
// key once, no piece under three characters but the game's own key, and the files written (the
// copies are rewritten only when a key is added, so what they hold is not checked).
#include <algorithm>
#include <set>
#include <vector>

#include "LumosnestRun.h"
#include "com/lumosnest/StorageInstalledGames.h"
#include "runtime/store/Store.h"

namespace {

fuzz::LumosnestRun run;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    run.start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using com::lumosnest::StorageInstalledGames;
    namespace files = rt::files;
    auto p = fuzz::parts(fuzz::text(data, size));
    p.resize(6);
    run.clean();
    std::error_code ec;
    std::filesystem::remove_all(files::roots().rootPath(files::Root::AppStorage) / "corvalane", ec);
    std::filesystem::remove_all(files::roots().rootPath(files::Root::User), ec);
    const std::string file = StorageInstalledGames::DIRECTORY + "/" + StorageInstalledGames::FILE_NAME;
    files::writeAll(files::Root::AppStorage, file, p[0]);
    files::writeAll(files::Root::Documents, file, p[1]);
    files::writeAll(files::Root::User, file, p[2]);
    auto store = rt::store::Store::open(StorageInstalledGames::DIRECTORY);
    store.set(StorageInstalledGames::STORE_KEY, p[3]);
    StorageInstalledGames games(fuzz::kGameKey);
    games.retrieveInstalledGamesFromExternalFilesDir(fuzz::kGameKey, p[4], p[5]);
    const auto& list = games.list();
    std::set<std::string> seen;
    for (const auto& k : list) {
        FUZZ_CHECK(seen.insert(k).second);
        FUZZ_CHECK(k.size() >= 3 || k == fuzz::kGameKey);
        FUZZ_CHECK(k.find(',') == std::string::npos);
    }
    FUZZ_CHECK(std::find(list.begin(), list.end(), fuzz::kGameKey) != list.end());
    // The user folder holds only the store's copy.
    for (const auto& e : std::filesystem::recursive_directory_iterator(files::roots().rootPath(files::Root::User), ec))
        if (e.is_regular_file()) FUZZ_CHECK(e.path().filename() == StorageInstalledGames::FILE_NAME);
    run.checkFiles({"corvalane/moreApps/", "corvalane/interstitialAds/"});
    rt::log::clear();
    return 0;
}

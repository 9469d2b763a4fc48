/*
 * Keeps a list of game keys in memory and mirrors it into shared copies: one app group entry, or
 * else files plus a local store. Construction depends on its order: the rights decide whether the
 * probe may write, the probe decides which roots are used, the load reads those roots, and only
 * then is the game's own key added. A change to the list ends in a save, which merges each copy's
 * present content into a temporary list before writing it. Keys found during a save therefore
 * reach that copy but not the list in memory.
 */
#include "com/lumosnest/StorageInstalledGames.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "com/lumosnest/utils/Rights.h"
#include "com/privacy/AppGroup.h"
#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/ext/AppExtension.h"
#include "runtime/ext/Extension.h"
#include "runtime/files/TextFile.h"
#include "runtime/store/Store.h"

namespace com::lumosnest {

namespace files = rt::files;
using utils::Rights;

namespace {

const std::string kFile = StorageInstalledGames::DIRECTORY + "/" + StorageInstalledGames::FILE_NAME;

void trace(const std::string& line) { rt::log::trace("[StorageInstalledGames] " + line); }

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
// The scan pairs ids with keys by position, so dropping a piece here would shift the later pairs.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t cut = text.find(',', start);
        out.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return out;
        start = cut + 1;
    }
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}

bool holds(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

privacy::AppGroup* group() { return privacy::AppGroup::current(); }

// A value that is absent or not text counts as no list, and merge then adds nothing.
std::optional<std::string> storedList() {
    auto v = rt::store::Store::open(StorageInstalledGames::DIRECTORY).get(StorageInstalledGames::STORE_KEY);
    if (!v || !v->isText()) return std::nullopt;
    return v->asText();
}

}  // namespace

StorageInstalledGames::StorageInstalledGames(const std::string& gameKey) {
    loadStorageRights();
    probeExternal();
    load();
    add(gameKey);
}

void StorageInstalledGames::loadStorageRights() {
    // The rights are overwritten on each call, while the app group flag can only turn true here.
    if (auto* g = group(); g && g->isEnabled()) appGroup_ = true;
    write_ = Rights::createPersonalisedAds();
    read_ = Rights::selectPersonalisedAds();
}

void StorageInstalledGames::probeExternal() {
    external_ = false;
    if (!write_) return;
    const std::string maker = rt::device::manufacturer();
    // This test comes before the write, so no probe file is made on these devices.
    if (maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos) return;
    external_ = files::writeAll(files::Root::Documents, DIRECTORY + "/support.tss", "");
}

// The order matters on loading: a key found in an earlier root keeps its place, since merge skips
// it in later ones.
std::vector<files::Root> StorageInstalledGames::fileRoots() const {
    if (external_) return {files::Root::AppStorage, files::Root::Documents, files::Root::User};
    return {files::Root::AppStorage};
}

void StorageInstalledGames::merge(std::vector<std::string>& into, const std::optional<std::string>& text,
                                  const std::set<std::string>& skip) {
    if (!text || text->empty()) return;
    const auto pieces = split(*text);
    // With "abc" held and the text "abc,de,fgh,ijk", the walk adds "ijk", then "fgh", skips "de"
    // as too short and "abc" as held, which leaves abc, ijk, fgh.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->size() < 3 || holds(into, *it) || skip.count(*it)) continue;
        into.push_back(*it);
    }
}

void StorageInstalledGames::load() {
    // Without the read right the list is left as it is, not emptied.
    if (!read_) return;
    list_.clear();
    if (appGroup_) {
        if (auto* g = group()) merge(list_, g->getKeyValue(APP_GROUP_KEY));
        return;
    }
    for (auto root : fileRoots()) {
        if (!files::exists(root, kFile)) continue;
        merge(list_, files::readTextFile(root, kFile));
    }
    merge(list_, storedList());
}

void StorageInstalledGames::add(const std::string& key) {
    // A key already held returns before the save, so starting the game again with a known key
    // writes nothing.
    if (!write_ || holds(list_, key)) return;
    list_.push_back(key);
    removed_.erase(key);
    save();
}

void StorageInstalledGames::installedGamesRemoveThis(const std::string& key) {
    if (!write_ || !holds(list_, key)) return;
    list_.erase(std::remove(list_.begin(), list_.end(), key), list_.end());
    // This must precede the save: the stored copies still hold the key, and merging them would
    // bring it back.
    removed_.insert(key);
    save();
}

// Each copy is written as the list with what that copy holds now merged in, so keys that sibling
// games wrote since this run loaded are kept.
void StorageInstalledGames::save() {
    if (!write_) return;
    if (appGroup_) {
        auto* g = group();
        if (!g) return;
        auto keys = list_;
        merge(keys, g->getKeyValue(APP_GROUP_KEY), removed_);
        trace(std::string("app group written: ") + (g->setKeyValue(APP_GROUP_KEY, joined(keys)) ? "true" : "false"));
        return;
    }
    for (auto root : fileRoots()) {
        // Each root starts again from the list in memory. With "abc,def" in memory and "def,ghi"
        // in the file, "abc,def,ghi" is written, or "abc,def" if "ghi" was removed in this run.
        auto keys = list_;
        // A copy without a whole record holds nothing that could be kept.
        if (files::exists(root, kFile)) merge(keys, files::readTextFile(root, kFile), removed_);
        if (!files::writeTextFile(root, kFile, joined(keys)))
            trace("not written: " + std::string(files::rootName(root)) + "/" + kFile);
    }
    auto keys = list_;
    merge(keys, storedList(), removed_);
    auto store = rt::store::Store::open(DIRECTORY);
    // The flush runs only when the value was accepted; a failure of either step is traced and not
    // reported to the caller.
    if (!store.set(STORE_KEY, joined(keys)) || !store.flush()) trace("not written: the local store " + DIRECTORY);
}

bool StorageInstalledGames::safePackageId(const std::string& id) {
    // An empty id has to fail, because the scan would then test the parent folder itself and count
    // the key as installed.
    if (id.empty() || id.find("..") != std::string::npos) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

void StorageInstalledGames::retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey,
                                                                       const std::string& appIds,
                                                                       const std::string& appKeys) {
    if (!write_ || !read_) return;
    const auto ids = split(appIds);
    const auto keys = split(appKeys);
    std::map<std::string, std::string> byKey;
    // Pairs stop at the shorter list, and a key given twice keeps its last id.
    for (size_t i = 0; i < ids.size() && i < keys.size(); ++i) byKey[keys[i]] = ids[i];

    auto app = rt::ext::registry().get<rt::ext::AppExtension>(rt::ext::AppExtension::NAME);
    if (!app || !app->isSupported()) return;
    const std::string path = app->externalFilesDirectory();
    if (path.empty()) return;
    auto own = byKey.find(ownKey);
    if (own == byKey.end() || !safePackageId(own->second)) return;
    // The own id marks where the shared parent ends: in "/data/com.a.one/files" the id "com.a.one"
    // leaves the prefix "/data/", so a sibling is looked for at "/data/com.a.two".
    const size_t at = path.find(own->second);
    if (at == std::string::npos) return;
    const std::string prefix = path.substr(0, at);
    for (const auto& [key, id] : byKey) {
        if (!safePackageId(id)) continue;
        std::error_code ec;
        // The error code form makes a folder that cannot be examined count as absent instead of
        // throwing. The own key passes through here too, and add ignores it when it is held.
        if (std::filesystem::is_directory(prefix + id, ec)) add(key);
    }
}

std::string StorageInstalledGames::istalledGames() const { return joined(list_); }

}  // namespace com::lumosnest

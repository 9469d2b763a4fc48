#pragma once
// The installed-games store: the game keys of the maker's games on this device, sent to the server
// as "installed_games" while consent allows it. Each game adds its own key, and the list is kept in
// places the maker's other games reach as well, so that games keeping the same list see one
// another: the file "installedGames.str" (a stored text file) in the folder
// "corvalane/installedList" of the app's private storage, and of the documents and user folders
// when a probe write there succeeds (never on Apple devices), and the local store
// "corvalane/installedList" (key "list"); with the app group enabled, only its key
// "installedGames". Every copy holds the keys joined by ",".
//
// The write right follows `createPersonalisedAdsSupported`, the read right
// `selectPersonalisedAdsSupported`. A copy is written only after its current content has been
// merged in, so one game never drops the keys its siblings wrote. The sibling scan finds the
// maker's games by their folders beside this app's external files folder; a package id names a
// folder only when it is made of letters, digits, "." and "_" and holds no "..".
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/files/Roots.h"

namespace com::lumosnest {

class StorageInstalledGames {
public:
    static inline const std::string FILE_NAME = "installedGames.str";
    static inline const std::string APP_GROUP_KEY = "installedGames";
    // The folder of the list's files under the library's cache root; also the local store's name.
    static inline const std::string DIRECTORY = "corvalane/installedList";
    static inline const std::string STORE_KEY = "list";

    explicit StorageInstalledGames(const std::string& gameKey);

    // Reads the write and read rights again (the list and the probe stay as they are).
    void loadStorageRights();
    // Adds the maker's games found beside this one (ids and keys comma-separated, by position).
    void retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey, const std::string& appIds,
                                                    const std::string& appKeys);
    void installedGamesRemoveThis(const std::string& key);
    // The list joined by ",".
    std::string istalledGames() const;
    bool enabledWrite() const { return write_; }
    bool enabledRead() const { return read_; }

    // ---- for tests and tools ----
    const std::vector<std::string>& list() const { return list_; }
    bool appGroup() const { return appGroup_; }
    bool external() const { return external_; }
    // Appends the pieces of `text` (split at ",") from the last to the first, each of 3 or more
    // characters that `into` does not hold yet and that is not in `skip`.
    static void merge(std::vector<std::string>& into, const std::optional<std::string>& text,
                      const std::set<std::string>& skip = {});
    // A package id that may name a folder.
    static bool safePackageId(const std::string& id);

private:
    void probeExternal();
    void load();
    void add(const std::string& key);
    void save();
    // The places of the files, in the order they are read and written.
    std::vector<rt::files::Root> fileRoots() const;

    std::vector<std::string> list_;
    // Keys removed in this run: merging a copy does not bring them back.
    std::set<std::string> removed_;
    bool write_ = false;
    bool read_ = false;
    bool appGroup_ = false;
    bool external_ = false;
};

}  // namespace com::lumosnest

#pragma once
// The installed-games store: the game keys of the maker's games on this device, sent to the server
// as "installed_games" while consent allows it. Its rights follow advertising consent.
//
// This form keeps the list in memory (the game's own key, added with the write right); its copies
// on the device, the app group and the sibling scan are still to come, so those members change
// nothing yet.
#include <string>
#include <vector>

namespace com::lumosnest {

class StorageInstalledGames {
public:
    // The folder of the list's files under the library's cache root.
    static inline const std::string DIRECTORY = "corvalane/installedList";

    explicit StorageInstalledGames(const std::string& gameKey);

    // Reads the write and read rights again.
    void loadStorageRights();
    // Adds the maker's games found beside this one (ids and keys comma-separated, by position).
    void retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey, const std::string& appIds,
                                                    const std::string& appKeys);
    void installedGamesRemoveThis(const std::string& key);
    // The list joined by ",".
    std::string istalledGames() const;
    bool enabledWrite() const { return write_; }
    bool enabledRead() const { return read_; }

private:
    void add(const std::string& key);
    std::vector<std::string> list_;
    bool write_ = false;
    bool read_ = false;
};

}  // namespace com::lumosnest

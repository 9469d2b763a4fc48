#include "com/lumosnest/StorageInstalledGames.h"

#include <algorithm>

#include "com/lumosnest/utils/Rights.h"

namespace com::lumosnest {

StorageInstalledGames::StorageInstalledGames(const std::string& gameKey) {
    loadStorageRights();
    add(gameKey);
}

void StorageInstalledGames::loadStorageRights() {
    write_ = utils::Rights::createPersonalisedAds();
    read_ = utils::Rights::selectPersonalisedAds();
}

void StorageInstalledGames::retrieveInstalledGamesFromExternalFilesDir(const std::string&, const std::string&,
                                                                       const std::string&) {}

void StorageInstalledGames::add(const std::string& key) {
    if (!write_ || std::find(list_.begin(), list_.end(), key) != list_.end()) return;
    list_.push_back(key);
}

void StorageInstalledGames::installedGamesRemoveThis(const std::string& key) {
    if (!write_) return;
    list_.erase(std::remove(list_.begin(), list_.end(), key), list_.end());
}

std::string StorageInstalledGames::istalledGames() const {
    std::string out;
    for (const auto& k : list_) out += (out.empty() ? "" : ",") + k;
    return out;
}

}  // namespace com::lumosnest

#pragma once
// One game of the more-games list: what the server sent for it, and its icon on the way.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {
class Bitmap;
}

namespace com::lumosnest {

class GameInfo {
public:
    // Made from a server entry or a stored info file: the eight fields from campaign_id to priority
    // by name (texts of digits become numbers, absent numbers 0, absent texts none); icon_loaded is
    // true only when the entry says so with true.
    static std::shared_ptr<GameInfo> fromJson(const nlohmann::json& entry);
    // The info file's object: all twelve fields by name, icon_loaded true and icon_bmp null.
    nlohmann::json toInfoJson() const;
    // The game's key: campaign id, "_", game id, both in decimal ("12_345").
    std::string key() const;

    // The decoded icon, placed directly into a row of the screen.
    std::shared_ptr<rt::Bitmap> icon_bmp;
    // The icon is shown or on its way from the disk; false while it must be downloaded.
    bool icon_loaded = false;
    int icon_load_try = 0;
    int icon_load_timer = 0;
    int campaign_id = 0;
    int id_game = 0;
    std::optional<std::string> title;
    std::optional<std::string> icon_url;
    std::optional<std::string> icon_last_update;
    std::optional<std::string> market_url;
    int featured = 0;
    int priority = 0;
};

}  // namespace com::lumosnest

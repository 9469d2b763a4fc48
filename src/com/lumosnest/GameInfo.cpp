/*
 * Reads one game out of a JSON entry, writes a game back as the object for its info file, and
 * builds its text key. The two directions are not mirror images: the written icon state is partly
 * fixed, and the two load counters are written but not read back.
 */
#include "com/lumosnest/GameInfo.h"

#include "com/lumosnest/utils/Json.h"

namespace com::lumosnest {

namespace j = utils::json;

std::shared_ptr<GameInfo> GameInfo::fromJson(const nlohmann::json& entry) {
    auto g = std::make_shared<GameInfo>();
    g->campaign_id = j::toInt(j::member(entry, "campaign_id"));
    g->id_game = j::toInt(j::member(entry, "id_game"));
    g->title = j::toText(j::member(entry, "title"));
    g->icon_url = j::toText(j::member(entry, "icon_url"));
    g->icon_last_update = j::toText(j::member(entry, "icon_last_update"));
    g->market_url = j::toText(j::member(entry, "market_url"));
    g->featured = j::toInt(j::member(entry, "featured"));
    g->priority = j::toInt(j::member(entry, "priority"));
    // The type test comes first because get<bool>() throws on anything but a boolean; the text
    // "true" or the number 1 therefore counts as not loaded.
    const auto& loaded = j::member(entry, "icon_loaded");
    g->icon_loaded = loaded.is_boolean() && loaded.get<bool>();
    return g;
}

nlohmann::json GameInfo::toInfoJson() const {
    // An absent text is written as null, so it stays distinct from an empty one.
    auto text = [](const std::optional<std::string>& t) { return t ? nlohmann::json(*t) : nlohmann::json(); };
    return nlohmann::json{{"icon_bmp", nullptr},
                          {"icon_loaded", true},
                          {"icon_load_try", icon_load_try},
                          {"icon_load_timer", icon_load_timer},
                          {"campaign_id", campaign_id},
                          {"id_game", id_game},
                          {"title", text(title)},
                          {"icon_url", text(icon_url)},
                          {"icon_last_update", text(icon_last_update)},
                          {"market_url", text(market_url)},
                          {"featured", featured},
                          {"priority", priority}};
}

// The separator keeps pairs apart: 1 and 23 give "1_23", while 12 and 3 give "12_3".
std::string GameInfo::key() const { return std::to_string(campaign_id) + "_" + std::to_string(id_game); }

}  // namespace com::lumosnest

#pragma once
// One banner icon: a game of a banner set with its picture (loaded at once) in a holder with a hand
// cursor. A release over it, wherever the press began, dispatches "bannerClicked", sends the click
// report and then opens the game's store link.
#include <memory>
#include <optional>
#include <string>

#include "com/lumosnest/utils/LoadThumb.h"
#include "runtime/display/Clip.h"

namespace com::lumosnest::construct {

class Frame1 : public rt::Clip {
public:
    Frame1(const std::string& game_id, const std::string& icon, const std::optional<std::string>& udid,
           const std::string& campaign_id, const std::string& market, int master_id, double size);
    // Starts loading the picture (after construction: the loader names this icon).
    void load();

    const std::string& game_id() const { return _game_id; }
    const std::string& campaign_id() const { return _campaign_id; }
    const std::string& market() const { return _market; }
    int master_id() const { return _master_id; }
    double size() const { return _size; }
    const std::shared_ptr<rt::Container>& holder() const { return _holder; }
    bool pictureLoaded() const { return _loader.loaded(); }

private:
    void onRelease(rt::Event& e);

    std::string _game_id;
    std::string _icon;
    std::optional<std::string> _udid;
    std::string _campaign_id;
    std::string _market;
    int _master_id = 0;
    double _size = 140;
    std::shared_ptr<rt::Container> _holder;
    utils::LoadThumb _loader;
};

}  // namespace com::lumosnest::construct

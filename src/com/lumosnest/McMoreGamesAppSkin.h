#pragma once
// The more-games screen's artwork (1280 x 960 design): the header `mcHead` with its caption `txt`
// and close button `btnClose`, and the arrow buttons `btnUp` and `btnDown`. The screen puts its list
// at the skin's second place, above the first child (the background) and below the rest.
#include <memory>
#include <string>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace com::lumosnest {

class McMoreGamesAppSkin : public rt::Clip {
public:
    static inline const std::string SYMBOL = "McMoreGamesAppSkin";
    static rt::art::Contract<McMoreGamesAppSkin> contract();

    std::shared_ptr<rt::Clip> mcHead() const { return child<rt::Clip>("mcHead"); }
    std::shared_ptr<rt::TextField> txt() const { return findAs<rt::TextField>("mcHead.txt"); }
    std::shared_ptr<rt::Clip> btnClose() const { return findAs<rt::Clip>("mcHead.btnClose"); }
    std::shared_ptr<rt::Clip> btnUp() const { return child<rt::Clip>("btnUp"); }
    std::shared_ptr<rt::Clip> btnDown() const { return child<rt::Clip>("btnDown"); }

    // What the screen shows, for tools and drive scripts: "games" (the listed games) and "icons"
    // (of those, the ones whose icon has arrived).
    int games = 0;
    int icons = 0;
    bool getProperty(std::string_view prop, rt::Value& out) const override;
};

}  // namespace com::lumosnest

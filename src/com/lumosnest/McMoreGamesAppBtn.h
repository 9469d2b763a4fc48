#pragma once
// One row of the more-games screen (128 design pixels high): the title `txtTitle`, the badge
// `featured` with its text `txt`, the install button `btnInstall` with its text `txt`, the icon
// holder `ico` whose first child `skeleton` gives the icon's size, and the spinner `loadingCircle`.
// The screen recycles its rows: `inx` is the game index a row shows, `gl` its record.
#include <memory>
#include <string>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace com::lumosnest {

class GameInfo;

class McMoreGamesAppBtn : public rt::Clip {
public:
    static inline const std::string SYMBOL = "McMoreGamesAppBtn";
    static rt::art::Contract<McMoreGamesAppBtn> contract();

    std::shared_ptr<rt::TextField> txtTitle() const { return child<rt::TextField>("txtTitle"); }
    std::shared_ptr<rt::Clip> featured() const { return child<rt::Clip>("featured"); }
    std::shared_ptr<rt::Clip> btnInstall() const { return child<rt::Clip>("btnInstall"); }
    std::shared_ptr<rt::Clip> ico() const { return child<rt::Clip>("ico"); }
    std::shared_ptr<rt::Node> skeleton() const { return findAs<rt::Node>("ico.skeleton"); }
    std::shared_ptr<rt::Clip> loadingCircle() const { return child<rt::Clip>("loadingCircle"); }

    int inx = 0;
    std::shared_ptr<GameInfo> gl;

    // "inx" and "title" (the record's title, "" without one), for tools and drive scripts.
    bool getProperty(std::string_view prop, rt::Value& out) const override;
};

}  // namespace com::lumosnest

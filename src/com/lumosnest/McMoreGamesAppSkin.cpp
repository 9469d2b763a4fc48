/*
 * Lists the child paths of the screen's artwork and answers its two counters as named properties,
 * passing other names on to rt::Clip. The counters are only read here.
 */
#include "com/lumosnest/McMoreGamesAppSkin.h"

namespace com::lumosnest {

rt::art::Contract<McMoreGamesAppSkin> McMoreGamesAppSkin::contract() {
    return {.children = {"mcHead", "mcHead.txt", "mcHead.btnClose", "btnUp", "btnDown"}};
}

bool McMoreGamesAppSkin::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "games") {
        out = games;
        return true;
    }
    if (prop == "icons") {
        out = icons;
        return true;
    }
    return rt::Clip::getProperty(prop, out);
}

}  // namespace com::lumosnest

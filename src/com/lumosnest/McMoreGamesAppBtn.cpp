/*
 * Lists the child paths of a row's artwork and answers two named properties, passing other names
 * on to rt::Clip.
 */
#include "com/lumosnest/McMoreGamesAppBtn.h"

#include "com/lumosnest/GameInfo.h"

namespace com::lumosnest {

rt::art::Contract<McMoreGamesAppBtn> McMoreGamesAppBtn::contract() {
    return {.children = {"txtTitle", "featured", "featured.txt", "btnInstall", "btnInstall.txt", "ico",
                         "ico.skeleton", "loadingCircle"}};
}

bool McMoreGamesAppBtn::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "inx") {
        out = inx;
        return true;
    }
    if (prop == "title") {
        // A row without a record and a record without a title both read as "".
        out = gl && gl->title ? *gl->title : std::string();
        return true;
    }
    return rt::Clip::getProperty(prop, out);
}

}  // namespace com::lumosnest

/*
 * Builds the background in its constructor, where a single test for "horizontal" picks the name,
 * outline and picture field, and another type text gets the upright form.
 */
#include "com/lumosnest/construct/Background.h"

#include "com/lumosnest/utils/Json.h"
#include "com/lumosnest/utils/Path.h"

namespace com::lumosnest::construct {

Background::Background(const std::string& type, const nlohmann::json& b) {
    const bool h = type == "horizontal";
    setName(h ? "lumosnestBgH" : "lumosnestBgV");
    setTimeOutlivesStage(true);
    graphics.lineStyle(1, 0, 0);
    graphics.beginFill(0, 0);
    graphics.drawRect(0, 0, h ? 780 : 300, h ? 300 : 780);
    graphics.endFill();
    _holder = std::make_shared<rt::Container>();
    addChild(_holder);
    auto id = utils::json::toText(utils::json::member(b, h ? "image_h" : "image_v"));
    // Without a picture name nothing is loaded and the holder stays empty.
    if (id && !id->empty()) _loader.load(utils::Path::icon(*id), _holder, true, h);
}

}  // namespace com::lumosnest::construct

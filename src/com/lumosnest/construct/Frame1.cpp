#include "com/lumosnest/construct/Frame1.h"

#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/utils/Json.h"
#include "com/lumosnest/utils/Path.h"
#include "runtime/device/LinkOpener.h"
#include "runtime/input/Events.h"

namespace com::lumosnest::construct {

Frame1::Frame1(const std::string& game_id, const std::string& icon, const std::optional<std::string>& udid,
               const std::string& campaign_id, const std::string& market, int master_id, double size)
    : _game_id(game_id), _icon(icon), _udid(udid), _campaign_id(campaign_id), _market(market), _master_id(master_id),
      _size(size) {
    setName("lumosnestIcon");
    _holder = std::make_shared<rt::Container>();
    _holder->setButtonMode(true);
    _holder->setUseHandCursor(true);
    addChild(_holder);
    addEventListener(rt::PointerEvent::MOUSE_UP, this, &Frame1::onRelease);
    addEventListener(rt::PointerEvent::TOUCH_END, this, &Frame1::onRelease);
    // Time of its own outlives the stage: the icon waits for its picture while it is off screen.
    setTimeOutlivesStage(true);
}

void Frame1::load() {
    _loader.load(utils::Path::icon(_icon), _holder, false, false, _size,
                 std::static_pointer_cast<Frame1>(shared()));
}

void Frame1::onRelease(rt::Event& e) {
    // The primary pointer's release comes as a mouse up (and, in touch mode, also as a touch end).
    auto* p = dynamic_cast<rt::PointerEvent*>(&e);
    if (p && e.type() == rt::PointerEvent::TOUCH_END && p->isPrimaryTouchPoint) return;
    LumosNest::DISPACHER().dispatch(LumosNest::BANNER_CLICKED);
    LumosNest::sendBannerClick(_game_id, utils::json::toInt(nlohmann::json(_campaign_id)), _master_id);
    if (!_market.empty()) rt::openLink(_market);
}

}  // namespace com::lumosnest::construct

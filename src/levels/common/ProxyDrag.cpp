#include "levels/common/ProxyDrag.h"

#include "runtime/anim/Tween.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::common {

ProxyDrag::ProxyDrag(rt::Node& owner, std::string testEvent, double returnSecs)
    : owner_(owner), testEvent_(std::move(testEvent)), returnSecs_(returnSecs) {}

ProxyDrag::~ProxyDrag() { stopListening(); }

void ProxyDrag::stopListening() {
    testConn_.disconnect();
    upConn_.disconnect();
}

bool ProxyDrag::start(Plan plan, const std::shared_ptr<rt::Clip>& container) {
    // A glide counts as busy because its end reads plan_, which a new start would overwrite.
    if (busy() || !plan.piece || !plan.proxy) return false;
    rt::Stage* stage = owner_.stage();
    if (!container || !stage || !container->onStage()) {
        rt::log::trace("[levels] no level container on the stage: the drag of '" + plan.piece->name() +
                       "' is dropped");
        return false;
    }
    plan_ = std::move(plan);
    auto& proxy = plan_.proxy;
    plan_.piece->setVisible(false);
    proxy->setMouseEnabled(false);
    proxy->setMouseChildren(false);
    container->addChild(proxy);
    rt::Point at = container->globalToLocal(stage->pointer);
    proxy->setPosition(at.x, at.y);
    proxy->setVisible(true);
    proxy->beginDrag(true);
    dragging_ = true;
    testConn_ = owner_.listen(*stage, testEvent_, [this](rt::Event&) { test(); });
    upConn_ = owner_.listen(*stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); });
    return true;
}

void ProxyDrag::test() {
    if (!dragging_) return;
    if (plan_.onTest) plan_.onTest();
    // onTest may have cancelled the drag, so dragging_ is read again. A plan without `hits` can
    // only end by release or cancel.
    if (!dragging_ || !plan_.hits || !plan_.hits()) return;
    dragging_ = false;
    stopListening();
    plan_.proxy->endDrag();
    if (plan_.onHit) plan_.onHit();
}

void ProxyDrag::release() {
    if (!dragging_) return;
    dragging_ = false;
    stopListening();
    auto proxy = plan_.proxy;
    proxy->endDrag();
    if (plan_.onRelease) plan_.onRelease();
    gliding_ = true;
    owner_.tween(proxy, returnSecs_, {{"x", plan_.home.x}, {"y", plan_.home.y}}, [this, proxy] {
        // Cleared before onReturned, so the callback already finds busy() false.
        gliding_ = false;
        proxy->setVisible(false);
        if (plan_.piece) plan_.piece->setVisible(true);
        if (plan_.onReturned) plan_.onReturned();
    });
}

std::shared_ptr<rt::Clip> ProxyDrag::make(const std::string& symbol, const std::string& scene) {
    auto c = rt::art::create<rt::Clip>(symbol);
    if (!c) rt::log::trace("[levels] " + scene + ": no drag proxy '" + symbol + "'");
    return c;
}

bool ProxyDrag::touches(const std::shared_ptr<rt::Clip>& proxy, const std::shared_ptr<rt::Node>& zone) {
    return proxy && zone && zone->onStage() && proxy->onStage() && proxy->overlaps(*zone);
}

void ProxyDrag::cancel() {
    // Read before the flags are cleared: a cancel while idle must leave the proxy alone, as a hit
    // leaves it shown for its owner to deal with.
    bool was = busy();
    dragging_ = false;
    gliding_ = false;
    stopListening();
    if (!was || !plan_.proxy) return;
    rt::anim::killTweensOf(plan_.proxy);
    plan_.proxy->endDrag();
    plan_.proxy->setVisible(false);
}

}  // namespace levels::common

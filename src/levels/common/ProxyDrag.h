#pragma once
// A drag by stand-in, as the washing machine, the dryer and the ironing scene use it: the pressed
// piece is hidden and its proxy (a library clip made with the scene) is put on top of the level
// container `cont_mc` at the pointer, shown and dragged with its origin on the pointer. While the
// drag lasts the owner listens on the stage for the release and for the drop-test event (touchMove
// in touch-point mode, mouseOver in the dryer). The first test that hits ends the drag at once,
// with the finger still down; a release ends it without a test: the proxy glides home in the
// container, is hidden, and the piece shows again.
//
// The proxy never takes the pointer, so over events follow what lies beneath it. Listeners and the
// glide are the owner's time; cancel() ends a drag or glide for good (the owner's take-down).
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"

namespace levels::common {

class ProxyDrag {
public:
    struct Plan {
        Plan() = default;
        Plan(std::shared_ptr<rt::Clip> pressed, std::shared_ptr<rt::Clip> standIn, rt::Point returnPoint)
            : piece(std::move(pressed)), proxy(std::move(standIn)), home(returnPoint) {}
        std::shared_ptr<rt::Clip> piece;   // the pressed child, hidden while its proxy is out
        std::shared_ptr<rt::Clip> proxy;   // the stand-in
        rt::Point home;                    // where a released proxy glides to (container space)
        std::function<bool()> hits;        // the drop test: the target zone and the step's condition
        std::function<void()> onTest;      // before each test
        std::function<void()> onHit;       // the drag has ended on its target (the proxy stays shown)
        std::function<void()> onRelease;   // a release without a hit, before the glide
        std::function<void()> onReturned;  // the glide has ended: proxy hidden, piece shown
    };

    ProxyDrag(rt::Node& owner, std::string testEvent, double returnSecs = 0.2);
    ~ProxyDrag();
    ProxyDrag(const ProxyDrag&) = delete;
    ProxyDrag& operator=(const ProxyDrag&) = delete;

    // Starts a drag at the pointer; false when a drag or glide is under way, or when the container
    // or the stage is missing.
    bool start(Plan plan, const std::shared_ptr<rt::Clip>& container);
    // A proxy is held (not its glide home).
    bool dragging() const { return dragging_; }
    // A drag or its glide home is under way.
    bool busy() const { return dragging_ || gliding_; }
    // Ends any drag or glide: listeners off, the proxy hidden and no longer dragged.
    void cancel();

    // A proxy made from its library clip (none, with a log line naming `scene`, when it is missing).
    static std::shared_ptr<rt::Clip> make(const std::string& symbol, const std::string& scene);
    // The drop test's overlap: the zone is on the stage and its bounds meet the proxy's.
    static bool touches(const std::shared_ptr<rt::Clip>& proxy, const std::shared_ptr<rt::Node>& zone);

private:
    void test();
    void release();
    void stopListening();

    rt::Node& owner_;
    std::string testEvent_;
    double returnSecs_;
    Plan plan_;
    rt::Connection testConn_;
    rt::Connection upConn_;
    bool dragging_ = false;
    bool gliding_ = false;
};

}  // namespace levels::common

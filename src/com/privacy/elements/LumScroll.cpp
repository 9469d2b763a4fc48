/*
 * Turns drags and held arrows into year steps. Press listeners set the pointer mode, and an arrow
 * press also steps at once; the tick then adds up movement by mode and calls stepBy, which clamps
 * the year and redraws the three lines through show. Set-up waits for the stage, where it builds
 * the clip, connects the listeners and derives the years.
 */
#include "com/privacy/elements/LumScroll.h"

#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace privacy {

LumScroll::LumScroll() {
    addEventListener(rt::events::ADDED_TO_STAGE, this, &LumScroll::onAdded);
}

void LumScroll::onAdded(rt::Event&) {
    // Set-up runs once: adding the element to a stage again must not build a second clip or double
    // the listeners.
    removeEventListener(rt::events::ADDED_TO_STAGE, this, &LumScroll::onAdded);
    setUp();
}

void LumScroll::setUp() {
    mc = rt::art::create<rt::Clip>("McScroll");
    if (!mc) {
        rt::log::trace("[CtrlEU] scroller '" + name() + "': no art 'McScroll'");
        return;
    }
    mc->setName("mc");
    addChild(mc);
    using rt::PointerEvent;
    listening_.push_back(onTick([this] { tick(); }));
    listening_.push_back(listen(*this, PointerEvent::MOUSE_DOWN, [this](rt::Event& e) {
        // A press already claimed by an arrow stays an arrow hold and does not become a drag.
        if (pointer_ != Pointer::Idle) return;
        pointer_ = Pointer::Dragging;
        accumulated_ = 0;
        if (auto* p = dynamic_cast<PointerEvent*>(&e)) lastY_ = p->stageY;
    }));
    // The release is heard on the stage, so letting go outside the scroller also ends the hold.
    if (auto* s = stage())
        listening_.push_back(listen(*s, PointerEvent::MOUSE_UP, [this](rt::Event&) { pointer_ = Pointer::Idle; }));
    auto arrow = [this](const char* child, Pointer held, int s) {
        if (auto b = mc->child<rt::Node>(child))
            listening_.push_back(listen(*b, PointerEvent::MOUSE_DOWN, [this, held, s](rt::Event&) {
                accumulated_ = 0;
                pointer_ = held;
                stepBy(s);
            }));
    };
    arrow("btnUp", Pointer::UpHeld, -1);
    arrow("btnDown", Pointer::DownHeld, 1);
    setUp_ = true;
    yearMax_ = rt::device::currentYear();
    yearUser = yearMax_ - defaultAge_;
    drawFirstView();
}

double LumScroll::pointerY() const {
    const rt::Stage* s = stage();
    return s ? s->pointer.y : lastY_;
}

void LumScroll::tick() {
    switch (pointer_) {
        case Pointer::Idle: return;
        // lastY_ is an anchor, not the previous position, so a still pointer keeps adding its
        // distance: 8 units above the anchor gives 8, 16, 24, and the third tick steps. The step
        // moves the anchor to the pointer, so the run stops until the pointer moves again.
        case Pointer::Dragging: accumulated_ = rt::Value::toInt32(accumulated_ + (lastY_ - pointerY())); break;
        case Pointer::UpHeld: accumulated_ += kButtonSpeed; break;
        case Pointer::DownHeld: accumulated_ -= kButtonSpeed; break;
    }
    // Exactly 21 is not enough: a held arrow, at 3 a tick, steps on its eighth tick, at 24.
    if (accumulated_ > kThreshold) {
        accumulated_ = 0;
        lastY_ = pointerY();
        stepBy(-1);
    } else if (accumulated_ < -kThreshold) {
        accumulated_ = 0;
        lastY_ = pointerY();
        stepBy(1);
    }
}

void LumScroll::stepBy(int s) {
    // With 2006 as the default, the first view reads 2006, ---, 2007. A first step up keeps
    // yearUser at 2006 and moves it to the middle; a first step down makes it 2007.
    if (!yearMoved && s == -1) s = 0;
    yearMoved = true;
    yearUser += s;
    if (yearUser > yearMax_) yearUser = yearMax_;
    drawView();
}

void LumScroll::show(int top, const std::string& middle, int bottom) {
    if (!mc) return;
    auto txt = mc->child<rt::TextField>("txt");
    if (!txt) return;
    std::string below = bottom > yearMax_ ? std::string() : std::to_string(bottom);
    txt->setText(std::to_string(top) + "\n" + middle + "\n" + below + "\n");
}

void LumScroll::drawFirstView() { show(yearUser, "---", yearUser + 1); }

void LumScroll::drawView() { show(yearUser - 1, std::to_string(yearUser), yearUser + 1); }

int LumScroll::userAge() const { return (setUp_ ? yearMax_ : rt::device::currentYear()) - yearUser; }

void LumScroll::setAgeAdult(int age) {
    defaultAge_ = age;
    // Before set-up only the age is kept; setUp derives the year from it.
    if (!setUp_) return;
    yearUser = yearMax_ - age;
    drawFirstView();
}

void LumScroll::dispose() {
    for (auto& c : listening_) c.disconnect();
    listening_.clear();
    pointer_ = Pointer::Idle;
    mc.reset();
    LumEf::dispose();
}

const PropertyTable& LumScroll::scriptProperties() const {
    static const PropertyTable t = [] {
        using S = LumScroll;
        PropertyTable p(&LumEf::properties());
        p.add<S>("yearUser", PropKind::Whole, [](S& e) { return rt::Value(e.yearUser); },
                 [](S& e, const rt::Value& v) { e.yearUser = v.toInt32(); });
        p.add<S>("yearMoved", PropKind::Boolean, [](S& e) { return rt::Value(e.yearMoved); },
                 [](S& e, const rt::Value& v) { e.yearMoved = v.truthy(); });
        p.add<S>("userAge", PropKind::Whole, [](S& e) { return rt::Value(e.userAge()); }, {});
        p.add<S>("ageAdult", PropKind::Whole, {}, [](S& e, const rt::Value& v) { e.setAgeAdult(v.toInt32()); });
        p.object<S>("mc", [](S& e) { return e.mc; });
        return p;
    }();
    return t;
}

}  // namespace privacy

/*
 * Runs the part of an age pad that does not depend on its button layout. The first placement on
 * the stage creates the art, calls the derived wireButtons() and then update(). Button handlers
 * change entered_ and call update(), which derives yearUser, correctValue and the displayed text
 * from it.
 */
#include "com/privacy/elements/LumAgePad.h"

#include "com/privacy/elements/LumText.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace privacy {

LumAgePad::LumAgePad(std::string symbol, bool plusOn18) : symbol_(std::move(symbol)), plusOn18_(plusOn18) {
    addEventListener(rt::events::ADDED_TO_STAGE, this, &LumAgePad::onAdded);
}

void LumAgePad::onAdded(rt::Event&) {
    // Set-up runs once; staying registered would create a second clip if the pad were placed on
    // the stage again.
    removeEventListener(rt::events::ADDED_TO_STAGE, this, &LumAgePad::onAdded);
    mc = rt::art::create<rt::Clip>(symbol_);
    if (!mc) {
        rt::log::trace("[CtrlEU] age pad '" + name() + "': no art '" + symbol_ + "'");
        return;
    }
    mc->setName("mc");
    addChild(mc);
    // Leaving here keeps setUp_ false, so a later setAgeAdult() stores its number without
    // refreshing the display.
    if (!wireButtons()) return;
    setUp_ = true;
    yearUser = rt::device::currentYear() - defaultAge_;
    update();
}

void LumAgePad::wire(const std::shared_ptr<rt::Clip>& button, const std::string& label, std::function<void()> onPress) {
    if (auto t = button->child<rt::TextField>("txt")) {
        t->setMouseEnabled(false);
        t->setText(label);
    }
    // The handler refers to the pad through its captures, so the connection is kept for dispose()
    // to cut.
    wired_.push_back(listen(*button, rt::PointerEvent::MOUSE_DOWN, [onPress](rt::Event&) { onPress(); }));
}

void LumAgePad::update() {
    yearUser = entered_.empty() ? 0 : rt::Value(entered_).toInt32();
    // The clip is null after dispose(), yet setAgeAdult() can still lead here, hence the check.
    auto age = mc ? mc->child<rt::TextField>("txt_age") : nullptr;
    if (age) {
        // The plus sign goes to the display only; entered_ stays "18".
        age->setText(entered_ + (plusOn18_ && entered_ == "18" ? "+" : ""));
        LumText::paint(*age, 0xCBCBCB);
    }
    // Cleared first so that both early returns leave the age marked as not valid. An entry of "0"
    // is painted red and keeps 0, while "07" counts as 7 and gets 1.
    correctValue = 0;
    if (entered_.empty()) return;
    if (yearUser < 1 || yearUser > 99) {
        if (age) LumText::paint(*age, 0xFF0000);
        return;
    }
    correctValue = 1;
}

void LumAgePad::setAgeAdult(int age) {
    defaultAge_ = age;
    if (setUp_) update();
}

void LumAgePad::dispose() {
    for (auto& c : wired_) c.disconnect();
    wired_.clear();
    mc.reset();
    LumEf::dispose();
}

const PropertyTable& LumAgePad::scriptProperties() const {
    static const PropertyTable t = [] {
        using A = LumAgePad;
        PropertyTable p(&LumEf::properties());
        p.add<A>("correctValue", PropKind::Whole, [](A& e) { return rt::Value(e.correctValue); },
                 [](A& e, const rt::Value& v) { e.correctValue = v.toInt32(); });
        // A number written by a script lasts until the next update(), which computes it again from
        // entered_.
        p.add<A>("yearUser", PropKind::Whole, [](A& e) { return rt::Value(e.yearUser); },
                 [](A& e, const rt::Value& v) { e.yearUser = v.toInt32(); });
        p.add<A>("userAge", PropKind::Whole, [](A& e) { return rt::Value(e.userAge()); }, {});
        p.add<A>("ageAdult", PropKind::Whole, {}, [](A& e, const rt::Value& v) { e.setAgeAdult(v.toInt32()); });
        p.object<A>("mc", [](A& e) { return e.mc; });
        return p;
    }();
    return t;
}

}  // namespace privacy

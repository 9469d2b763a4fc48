/*
 * Connects an element's presses and command texts to the current interpreter. Command lists are
 * kept as plain text and handed over when they are due; without an interpreter they are dropped
 * silently.
 */
#include "com/privacy/elements/LumEf.h"

#include "com/privacy/CtrlEU.h"
#include "runtime/input/Events.h"

namespace privacy {

LumEf::LumEf() { addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &LumEf::mDown); }

LumEf::~LumEf() = default;

// Derived elements release their own parts and then call this, which ends press handling.
void LumEf::dispose() { removeEventListener(rt::PointerEvent::MOUSE_DOWN, this, &LumEf::mDown); }

void LumEf::setOnStart(const std::string& commands) {
    if (auto* ctrl = CtrlEU::INS()) ctrl->parseCmdList(commands);
}

void LumEf::mDown(rt::Event&) {
    // Set before the list runs, so its commands already see the press, and set even when there is
    // no list.
    clicked = true;
    if (pressFun_.empty()) return;
    std::string commands = pressFun_;  // the list may replace itself
    if (auto* ctrl = CtrlEU::INS()) ctrl->runHandler(commands);
}

const PropertyTable& LumEf::properties() {
    static const PropertyTable t = [] {
        PropertyTable p(&clipProperties());
        p.add<LumEf>("clicked", PropKind::Boolean, [](LumEf& e) { return rt::Value(e.clicked); },
                     [](LumEf& e, const rt::Value& v) { e.clicked = v.truthy(); });
        // Setting this runs the commands at once and stores nothing, so there is no getter and a
        // script's read is a fault.
        p.add<LumEf>("onStart", PropKind::Commands, {}, [](LumEf& e, const rt::Value& v) { e.setOnStart(v.text()); });
        p.add<LumEf>("onPress", PropKind::Commands, {}, [](LumEf& e, const rt::Value& v) { e.setOnPress(v.text()); });
        p.add<LumEf>("onEf", PropKind::Commands, [](LumEf& e) { return rt::Value(e.onEf()); },
                     [](LumEf& e, const rt::Value& v) { e.setOnEf(v.text()); });
        return p;
    }();
    return t;
}

}  // namespace privacy

/*
 * Wires up to twenty age buttons, each of which replaces the whole entry with its own age, then
 * refreshes the pad.
 */
#include "com/privacy/elements/LumAge20Btn.h"

#include <string>

namespace privacy {

bool LumAge20Btn::wireButtons() {
    for (int n = 19; n >= 0; --n) {
        auto b = mc->child<rt::Clip>("b" + std::to_string(n));
        if (!b) continue;
        std::string label = std::to_string(19 - n);
        if (label == "18") label += "+";
        wire(b, label, [this, label] {
            // Two characters at most drop the plus sign: "18+" enters "18", and "5" stays "5".
            entered_ = label.substr(0, 2);
            update();
        });
    }
    if (auto bb = mc->child<rt::Clip>("bb"))
        wire(bb, "\u2190", [this] {
            if (entered_.empty()) return;
            entered_.clear();
            update();
        });
    return true;
}

}  // namespace privacy

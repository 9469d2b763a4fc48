/*
 * Builds the age digit by digit from ten keys, refreshing the pad after each accepted key or
 * backspace.
 */
#include "com/privacy/elements/LumAge9Btn.h"

#include <string>

namespace privacy {

bool LumAge9Btn::wireButtons() {
    for (int n = 9; n >= 0; --n) {
        auto b = mc->child<rt::Clip>("b" + std::to_string(n));
        if (!b) return false;
        std::string digit = std::to_string(n);
        wire(b, digit, [this, digit] {
            // A third digit is ignored: after "1" and "8", pressing 5 leaves "18".
            if (entered_.size() >= 2) return;
            entered_ += digit;
            update();
        });
    }
    if (auto bb = mc->child<rt::Clip>("bb"))
        wire(bb, "\u2190", [this] {
            if (entered_.empty()) return;
            entered_.pop_back();
            update();
        });
    return true;
}

}  // namespace privacy

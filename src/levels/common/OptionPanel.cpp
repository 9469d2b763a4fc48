/*
 * Passes the options on the page being shown to the running dress-up scene, which attaches the
 * handlers itself.
 */
#include "levels/common/OptionPanel.h"

#include "levels/common/DressUpScene.h"

namespace levels::common {

// An owner of another scene type gives null too.
DressUpScene* OptionPanel::scene() { return dynamic_cast<DressUpScene*>(runningOwner("the option wiring")); }

void OptionPanel::stripPage() {
    stop();
    if (auto* s = scene()) s->wireOption(child<rt::Node>("obj"), true);
}

void OptionPanel::buttonPage(int count) {
    auto* s = scene();
    if (!s) return;
    for (int n = 1; n <= count; ++n) s->wireOption(child<rt::Node>("obj" + std::to_string(n)), false);
}

}  // namespace levels::common

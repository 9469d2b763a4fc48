/*
 * Sets up the shared dress-up scene for six categories of six options and supplies the two steps
 * special to this finale: changing the girl's part and hiding the banner.
 */
#include "levels/level71/level71.h"

namespace levels::level71 {

level71::level71()
    : DressUpScene({.categories = 6,
                    .options = 6,
                    .wipeSecs = 2,
                    .endButtons = {{"play_again", 992, 256}, {"more_bt", 992, 565}}}) {
    setName("level71");
}

level71::~level71() = default;

rt::art::Contract<level71> level71::contract() {
    std::vector<std::string> v = {"bg", "gril", "panel", "panel.next_bt", "panel.prev_btn", "panel.obj",
                                  "Back_bt", "done_bt", "play_again", "more_bt", "lumosnestMc"};
    for (int n = 1; n <= 6; ++n) {
        v.push_back("item" + std::to_string(n));
        v.push_back("gril.design" + std::to_string(n));
    }
    return {.children = v};
}

void level71::applyOption(int page, int option) {
    // Only design1 to design6 exist, so other pages change nothing.
    if (page < 1 || page > 6) return;
    auto part = girlPart("design" + std::to_string(page));
    if (!part) return;
    if (page >= 3) wipe(part);
    // Option 6 lands on frame 7 for page 3 but on frame 6 for page 6, which is wiped yet not
    // shifted.
    part->goTo(frameFor(page, option));
}

void level71::showChartboostNow() {
    auto* h = host();
    if (h && h->advertsSupported()) h->setAdVisibility(false);
}

}  // namespace levels::level71

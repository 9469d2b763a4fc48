#pragma once
// The dress-up finale's option panel, ten pages: pages 1 to 9 stop and wire their option strip
// `obj` to the scene; page 10 wires its six buttons `obj1`..`obj6` (press only) and has no stop of
// its own (the scene only reaches it by a jump). The arrows `next_bt` and `prev_btn` stand on every
// page as one pair, so the scene's wiring of them holds on every page.
#include "levels/common/OptionPanel.h"
#include "runtime/art/Link.h"

namespace levels::level9 {

class dsyhfujhcopy_1491 : public common::OptionPanel {
public:
    static constexpr int kStripPages = 9;
    static constexpr int kButtons = 6;

    static rt::art::Contract<dsyhfujhcopy_1491> contract() {
        rt::art::Contract<dsyhfujhcopy_1491> c;
        c.children = {"obj", "next_bt", "prev_btn"};
        for (int n = 1; n <= kButtons; ++n) c.children.push_back("obj" + std::to_string(n));
        for (int page = 1; page <= kStripPages; ++page)
            c.scripts.push_back({page, [](dsyhfujhcopy_1491& p) { p.stripPage(); }});
        c.scripts.push_back({kStripPages + 1, [](dsyhfujhcopy_1491& p) { p.buttonPage(kButtons); }});
        return c;
    }
};

}  // namespace levels::level9

#pragma once
// The six-category finale's option panel, six pages: each stops and wires its option strip `obj`
// (one of the pattern clips) to the scene. The arrows `next_bt` and `prev_btn` stand on every page
// as one pair.
#include "levels/common/OptionPanel.h"
#include "runtime/art/Link.h"

namespace levels::level71 {

class dsyhfujh_1081 : public common::OptionPanel {
public:
    static constexpr int kPages = 6;

    static rt::art::Contract<dsyhfujh_1081> contract() {
        rt::art::Contract<dsyhfujh_1081> c;
        c.children = {"obj", "next_bt", "prev_btn"};
        for (int page = 1; page <= kPages; ++page) c.scripts.push_back({page, [](dsyhfujh_1081& p) { p.stripPage(); }});
        return c;
    }
};

}  // namespace levels::level71

#pragma once
// Playing a dress-up finale (scene 9 or 71) in the harness as a child would.
#include <memory>
#include <string>

#include "HostedScene.h"
#include "levels/common/DressUpScene.h"
#include "runtime/anim/Transition.h"

namespace levels::testing {

inline common::DressUpScene& dressUp(HostedScene& s) { return static_cast<common::DressUpScene&>(*s.level); }

// The recording shell gets an in-play more-games button, as the play frame has one.
inline std::shared_ptr<rt::Clip> giveMoreButton(HostedScene& s) {
    auto more = std::make_shared<rt::Clip>();
    more->setName("more_bt1");
    s.shell->addChild(more);
    return more;
}

// Runs until the category buttons open pages and the last one has unfolded.
inline void toChoosing(HostedScene& s) {
    s.h->runUntil([&] { return dressUp(s).mvar; }, 8000);
    s.h->advance(600);
}

// A category tap, then the panel's slide and the girl's zoom.
inline void openCategory(HostedScene& s, int n) {
    s.tapAt("item" + std::to_string(n));
    s.h->advance(2100);
}

// Opens a category's page, steps its strip to `option` and taps it.
inline void chooseOption(HostedScene& s, int category, int option) {
    openCategory(s, category);
    for (int i = 1; i < option; ++i) s.tapAt("panel.next_bt");
    s.tapAt("panel.obj");
}

// Back, and the category buttons shown again.
inline void goBack(HostedScene& s) {
    s.tapAt("Back_bt");
    s.h->advance(1000);
}

// A wipe under way on `node` reveals it from the bottom centre: the full width, rising from the
// bottom edge, not yet the full height.
inline void expectWipeFromTheBottom(const rt::Node& node) {
    ASSERT_TRUE(node.mask) << node.name();
    rt::Rect b = rt::anim::parentSpaceBounds(node), r = node.mask->contentBounds();
    EXPECT_NEAR(r.y + r.height, b.y + b.height, 0.5) << node.name();
    EXPECT_NEAR(r.width, b.width, 0.5) << node.name();
    EXPECT_LT(r.height, b.height) << node.name();
}

inline int frameAt(HostedScene& s, const std::string& path) {
    auto c = s.at<rt::Clip>(path);
    EXPECT_TRUE(c) << path;
    return c ? c->currentFrame() : 0;
}

}  // namespace levels::testing

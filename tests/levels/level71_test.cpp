/*
 * Drives the level71 dress-up scene with simulated taps and a manually advanced clock, then reads
 * the state of its named clips. A page number n links the parts: opening category n puts panel on
 * frame n, and a choice there moves gril.design followed by n to a new frame. Tests that open
 * pages first wait until the scene accepts choices, and those visiting several pages go back
 * before opening the next.
 */
#include <gtest/gtest.h>

#include "DressUp.h"
#include "levels/level71/level71.h"
#include "runtime/anim/Tween.h"
#include "runtime/art/Link.h"
#include "runtime/core/Scheduler.h"

using levels::testing::HostedScene;
using namespace levels::testing;

TEST(Level71, IsLinkedAndBuiltByNameThoughNoChoiceLeadsThere) {
    HostedScene s("level71");
    ASSERT_TRUE(s.level);
    EXPECT_TRUE(rt::art::isLinked("level71"));
    EXPECT_EQ(s.level->name(), "level71");
    EXPECT_EQ(s.at<rt::Clip>("panel")->totalFrames(), 6);
    // No part is set at the start.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(frameAt(s, "gril.design" + std::to_string(n)), 1) << n;
    EXPECT_FALSE(s.at("Back_bt")->visible());
    EXPECT_FALSE(s.at("done_bt")->visible());
}

TEST(Level71, SixButtonsUnfoldAndEachOpensItsOwnPage) {
    struct Case {
        double x, y, scale;
    };
    // Entry 0 is an empty filler so that views[n] belongs to page n; page 5, for example, expects
    // gril at (500, 670) with scale 2.2.
    const Case views[7] = {{}, {500, 420, 1.4}, {500, 900, 2.7}, {500, 900, 2.7},
                           {500, 900, 2.7}, {500, 670, 2.2}, {500, 420, 1.4}};
    HostedScene s("level71");
    // The 6000 ms is only an upper bound; the clock check below requires mvar to turn true at 4500
    // ms, give or take 70.
    s.h->runUntil([&] { return dressUp(s).mvar; }, 6000);
    EXPECT_NEAR(rt::scheduler().now(), 4500, 70);
    s.h->advance(600);
    EXPECT_EQ(s.at("item6")->scaleX(), 1);
    for (int n = 1; n <= 6; ++n) {
        openCategory(s, n);
        EXPECT_EQ(frameAt(s, "panel"), n);
        EXPECT_EQ(frameAt(s, "panel.obj"), 1);
        EXPECT_EQ(s.at("gril")->x(), views[n].x);
        EXPECT_EQ(s.at("gril")->y(), views[n].y);
        EXPECT_EQ(s.at("gril")->scaleX(), views[n].scale);
        goBack(s);
    }
}

TEST(Level71, OptionsLandOnTheirFramesPartsThreeToSixWipedInOverTwoSeconds) {
    struct Case {
        int page, option, frame;
    };
    // On pages 1, 2 and 6 the frame equals the option, while on pages 3 to 5 it is the option plus
    // one, so page 4 option 6 gives frame 7. Page 4 appears twice to show that a part already
    // changed is wiped in again.
    const Case cases[] = {{1, 3, 3}, {2, 6, 6}, {3, 1, 2}, {4, 1, 2}, {4, 6, 7}, {5, 2, 3}, {6, 6, 6}};
    HostedScene s("level71");
    toChoosing(s);
    for (const Case& c : cases) {
        chooseOption(s, c.page, c.option);
        auto part = s.at<rt::Clip>("gril.design" + std::to_string(c.page));
        EXPECT_EQ(part->currentFrame(), c.frame) << c.page << "/" << c.option;
        EXPECT_EQ(part->mask != nullptr, c.page >= 3) << c.page;
        s.h->advance(1500);
        EXPECT_EQ(part->mask != nullptr, c.page >= 3) << "still wiping at 1.5 s";
        // Brings the total to 2100 ms, just past the two-second wipe, so the mask must be gone.
        s.h->advance(600);
        EXPECT_FALSE(part->mask);
        goBack(s);
    }
}

TEST(Level71, EachStepOfAPatternClipWipesInTheOptionComingIntoView) {
    HostedScene s("level71");
    toChoosing(s);
    openCategory(s, 2);
    EXPECT_TRUE(s.at("panel.next_bt")->visible());
    // The strip opens on frame 1, so five taps take it from 2 to 6, where the next button
    // disappears.
    for (int k = 2; k <= 6; ++k) {
        s.tapAt("panel.next_bt");
        auto strip = s.at<rt::Clip>("panel.obj");
        EXPECT_EQ(strip->currentFrame(), k);
        auto picture = s.at("panel.obj.l" + std::to_string(k));
        ASSERT_TRUE(picture && picture->mask) << k;
        s.h->advance(100);
        expectWipeFromTheBottom(*picture);
    }
    EXPECT_FALSE(s.at("panel.next_bt")->visible());
    EXPECT_TRUE(s.at("panel.prev_btn")->visible());
    // Back one step: that frame's wipe runs again.
    s.tapAt("panel.prev_btn");
    EXPECT_TRUE(s.at("panel.obj.l5")->mask);
    s.h->advance(2100);
    EXPECT_FALSE(s.at("panel.obj.l5")->mask);
}

TEST(Level71, TheEndCallOnlyHidesTheBannerAndOnlyWhereAdvertsAreSupported) {
    // Each pass builds a fresh scene, so the call counts start again from zero.
    for (bool adverts : {false, true}) {
        HostedScene s("level71");
        s.shell->adverts = adverts;
        auto more = giveMoreButton(s);
        toChoosing(s);
        openCategory(s, 4);
        s.tapAt("done_bt");
        EXPECT_EQ(s.shell->container->numChildren(), 3);
        s.h->advance(2100);
        EXPECT_EQ(s.at("play_again")->x(), 992);
        EXPECT_EQ(s.at("play_again")->y(), 256);
        EXPECT_EQ(s.at("more_bt")->x(), 992);
        EXPECT_EQ(s.at("more_bt")->y(), 565);
        EXPECT_EQ(s.at("lumosnestMc")->x(), 27);
        EXPECT_EQ(more->alpha(), 0);
        EXPECT_EQ(s.countOf("setVisibility:false"), adverts ? 1 : 0);
        EXPECT_EQ(s.countOf("showInterstitialAds"), 0);
        // Done again and the place of Back: nothing.
        s.tapAt("done_bt");
        s.h->tap(110, 96);
        s.h->advance(3000);
        EXPECT_EQ(s.countOf("setVisibility:false"), adverts ? 1 : 0);
        s.tapAt("more_bt");
        EXPECT_EQ(s.countOf("btnLinkHandler"), 1);
        s.tapAt("play_again");
        EXPECT_EQ(s.shell->lev, 1);
        EXPECT_EQ(s.countOf("playpage"), 1);
        EXPECT_EQ(more->alpha(), 1);
        // Checked after the replay tap, so it covers the whole pass.
        EXPECT_EQ(s.countOf("incFun"), 0);
    }
}

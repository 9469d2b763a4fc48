// The banner in the game: the leave dialog's carousel from the prefetched set, its impressions,
// step, pauses and click order; the three-icon form's arithmetic; the placeholder's request.
#include "com/lumosnest/LumosTestSupport.h"

#include "com/lumosnest/construct/Frame1.h"
#include "com/lumosnest/construct/Lumosnest.h"
#include "runtime/display/TextField.h"

namespace lumostest {
namespace {

using com::lumosnest::construct::Frame1;

// The carousel's title now.
std::string title() {
    // Both casts and lookups may come back null, so a carousel that is not built yields an empty
    // title and a failed comparison in the test, not a crash.
    auto mc = LumosNest::bannerMc();
    auto t = mc ? std::dynamic_pointer_cast<rt::TextField>(mc->getChildByName("txt")) : nullptr;
    return t ? t->text() : "";
}

// Taps a child of the carousel symbol (its arrows).
bool tapOn(rt::testing::Harness& h, const char* name) {
    auto mc = LumosNest::bannerMc();
    auto child = mc ? mc->getChildByName(name) : nullptr;
    // False means the arrow is missing or off the stage. Callers that need the step wrap the call
    // in ASSERT_TRUE, since a tap that was not made would leave the index as it was.
    if (!child || !child->onStage()) return false;
    // The bounds are taken with no target space and handed straight to the harness as tap
    // coordinates, so the tap lands in the middle of the arrow.
    auto b = child->getBounds(nullptr);
    h.tap(b.x + b.width / 2, b.y + b.height / 2);
    return true;
}

// Joins campaign and game as "101_11", in the order the requests reached the server. The tests
// compare whole lists, so a repeated or reordered report fails as well as a lacking one.
std::vector<std::string> impressions(const LumosGame& g) {
    std::vector<std::string> out;
    for (const auto& r : g.requests("sendData/impression"))
        out.push_back(r.queryValue("id_campaign") + "_" + r.queryValue("game_id"));
    return out;
}

// Follows one set through its life: prefetched with the auth answer, taken over by the dialog's
// banner, stepped through a full round, then replaced by a second build. Each impression check
// comes after a few ticks, so that the requests have time to reach the server.
TEST_F(LumosGame, TheLeaveDialogShowsThePrefetchedSetAfterAHundredMillisecondsAndReportsEachGameOncePerBuild) {
    CrossPromo::Switches three;
    three.games = 3;
    switches(three);
    start();
    untilStarted();
    ASSERT_EQ(LumosNest::iconsNext().size(), 3u) << "the auth answer's set waits with its icons";
    h->back();
    // 60 ms and then another 60 ms put the two checks on either side of the 100 ms delay, at 60
    // and 120.
    h->advance(60);
    EXPECT_FALSE(LumosNest::bannerClip()) << "not before 100 ms";
    EXPECT_EQ(count("campaign/view"), 0);
    h->advance(60);
    auto banner = LumosNest::bannerClip();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->parent(), m()->leaveui.get());
    EXPECT_EQ(LumosNest::bannerMc()->parent(), banner.get());
    EXPECT_EQ(LumosNest::icons().size(), 3u) << "the waiting icons are the banner's now";
    EXPECT_EQ(title(), "BUBBLE BATH PARTY");
    h->tick(2);
    EXPECT_EQ(count("campaign/view"), 1) << "the next set is asked for";
    EXPECT_EQ(impressions(*this), std::vector<std::string>({"101_11"}));

    // Every 5 s one step; back at the first game no second impression in this build.
    h->advance(5000);
    EXPECT_EQ(title(), "SOCK MATCH MANIA");
    // Two further steps, from index 1 to 2 and from 2 back to 0. The list below therefore holds
    // three entries although four games have been shown.
    h->advance(10000);
    EXPECT_EQ(LumosNest::iconInxNow(), 0);
    h->tick(2);
    EXPECT_EQ(impressions(*this), std::vector<std::string>({"101_11", "102_14", "103_17"}));

    // The shown icon is the shown game's, 140 x 140 in the symbol.
    auto icon = LumosNest::icons()[0];
    EXPECT_TRUE(icon->onStage());
    EXPECT_TRUE(icon->pictureLoaded());
    EXPECT_NEAR(icon->width(), 140, 0.5);

    // A new build (the dialog again) reports its first game again.
    m()->leaveui->removeFromParent();  // the dialog goes; its banner stays with it until the next show
    h->tick();
    EXPECT_TRUE(LumosNest::bannerClip());
    openLeaveDialog();
    h->tick(2);
    // Three impressions from the first build and one from the second. The record of reported games
    // must start afresh with each build, or this would stay at three.
    EXPECT_EQ(impressions(*this).size(), 4u);
    EXPECT_EQ(impressions(*this).back(), "101_11");
}

// Two timers are at work: the step time, which runs to 5 s, and the pause that an arrow starts.
// While the pause runs the step time stands still but is kept.
TEST_F(LumosGame, TheCarouselStepsEveryFiveSecondsPausesAfterAnArrowAndStandsStillInTheBackground) {
    CrossPromo::Switches three;
    three.games = 3;
    switches(three);
    start();
    untilStarted();
    openLeaveDialog();
    ASSERT_TRUE(LumosNest::bannerClip());
    // Stops 100 ms short of the automatic step, so the index is still 0 and the arrow alone
    // accounts for the move to 1.
    h->advance(4900);
    EXPECT_EQ(LumosNest::iconInxNow(), 0);
    ASSERT_TRUE(tapOn(*h, "btnRight"));
    EXPECT_EQ(LumosNest::iconInxNow(), 1) << "an arrow steps at once";
    h->advance(5000);
    EXPECT_EQ(LumosNest::iconInxNow(), 1) << "then 5 s standing";
    // Only 0.1 s was left of the 5 s when the arrow was tapped, so 150 ms after the pause is
    // enough for the step from 1 to 2. Had the arrow reset the step time, the index would still be
    // 1.
    h->advance(150);
    EXPECT_EQ(LumosNest::iconInxNow(), 2) << "then the time counts on from 4.9 s";
    ASSERT_TRUE(tapOn(*h, "btnLeft"));
    EXPECT_EQ(LumosNest::iconInxNow(), 1);
    // Starting from index 1, the first tap gives 0 and the second wraps to 2. No time passes
    // between the taps, so a running pause does not block the arrows.
    tapOn(*h, "btnLeft");
    tapOn(*h, "btnLeft");
    EXPECT_EQ(LumosNest::iconInxNow(), 2) << "below the first game it wraps to the last";

    h->deactivate();
    // Both timers are read once the game is in the background and must be unchanged 20 s later.
    // The index alone would prove little: about three steps in a set of three could end on the
    // same game.
    const double time = LumosNest::carouselTime(), pause = LumosNest::carouselPause();
    h->advance(20000);
    EXPECT_EQ(LumosNest::iconInxNow(), 2);
    EXPECT_EQ(LumosNest::carouselTime(), time);
    EXPECT_EQ(LumosNest::carouselPause(), pause);
}

TEST_F(LumosGame, ABannerTapGivesTheEventThenThePostThenTheStoreLink) {
    start();
    untilStarted();
    openLeaveDialog();
    h->tick(3);
    auto icon = LumosNest::icons()[0];
    ASSERT_TRUE(icon->onStage());
    auto b = icon->getBounds(nullptr);
    // The event log and the network record are emptied here so that the counts below cover this
    // tap only, not the requests of the start and the banner build.
    log.events.clear();
    rt::net::clearRecord();
    h->press(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_TRUE(log.events.empty()) << "a press alone does nothing";
    h->release(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(log.events, std::vector<std::string>({LumosNest::BANNER_CLICKED}));
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened[0].first, "market://details?id=com.example.bubblebath");
    auto sent = rt::net::record();
    ASSERT_GE(sent.size(), 1u);
    // The number of requests already recorded when the link was opened. One means that the POST
    // had been issued by then; the ticks further down let it arrive at the server, where its form
    // values are read.
    EXPECT_EQ(links->requestsBefore[0], 1u) << "the click report goes out before the link opens";
    EXPECT_EQ(sent[0].method, rt::net::Method::POST);
    h->tick(2);
    auto posts = requests("sendData/click");
    ASSERT_EQ(posts.size(), 1u);
    auto click = posts.begin();
    EXPECT_EQ(click->method, "POST");
    EXPECT_EQ(click->formValue("id_game"), "11");
    EXPECT_EQ(click->formValue("creative_id"), "101");
    EXPECT_EQ(click->formValue("master_id"), "7");
    EXPECT_EQ(click->formValue("device_id"), kTracking);

    // A release over the icon after a press elsewhere counts too.
    h->press(5, 5);
    // The press at (5, 5) is away from the icon, so the second event comes from the release alone.
    // The handler must not depend on having seen a press first.
    h->release(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(log.events.size(), 2u);
}

// Builds the banner anew for each case through show and compares thumb size, gap and icon
// positions with values worked out by hand. The layout runs along one axis, width for horizontal
// and height for vertical, and centres the icons on the other.
TEST_F(LumosGame, TheThreeIconFormSizesItsThumbsAndGapsFromTheIconArea) {
    start();
    untilStarted();
    LumosNest::initWithData(kKey, 1, 0);  // the three-icon form, as an auth answer could choose it
    struct Case {
        const char* type;
        double cw, ch, thumb;
        double wantThumb, wantGap;
    };
    // With thumb size 0 the size comes from the area: (367 - 5) / 3 is about 120.67, leaving 5 for
    // four gaps of 1.25. A given size of 150 is cut to the cross side when that is smaller: a
    // height of 100 gives thumbs of 100 and gaps of (600 - 300) / 4 = 75. With a height of 300 the
    // 150 stays and the gaps are 37.5.
    const std::vector<Case> cases = {
        {"horizontal", 367, 130, 0, (367 - 5) / 3.0, (367 - (367 - 5)) / 4.0},
        {"horizontal", 600, 100, 150, 100, (600 - 300) / 4.0},
        {"horizontal", 600, 300, 150, 150, (600 - 450) / 4.0},
        {"vertical", 100, 400, 150, 100, (400 - 300) / 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.cw) + "x" + std::to_string(c.ch));
        server.clearRequests();
        // Each show uses up the waiting set and asks for the next, so a following case can build
        // only after that answer has arrived. The assertion below stops the test if it has not.
        h->tick(3);  // the set asked for by the last show has come
        ASSERT_FALSE(LumosNest::dataNextLoaded().is_null());
        LumosNest::show(c.type, 10, 20, 400, 300, m(), 7, 9, c.cw, c.ch, c.thumb);
        h->advance(120);
        auto banner = LumosNest::bannerClip();
        ASSERT_TRUE(banner);
        EXPECT_DOUBLE_EQ(LumosNest::params()["thumb_size"].get<double>(), c.wantThumb);
        EXPECT_DOUBLE_EQ(LumosNest::thumbSeparation(), c.wantGap);
        const auto& icons = LumosNest::icons();
        ASSERT_EQ(icons.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // There is a gap before each icon and one after the last, four in all. In the 600 by
            // 100 case the icons start at 75, 250 and 425. The offsets 10, 20, 7 and 9 passed to
            // show do not enter, because the positions are relative to the icons' parent.
            const double slot = (c.wantThumb + c.wantGap) * static_cast<double>(i) + c.wantGap;
            const bool horizontal = std::string(c.type) == "horizontal";
            EXPECT_NEAR(icons[i]->x(), horizontal ? slot : (c.cw - c.wantThumb) / 2, 1e-9);
            EXPECT_NEAR(icons[i]->y(), horizontal ? (c.ch - c.wantThumb) / 2 : slot, 1e-9);
        }
        h->tick(2);
        auto v1 = requests("sendData/impression");
        ASSERT_EQ(v1.size(), 1u) << "one impression of the set per build";
        EXPECT_EQ(v1[0].queryValue("id_campaigns"), "101_11,102_14,103_17");
    }
    // Another type: no banner, but the next set is asked for.
    server.clearRequests();
    LumosNest::show("diagonal", 0, 0, 10, 10, m(), 0, 0, 10, 10, 0);
    h->advance(120);
    h->tick(2);
    EXPECT_FALSE(LumosNest::bannerClip());
    EXPECT_EQ(count("campaign/view"), 1);
}

TEST_F(LumosGame, APlaceholderAsksForABannerOfItsSizeAndTakesItDownWhenItLeaves) {
    start();
    untilStarted();
    // Builds a placeholder as the game's symbols would hold it: a white shape of 300 by 240 named
    // lumosnest_btn inside a scaled container. The size of the requested banner is measured from
    // that shape.
    auto ph = std::make_shared<com::lumosnest::construct::Lumosnest>();
    auto btn = std::make_shared<rt::Shape>();
    btn->setName("lumosnest_btn");
    btn->graphics.beginFill(0xFFFFFF);
    btn->graphics.drawRect(0, 0, 300, 240);
    ph->addChild(btn);
    ph->setScaleX(2);  // 600 x 480 on the screen
    ph->setScaleY(2);
    auto host = std::make_shared<rt::Container>();
    host->setName("endScreen");
    m()->addChild(host);
    // The host is already in the game's tree, so adding the placeholder puts it there too. The
    // checks that follow run without a tick: the measuring and the request happen during this
    // call.
    host->addChild(ph);
    EXPECT_EQ(ph->type(), "horizontal");
    // The placeholder's own scale goes back to 1 and the shape takes the enlarged size, 300 * 2 =
    // 600, so a banner added as its child is not stretched a second time.
    EXPECT_EQ(ph->scaleX(), 1);
    EXPECT_FALSE(btn->visible());
    EXPECT_NEAR(btn->width(), 600, 1e-9);
    const auto& p = LumosNest::params();
    EXPECT_EQ(p["width"], 600);
    EXPECT_EQ(p["height"], 480);
    // The icon area is given for a 780 by 300 layout, scaled by each side and rounded down. For
    // 600 by 480 this makes x 15, y 32, width 570 and height 422; the thumb follows the height,
    // 242 * 1.6 = 387.2, so 387.
    EXPECT_EQ(p["cont_x"], std::floor(20 * 600 / 780.0));
    EXPECT_EQ(p["cont_y"], std::floor(20 * 480 / 300.0));
    EXPECT_EQ(p["cont_width"], std::floor(742 * 600 / 780.0));
    EXPECT_EQ(p["cont_height"], std::floor(264 * 480 / 300.0));
    EXPECT_EQ(p["thumb_size"], std::floor(242 * 480 / 300.0));
    EXPECT_EQ(com::lumosnest::construct::Lumosnest::getInstance(*host), ph);
    h->advance(120);
    ASSERT_TRUE(LumosNest::bannerClip());
    EXPECT_EQ(LumosNest::bannerClip()->parent(), ph.get());
    host->removeChild(ph.get());
    EXPECT_FALSE(LumosNest::bannerClip()) << "a placeholder that leaves takes its banner down";
    // The set that was shown is dropped along with the clip, so nothing of the removed banner is
    // left in the facade's state.
    EXPECT_TRUE(LumosNest::dataLoaded().is_null());
}

}  // namespace
}  // namespace lumostest

// The house interstitial in the game: the event and report before it appears, the cover and the
// hidden game, the fade and slide, the two taps, the ratio choices and templates that are wrong.
#include "com/lumosnest/LumosTestSupport.h"

#include "com/lumosnest/InterstitialAdsView.h"
#include "com/lumosnest/PicLoader.h"
#include "runtime/display/TextField.h"

namespace lumostest {
namespace {

using com::lumosnest::InterstitialAds;

InterstitialAds& ads() { return *LumosNest::interstitialAds(); }
InterstitialAds::View& view() { return ads().view(); }

// The current set with its template changed by `edit`, laid out at once.
void retemplate(const std::function<void(nlohmann::json&)>& edit) {
    auto set = ads().DATA;
    edit(set["frame_template"]);
    ads().newGamesListFromServer(set, true);
}

struct Steps {
    int fade = 0, slide = 0;
};

// Ticks until nothing moves any more (or `limit` ticks), counting the ticks that changed the
// backdrop and those that moved the layer.
Steps settle(rt::testing::Harness& h, int limit = 60) {
    Steps s;
    for (int i = 0; i < limit && view().up(); ++i) {
        const double a = view().bgAlpha(), y = view().layer()->y();
        h.tick();
        if (!view().up()) break;
        if (view().bgAlpha() != a) ++s.fade;
        if (view().layer()->y() != y) ++s.slide;
        if (view().bgAlpha() == a && view().layer()->y() == y) break;
    }
    return s;
}

TEST_F(LumosGame, TheInterstitialIsReportedBeforeItAppearsThenCoversTheFrozenGame) {
    start();
    untilStarted();
    ASSERT_FALSE(ads().DATA.is_null()) << "the auth answer's set";
    auto hidden = std::make_shared<rt::Shape>();
    hidden->setName("hiddenBefore");
    hidden->setVisible(false);
    h->stage().addChild(hidden);
    log.events.clear();
    LumosNest::showInterstitialAds(m());
    EXPECT_EQ(log.events, std::vector<std::string>({LumosNest::INTERSTITIAL_DISPLAYED}));
    EXPECT_FALSE(view().up()) << "the event and the report come before the appearance";
    h->tick();
    auto imp = requests("sendData/interstitialImpression");
    ASSERT_EQ(imp.size(), 1u);
    EXPECT_EQ(imp[0].queryValue("id_campaign"), "102");
    EXPECT_EQ(imp[0].queryValue("interstitial_creative_id"), "9001");
    EXPECT_EQ(imp[0].queryValue("game_id"), "14");
    h->advance(100);
    ASSERT_TRUE(view().up());
    ASSERT_TRUE(view().cover());
    EXPECT_EQ(view().cover()->bitmapData->width(), 1280);
    EXPECT_EQ(view().cover()->bitmapData->height(), 768);
    EXPECT_FALSE(view().cover()->bitmapData->transparent());
    EXPECT_FALSE(m()->visible()) << "the game is hidden behind its still picture";
    EXPECT_EQ(view().layer()->scaleY(), 768.0 / 960);

    // A second request while it is up takes no second cover and reports nothing.
    LumosNest::showInterstitialAds(m());
    h->advance(200);
    int covers = 0;
    for (auto& c : h->stage().children()) covers += c == view().cover();
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(count("sendData/interstitialImpression"), 1);

    // A tap on the creative: the click, the store page, then at once the dismissal.
    settle(*h);
    auto b = view().creative()->getBounds(nullptr);
    ASSERT_GT(b.width, 100) << "the creative has come from the server";
    h->tap(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(log.events, std::vector<std::string>({LumosNest::INTERSTITIAL_DISPLAYED, LumosNest::INTERSTITIAL_CLICKED,
                                                    LumosNest::INTERSTITIAL_DISMISSED}));
    EXPECT_FALSE(view().up());
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened[0], std::make_pair(std::string("market://details?id=com.example.sockmatch"), std::string("_blank")));
    h->tick();
    EXPECT_EQ(count("sendData/interstitialClick"), 1);
    EXPECT_TRUE(m()->visible());
    EXPECT_FALSE(hidden->visible()) << "a child hidden before stays hidden";
    EXPECT_FALSE(view().cover()->parent());
}

TEST_F(LumosGame, AFullBackdropFadesInFourteenTicksTheLayerRisesInSevenAndLeavesTheSameWayBack) {
    start();
    untilStarted();
    retemplate([](nlohmann::json& t) { t["bg_alpha"] = 100; });
    LumosNest::showInterstitialAds(m());
    h->advance(100);
    ASSERT_TRUE(view().up());
    // The appearance's own tick may take the first step already.
    const int first = view().bgAlpha() > 0 ? 1 : 0;
    const auto in = settle(*h);
    EXPECT_EQ(in.fade + first, 14);
    EXPECT_EQ(in.slide, 7);
    EXPECT_NEAR(view().bgAlpha(), 0.925, 0.001);
    EXPECT_NEAR(view().layer()->y(), 2.29, 0.01);

    log.events.clear();
    auto b = view().close()->getBounds(nullptr);
    h->tap(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(view().closing());
    const auto out = settle(*h, 100);  // ends with the tick after the fade, which takes it down
    EXPECT_EQ(out.slide, 12);
    EXPECT_EQ(out.fade, 17);
    EXPECT_FALSE(view().up());
    EXPECT_EQ(log.events, std::vector<std::string>({LumosNest::INTERSTITIAL_DISMISSED}));
    EXPECT_TRUE(m()->visible());

    // No backdrop at all: the layer rises at once; closing while it rises turns it round.
    retemplate([](nlohmann::json& t) { t["bg_alpha"] = 0; });
    LumosNest::showInterstitialAds(m());
    h->advance(100);
    h->tick(2);
    EXPECT_EQ(view().bgAlpha(), 0);
    EXPECT_LT(view().layer()->y(), 5000 / 3.0 + 1);
    const double rising = view().layer()->y();
    b = view().close()->getBounds(nullptr);
    h->tap(b.x + b.width / 2, b.y + b.height / 2);
    h->tick();
    EXPECT_LT(view().layer()->y(), rising);
    h->advance(2000);
    EXPECT_FALSE(view().up());
}

TEST_F(LumosGame, TheLayoutFollowsTheTemplateAndTheScreensShape) {
    start();
    untilStarted();
    EXPECT_EQ(ads().screenRatio(), 125) << "1280 x 768";
    // The built-in pictures of the wide screens, the 133 creative (nearest to 125).
    EXPECT_EQ(view().framePicture()->bitmapData->width(), 1136);
    h->tick(3);
    auto creatives = requests("icons");
    EXPECT_TRUE(std::any_of(creatives.begin(), creatives.end(), [](const devserver::Request& r) {
        return r.path == "/images/uploads/creative-sock-match-133.png";
    }));
    EXPECT_FALSE(std::any_of(creatives.begin(), creatives.end(), [](const devserver::Request& r) {
        return r.path == "/images/uploads/creative-sock-match-100.png";
    }));

    // Right-aligned, half as wide: the frame spans 640 to 1280, the creative 2 px inside it.
    retemplate([](nlohmann::json& t) {
        t["x_align"] = "right";
        t["fill_width"] = 50;
        t["x_offset"] = 0;
    });
    EXPECT_EQ(view().framePicture()->x(), 640);
    EXPECT_NEAR(view().framePicture()->width(), 640, 1e-9);
    EXPECT_EQ(view().creative()->x(), 642);
    EXPECT_NEAR(view().creativePicture()->width(), 636, 1e-9);
    // The close button is centred on its point, in percent of the frame.
    auto c = view().closePicture()->getBounds(view().layer().get());
    EXPECT_NEAR(c.x + c.width / 2, 640 + 640 * 0.97, 0.01);

    // A text element: its text at its size, unselectable, placed in percent of the frame.
    retemplate([](nlohmann::json& t) {
        t["additional_elements"] = {{{"type", "txt"}, {"text", "Hello"}, {"size", 30}, {"xi", 10}, {"yi", 0},
                                     {"x", 5}, {"htmlText", "<b>no</b>"}, {"name", "evil"}},
                                    {{"type", "video"}},
                                    {{"type", "bmp"}, {"bmd", "ads_default"}, {"width", 60}, {"height", -1}}};
    });
    ASSERT_EQ(view().extras().size(), 2u) << "other types are skipped";
    auto text = std::dynamic_pointer_cast<rt::TextField>(view().extras()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->getTextFormat().size, 30);
    EXPECT_FALSE(text->selectable);
    EXPECT_EQ(text->name(), "") << "only placement and text are copied";
    EXPECT_EQ(text->x(), 5 + 640 + 64);
    auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(view().extras()[1]);
    ASSERT_TRUE(bmp && bmp->bitmapData);
    EXPECT_NEAR(bmp->width(), 60, 1e-9);
    EXPECT_EQ(bmp->scaleY(), 1);
    // Without extra elements the former ones go.
    retemplate([](nlohmann::json& t) { t.erase("additional_elements"); });
    EXPECT_TRUE(view().extras().empty());
}

TEST(InterstitialRatios, ScreenShapesCreativesAndNamedPictures) {
    const std::vector<std::pair<std::pair<int, int>, int>> shapes = {
        {{1920, 1080}, 133}, {{1024, 768}, 100}, {{1500, 1000}, 112}, {{1280, 800}, 120}, {{2000, 1000}, 150},
        {{1950, 900}, 162}};
    for (const auto& [size, ratio] : shapes) EXPECT_EQ(InterstitialAds::calcRatio(size.first, size.second), ratio);
    EXPECT_EQ(InterstitialAds::findNearestRatioJpg({"a/frame150.png", "a/frame177.png"}, 133), "a/frame150.png");
    EXPECT_EQ(InterstitialAds::findNearestRatioJpg({"x140.jpg", "x160.jpg"}, 150), "x160.jpg");
    EXPECT_EQ(InterstitialAds::findNearestRatioJpg({"abc.png", "short", 5}, 10), "short") << "no number counts as 0";
    EXPECT_EQ(InterstitialAds::findNearestRatioJpg(nlohmann::json::array(), 10), "");
}

TEST_F(LumosGame, BadSetsAndTemplatesNeitherCrashNorLeaveACover) {
    start();
    untilStarted();
    const auto good = ads().DATA;
    ads().newGamesListFromServer(nullptr);
    ads().newGamesListFromServer({{"games", nlohmann::json::array()}});
    ads().newGamesListFromServer({{"games", 5}});
    EXPECT_EQ(ads().DATA, good) << "refused sets leave the former one";
    const std::vector<nlohmann::json> templates = {
        nlohmann::json::object(),
        {{"fill_width", 1e308}, {"fill_height", -50}, {"x_offset", "abc"}, {"bg_alpha", 1e9}, {"btn_close_scale", 1e12}},
        {{"fill_width", "80"}, {"pic_frame", {1, nullptr, "x.png"}}, {"pic_btn_close", 7}, {"bg_color", -1},
         {"additional_elements", {{{"type", "txt"}, {"size", -4}, {"filtersArr", {{{"type", "glow"}, {"quality", 1e9}},
                                                                                    {{"type", "shadow"}}, 5}}},
                                  5, nullptr, {{"type", "bmp"}, {"bmd", "http://127.0.0.1:1/x.png"}, {"width", 1e20}}}}},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.dump());
        auto set = good;
        set["frame_template"] = t;
        set["games"][0]["creative_set"] = "none";
        ads().newGamesListFromServer(set, true);
        EXPECT_LE(view().bgAlphaNeed(), 1.0);
        EXPECT_GE(view().bgAlphaNeed(), 0.0);
        LumosNest::showInterstitialAds(m());
        h->advance(200);
        ASSERT_TRUE(view().up());
        view().hide();
        EXPECT_FALSE(view().up());
        EXPECT_TRUE(m()->visible());
        EXPECT_FALSE(view().cover()->parent());
    }
    // A set whose games are not objects is kept but shows nothing of a game.
    ads().newGamesListFromServer({{"games", {1}}, {"frame_template", good["frame_template"]}}, true);
    LumosNest::showInterstitialAds(m());
    h->advance(200);
    view().hide();
    EXPECT_TRUE(m()->visible());
}

TEST_F(LumosGame, TheSetIsKeptOnDiskWhileStorageIsAllowed) {
    start();
    untilStarted();
    const auto set = ads().DATA;
    ASSERT_FALSE(set.is_null());
    switches(fault(CrossPromo::Fault::Refuse, {"auth"}));
    ASSERT_TRUE(h->restart());
    untilStarted();
    EXPECT_EQ(ads().DATA, set) << "read from data.jst before any answer";
    EXPECT_TRUE(view().redrawed);

    // Refused storage: nothing read.
    start(Consent::euNone());
    untilStarted();
    EXPECT_TRUE(ads().DATA.is_null());
    LumosNest::showInterstitialAds(m());
    h->advance(200);
    EXPECT_FALSE(view().up());
}

}  // namespace
}  // namespace lumostest

// The corner menu: the corner its place gives, the menu frame of that corner (with the consent
// slot when the consent button shows), the push into the corner, the slots taking the two buttons,
// and its removal when the screen shows another frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/privacy/BtnConfig.h"
#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyClasses.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Art.h"
#include "runtime/device/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/testing/Harness.h"

namespace {

using privacy::BtnConfig;
using privacy::PrivacyPolicy;

// A two-frame screen to hold the menu's holder.
const char* const kScreenArt = R"({"symbols": [{"name": "TestScreenMc", "frames": 2, "stops": [1, 2], "layers": []}]})";

struct Corner : ::testing::Test {
    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<rt::Clip> screen;

    void SetUp() override {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.boot = [](rt::Stage&) {
            rt::art::library().clear();
            auto r = rt::art::library().loadDirectory(rt::assetDirectory() + "/art/privacy");
            ASSERT_TRUE(r.ok()) << r.text();
            ASSERT_TRUE(rt::art::library().loadText(kScreenArt, "screen").ok());
            privacy::registerPrivacyClasses();
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        screen = rt::art::create<rt::Clip>("TestScreenMc");
        screen->setName("screen");
        h->stage().addChild(screen);
        // The game's settings of the corner menu, and an interpreter with its two buttons.
        auto facade = PrivacyPolicy::INS();
        facade->btnConfigMagnetCorner = true;
        facade->btnConfigSize = 0.75;
        facade->btnConfigBorder = -12;
        facade->init(screen, 1280, 768);
        h->tick(2);  // offline: the built-in script has run
    }
    // A holder at (x, y) on the screen with a new corner menu in it, set up once on the stage.
    std::shared_ptr<BtnConfig> menuAt(double x, double y) {
        auto holder = std::make_shared<rt::Clip>();
        holder->setName("holder");
        holder->setPosition(x, y);
        screen->addChild(holder);
        auto menu = rt::art::create<BtnConfig>(BtnConfig::SYMBOL);
        holder->addChild(menu);
        return menu;
    }
};

TEST_F(Corner, TheCornerAndItsFrameFollowThePlace) {
    struct Case {
        double x, y;
        int corner;
    };
    const Case cases[] = {
        {100, 100, BtnConfig::TopLeft},     {1100, 90, BtnConfig::TopRight}, {1000, 700, BtnConfig::BottomRight},
        {60, 650, BtnConfig::BottomLeft},   {640, 100, BtnConfig::TopLeft},  // on the middle line
        {900, 384, BtnConfig::TopLeft},
    };
    for (bool consentShown : {false, true}) {
        PrivacyPolicy::INS()->btnMainConsent()->setScaleX(consentShown ? 1 : 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (consentShown ? " with consent" : ""));
            auto menu = menuAt(c.x, c.y);
            ASSERT_TRUE(menu->isSetUp());
            EXPECT_EQ(menu->orientation(), c.corner);
            EXPECT_EQ(menu->menu()->currentFrame(), 1 + 2 * (c.corner - 1) + (consentShown ? 1 : 0));
            EXPECT_FALSE(menu->btnConfig()->visible()) << "the toggle stays hidden";
            // The origin is pushed to the toggle's half size plus the inset (-12 - 10) from the
            // corner's edges.
            rt::Point origin = menu->localToGlobal({0, 0});
            const int w = static_cast<int>(menu->btnConfig()->width() / 2) - 22;
            const int hh = static_cast<int>(menu->btnConfig()->height() / 2) - 22;
            const bool right = c.corner == BtnConfig::TopRight || c.corner == BtnConfig::BottomRight;
            const bool bottom = c.corner == BtnConfig::BottomRight || c.corner == BtnConfig::BottomLeft;
            EXPECT_NEAR(origin.x, right ? 1280 - w : w, 1e-6);
            EXPECT_NEAR(origin.y, bottom ? 768 - hh : hh, 1e-6);
            EXPECT_EQ(menu->parent()->scaleX(), 0.75);
            // The slots hold the interpreter's buttons (taken from the menu before).
            auto prv = menu->menu()->child<rt::Clip>("btnPrv");
            auto cns = menu->menu()->child<rt::Clip>("btnCns");
            EXPECT_EQ(prv->getChildAt(0), PrivacyPolicy::INS()->btnMainPrivacy());
            EXPECT_EQ(cns->getChildAt(0), PrivacyPolicy::INS()->btnMainConsent());
            EXPECT_EQ(prv->numChildren(), 1);
            EXPECT_EQ(cns->visible(), consentShown);
            menu->parent()->removeFromParent();
            h->tick();
        }
    }
}

TEST_F(Corner, TheHolderGoesWhenTheScreenShowsAnotherFrame) {
    auto menu = menuAt(100, 100);
    // Held here, so that it can still be asked for its parent once the screen let it go.
    auto holder = screen->getChildAt(screen->numChildren() - 1);
    EXPECT_EQ(holder.get(), menu->parent()) << "on top of the screen";
    PrivacyPolicy::INS()->btnMainConsent()->setScaleX(1);
    h->tick();
    EXPECT_EQ(menu->menu()->currentFrame(), 1) << "a later change of the consent button leaves the frame";
    screen->goTo(2);
    EXPECT_TRUE(holder->parent());
    h->tick();
    EXPECT_FALSE(holder->parent());
    // Without the magnet the holder keeps its place and only scales.
    PrivacyPolicy::INS()->btnConfigMagnetCorner = false;
    screen->goTo(1);
    auto still = menuAt(300, 200);
    EXPECT_EQ(still->parent()->x(), 300);
    EXPECT_EQ(still->parent()->y(), 200);
    EXPECT_EQ(still->menu()->currentFrame(), 2) << "the next menu shows the consent slot";
}

}  // namespace

// The leave and resume dialog driven by keys, lifecycle and taps as a player would.
#include <algorithm>
#include <optional>

#include "DialogTestSupport.h"
#include "adverts/AdMobAsV3.h"
#include "runtime/device/Application.h"
#include "runtime/input/Events.h"
#include "shell/LeaveUi.h"

using shell::LeaveUi;

namespace {

// Builds one dialog on the harness stage and keeps the types of its four open and close events in
// the order they come, so a test can compare the whole list or just the last entry. The handlers
// capture this, so a DialogRun has to stay where it was built and must not be copied or moved.
struct DialogRun : dlgtest::Run {
    explicit DialogRun(bool advertsSupported = false) : Run(advertsSupported) {
        // EXPECT and not ASSERT, because the fatal gtest macros return from the function and
        // cannot be used in a constructor. A failed art load is thus reported, and the test still
        // goes on.
        EXPECT_EQ(artError, "");
        ui = std::make_shared<LeaveUi>(&h.stage(), host);
        for (const auto& type : {LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_RESUME_CLOSE,
                                 LeaveUi::EVENT_LEAVE_CLOSE})
            ui->on(type, [this](rt::Event& e) { events.push_back(e.type()); });
    }
    // Open means being a direct child of the stage. Visibility is a separate state, so the tests
    // check visible() next to this.
    bool open() { return ui->parent() == &h.stage(); }
    // The open() check comes first, so the stage has at least the dialog as a child and
    // numChildren() - 1 cannot drop below 0.
    bool onTop() { return open() && h.stage().getChildAt(h.stage().numChildren() - 1).get() == ui.get(); }
    std::shared_ptr<rt::Node> leaveButton(const char* name) const { return ui->leave_ui()->child<rt::Node>(name); }
    // The resume form's OK button carries the same child name as the leave form's Yes button, so
    // only the form it is looked up on tells them apart.
    std::shared_ptr<rt::Node> okButton() const { return ui->resume_ui()->child<rt::Node>("leaveui_yes"); }

    std::shared_ptr<LeaveUi> ui;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(LeaveUi, StartsClosedAndInvisibleWithItsFormsScaled) {
    DialogRun r;
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(r.ui->visible());
    EXPECT_FALSE(r.ui->resumeOn);
    EXPECT_FALSE(r.ui->backgroundMode);
    ASSERT_TRUE(r.ui->resume_ui());
    ASSERT_TRUE(r.ui->leave_ui());
    // 95 % of the 1280-wide stage, 480/800 of that high; the dialog itself unscaled.
    EXPECT_EQ(r.ui->dialogWidth(), 1216);
    // 1216 * 480 / 800 is 729.6, so the height is cut to a whole number and not rounded.
    EXPECT_EQ(r.ui->dialogHeight(), 729);
    EXPECT_DOUBLE_EQ(r.ui->scaleX(), 1);
    // The scales come from the whole-number sizes: 1216 / 800 = 1.52 across but 729 / 480 =
    // 1.51875 down, so the two axes differ slightly.
    EXPECT_DOUBLE_EQ(r.ui->leave_ui()->scaleX(), 1216.0 / 800);
    EXPECT_DOUBLE_EQ(r.ui->resume_ui()->scaleY(), 729.0 / 480);
}

TEST(LeaveUi, BackOpensTheLeaveFormNoClosesItYesExits) {
    DialogRun r;
    r.playSpy();
    auto other = std::make_shared<rt::Clip>();
    // This clip is on the stage before the dialog opens, so onTop() shows that opening puts the
    // dialog above content already there.
    r.h.stage().addChild(other);

    EXPECT_FALSE(r.h.back());  // the default (leaving the app) is prevented
    EXPECT_TRUE(r.onTop());
    EXPECT_TRUE(r.ui->visible());
    // The dialog is centred and the place keeps its fraction: (1280 - 1216) / 2 = 32 and (768 -
    // 729) / 2 = 19.5.
    EXPECT_DOUBLE_EQ(r.ui->x(), 32);
    EXPECT_DOUBLE_EQ(r.ui->y(), 19.5);
    EXPECT_TRUE(r.ui->leave_ui()->visible());
    EXPECT_FALSE(r.ui->resume_ui()->visible());
    EXPECT_FALSE(r.ui->resumeOn);
    EXPECT_FALSE(dlgtest::Run::soundOff());  // sound is not touched

    // Back again: the form stays and the event comes again.
    EXPECT_FALSE(r.h.back());
    EXPECT_TRUE(r.open());
    EXPECT_EQ(r.events, (Events{LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_LEAVE_OPEN}));

    r.h.tick();
    r.tapOn(*r.leaveButton("leaveui_no"));
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(r.ui->visible());
    EXPECT_EQ(r.events.back(), LeaveUi::EVENT_LEAVE_CLOSE);
    EXPECT_FALSE(dlgtest::Run::soundOff());
    EXPECT_FALSE(rt::Application::instance().exitRequested());

    // Menu opens it as well (nothing to prevent); Yes exits at once, turning sound off on the way.
    EXPECT_TRUE(r.h.menu());
    EXPECT_TRUE(r.open());
    // Only a press is sent, with no release, so the exit has to be requested on the press itself.
    // The bounds are taken in stage space, so a point 40 units in from their corner can be passed
    // straight to press().
    r.h.press(r.leaveButton("leaveui_yes")->getBounds(nullptr).x + 40,
              r.leaveButton("leaveui_yes")->getBounds(nullptr).y + 40);
    EXPECT_TRUE(rt::Application::instance().exitRequested());
    EXPECT_TRUE(dlgtest::Run::soundOff());
}

// Keys fall into three groups: Back and Menu open the leave form, Search is ignored, and another
// key such as A only switches the sound off. Neither of the last two may open the dialog or
// dispatch an event.
TEST(LeaveUi, SearchDoesNothingAndAnyOtherKeyTurnsSoundOff) {
    DialogRun r;
    r.playSpy();
    EXPECT_TRUE(r.h.search());
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(dlgtest::Run::soundOff());
    EXPECT_TRUE(r.events.empty());

    EXPECT_TRUE(r.h.key(rt::Key::A));
    EXPECT_FALSE(r.open());
    EXPECT_TRUE(dlgtest::Run::soundOff());
    EXPECT_TRUE(r.events.empty());
}

// A deactivation sets backgroundMode in every row, but the form, resumeOn, the sound switch, the
// log line and the event go together and appear only when neither host flag is set.
TEST(LeaveUi, DeactivationOpensTheResumeFormUnlessAHostFlagIsSet) {
    struct Case {
        const char* what;
        // No value leaves the host's own initial flag in place, which is a different case from
        // setting false or 0. The flag can hold a boolean or a number, and both kinds are judged
        // by truth: 1 blocks the form as true does.
        std::optional<rt::Value> preloader;
        bool interstitial;
        bool opens;
    };
    const Case cases[] = {
        {"no flag", std::nullopt, false, true},
        {"preloader false", rt::Value(false), false, true},
        {"preloader 0", rt::Value(0), false, true},
        {"preloader true", rt::Value(true), false, false},
        {"preloader 1", rt::Value(1), false, false},
        {"house interstitial", std::nullopt, true, false},
        {"both", rt::Value(1), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new run, so flags and events do not carry over. The check for an absent
        // log line in the later rows also relies on a new run starting without the lines of the
        // earlier ones.
        DialogRun r;
        r.playSpy();
        if (c.preloader) r.host->preloaderActive = *c.preloader;
        r.host->lumosnestInterstitial = c.interstitial;
        r.h.deactivate();
        EXPECT_TRUE(r.ui->backgroundMode);
        EXPECT_EQ(r.open(), c.opens);
        EXPECT_EQ(r.ui->resumeOn, c.opens);
        EXPECT_EQ(dlgtest::Run::soundOff(), c.opens);
        EXPECT_EQ(rt::log::contains("[LEAVEUI] displayResumeUIonResumeUI"), c.opens);
        EXPECT_EQ(r.events, c.opens ? Events{LeaveUi::EVENT_RESUME_OPEN} : Events{});
        EXPECT_FALSE(r.host->lumosnestInterstitial);  // used up either way
        r.h.activate();
        EXPECT_FALSE(r.ui->backgroundMode);
        EXPECT_EQ(r.open(), c.opens);  // activation alone closes nothing
    }
}

// Unlike preloaderActive, which the dialog only reads, this flag excuses a single deactivation:
// the first one clears it and stays closed, and the second finds it false and opens the form.
TEST(LeaveUi, HouseInterstitialFlagIsUsedUpByOneDeactivation) {
    DialogRun r;
    r.host->lumosnestInterstitial = true;
    r.h.deactivate();
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(r.host->lumosnestInterstitial);
    r.h.activate();
    r.h.deactivate();
    EXPECT_TRUE(r.open());
    EXPECT_TRUE(r.ui->resumeOn);
}

// Here the host is a plain clip and not a shell::main, so there is no flag to hold the form back
// and no sound switch. The base Run is used because DialogRun would put a second dialog with the
// usual host on the same stage.
TEST(LeaveUi, HostThatIsNoMainTimelineHasNoFlags) {
    dlgtest::Run run;
    auto plainHost = std::make_shared<rt::Clip>();
    auto ui = std::make_shared<LeaveUi>(&run.h.stage(), plainHost);
    run.h.deactivate();
    EXPECT_TRUE(ui->resumeOn);
    EXPECT_EQ(ui->parent(), &run.h.stage());
    run.h.key(rt::Key::B);  // no sound switch to call: nothing happens
    EXPECT_TRUE(ui->resumeOn);
}

TEST(LeaveUi, ResumeFormStaysUntilTappedAnywhereOnIt) {
    DialogRun r;
    r.h.deactivate();
    r.h.activate();
    r.h.tick(3);
    EXPECT_TRUE(r.open());
    EXPECT_TRUE(r.ui->resume_ui()->visible());
    EXPECT_FALSE(r.ui->leave_ui()->visible());

    // A second deactivation: stays open, the event comes again.
    r.h.deactivate();
    EXPECT_EQ(r.events, (Events{LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_OPEN}));
    r.h.activate();

    // A tap on the form's title area (not its button) closes it.
    r.h.tap(640, 100);
    // The dialog covers 32 to 1248 across and 19.5 to 748.5 down, so (640, 100) lies on the form
    // near the middle of its top edge.
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(r.ui->resumeOn);
    EXPECT_FALSE(r.ui->visible());
    EXPECT_EQ(r.events.back(), LeaveUi::EVENT_RESUME_CLOSE);

    // And again, this time on the OK button.
    r.h.deactivate();
    r.h.tick();
    r.tapOn(*r.okButton());
    EXPECT_FALSE(r.open());
    // The count runs over the whole test: one close from the title area and one from the button.
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), LeaveUi::EVENT_RESUME_CLOSE), 2);

    // And on the button's face above its label, which the pressed look draws anew.
    r.h.activate();
    // The form was last closed while the app was still deactivated. The activation before this
    // line makes the next deactivation a new change of state that can open the form again.
    r.h.deactivate();
    r.h.tick();
    ASSERT_TRUE(r.open());
    rt::Rect ok = r.okButton()->getBounds(nullptr);
    // Half the width in and 16 units below the top edge, measured on the button's bounds in stage
    // space.
    r.h.tap(ok.x + ok.width / 2, ok.y + 16);
    EXPECT_FALSE(r.open());
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), LeaveUi::EVENT_RESUME_CLOSE), 3);
}

TEST(LeaveUi, ResumeFormOkButtonClosesFromAnywhereOnItsFace) {
    // Points on the OK button's face away from its label, in the button's own space: its pressed
    // frame draws a new face, so the release lands on another shape than the press.
    for (rt::Point local : {rt::Point{-100, 40}, rt::Point{100, -45}, rt::Point{0, 50}}) {
        DialogRun r;
        r.h.deactivate();
        r.h.activate();
        r.h.tick();
        ASSERT_TRUE(r.open());
        // The cast to a clip is needed for currentFrame(), which shows whether the pressed look is
        // on.
        auto ok = std::dynamic_pointer_cast<rt::Clip>(r.okButton());
        ASSERT_TRUE(ok);
        // The button is scaled together with its form, so local points must be converted; used as
        // stage coordinates they would miss it.
        rt::Point at = ok->localToGlobal(local);
        // Press and release are sent apart, so that frame 2 can be seen between them. After the
        // release the button must be back on frame 1 although its form has already closed, or it
        // would look pressed at the next opening.
        r.h.press(at.x, at.y);
        EXPECT_EQ(ok->currentFrame(), 2) << "pressed face at " << local.x << "," << local.y;
        r.h.release(at.x, at.y);
        EXPECT_FALSE(r.open()) << "tap at " << local.x << "," << local.y;
        EXPECT_EQ(r.events.back(), LeaveUi::EVENT_RESUME_CLOSE);
        EXPECT_EQ(ok->currentFrame(), 1);
    }
}

// Both forms live in one dialog, and opening one hides the other without closing the dialog.
// resumeOn follows the form on show: Back clears it, and a deactivation sets it again.
TEST(LeaveUi, BackOverTheResumeFormAndDeactivationOverTheLeaveForm) {
    DialogRun r;
    r.playSpy();
    r.h.deactivate();
    EXPECT_TRUE(r.ui->resumeOn);
    r.h.activate();
    r.h.back();
    EXPECT_FALSE(r.ui->resumeOn);
    EXPECT_TRUE(r.ui->leave_ui()->visible());
    EXPECT_FALSE(r.ui->resume_ui()->visible());
    r.h.tick();
    r.tapOn(*r.leaveButton("leaveui_no"));
    EXPECT_FALSE(r.open());
    EXPECT_TRUE(dlgtest::Run::soundOff());  // stays off until the shell starts the music

    // Deactivation while the leave form is open: the resume form takes its place.
    r.h.menu();
    // The sound is still off from the first deactivation. The spy is set anew so that the last
    // check tests what this second deactivation does.
    r.playSpy();
    r.h.deactivate();
    EXPECT_TRUE(r.ui->resumeOn);
    EXPECT_TRUE(r.ui->resume_ui()->visible());
    EXPECT_FALSE(r.ui->leave_ui()->visible());
    EXPECT_TRUE(dlgtest::Run::soundOff());
}

// The banner is toggled and not set, so the calls must come in pairs: one line after opening, two
// after closing. An odd number would leave the banner in the wrong state.
TEST(LeaveUi, AdvertBannerHiddenWhileOnStageWhenSupported) {
    for (bool supported : {false, true}) {
        SCOPED_TRACE(supported);
        DialogRun r(supported);
        r.host->adMob = std::make_shared<adverts::AdMobAsV3>(&r.h.stage());
        // Cleared after the advert manager is made, so only toggles caused by the dialog are
        // counted.
        rt::log::clear();
        r.h.back();
        EXPECT_EQ(dlgtest::Run::linesWith("[AdMob] Toggle visibility."), supported ? 1 : 0);
        r.h.tick();
        r.tapOn(*r.leaveButton("leaveui_no"));
        EXPECT_EQ(dlgtest::Run::linesWith("[AdMob] Toggle visibility."), supported ? 2 : 0);
    }
}

TEST(LeaveUi, FormsLabelThemselvesFromTheTableSingleton) {
    DialogRun r;
    r.h.back();
    r.h.tick();
    auto text = [&](const std::shared_ptr<rt::Clip>& c, const char* name) { return c->child<rt::TextField>(name)->text(); };
    EXPECT_EQ(text(r.ui->leave_ui(), "exit"), "Exit the game?");
    EXPECT_EQ(text(r.ui->leave_ui()->child<rt::Clip>("leaveui_yes"), "yes"), "YES");
    EXPECT_EQ(text(r.ui->leave_ui()->child<rt::Clip>("leaveui_no"), "no"), "NO");
    // The leave form is still open here; the deactivation swaps in the resume form, whose labels
    // are then read after a frame.
    r.h.deactivate();
    r.h.tick();
    EXPECT_EQ(text(r.ui->resume_ui(), "resume"), "Resume the game");
    EXPECT_EQ(text(r.ui->resume_ui()->child<rt::Clip>("leaveui_yes"), "ok"), "OK");
}

// With no size given the dialog takes 95 % of the stage width. One given side yields the other at
// 800:480, cut to a whole number: a height of 101 gives 168.33, so 168. Two given sides are used
// as they are, even out of proportion, as with 333 by 100.
TEST(LeaveUi, SizeRules) {
    struct Case {
        double stageW, stageH;
        // A 0 means that the side is not given.
        int w, h;
        int wantW, wantH;
        double x, y;
    };
    const Case cases[] = {
        {1280, 768, 0, 0, 1216, 729, 32, 19.5},
        {800, 480, 0, 0, 760, 456, 20, 12},
        {1280, 768, 400, 0, 400, 240, 440, 264},
        {1280, 768, 0, 240, 400, 240, 440, 264},
        {1280, 768, 333, 100, 333, 100, 473.5, 334},
        {1280, 768, 0, 101, 168, 101, 556, 333.5},
    };
    for (const auto& c : cases) {
        auto l = LeaveUi::layoutFor(c.stageW, c.stageH, c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.stageW));
        EXPECT_EQ(l.width, c.wantW);
        EXPECT_EQ(l.height, c.wantH);
        // The place centres the whole-number size: for 168 by 101, (1280 - 168) / 2 = 556 and (768
        // - 101) / 2 = 333.5.
        EXPECT_DOUBLE_EQ(l.x, c.x);
        EXPECT_DOUBLE_EQ(l.y, c.y);
        EXPECT_DOUBLE_EQ(l.widthRatio, c.wantW / 800.0);
        EXPECT_DOUBLE_EQ(l.heightRatio, c.wantH / 480.0);
    }
    // A given size reaches the forms and the place on the stage.
    DialogRun r;
    // The run's own dialog listens on the same stage and opens too; only the smaller one is
    // checked. A width of 400 gives 400 / 800 = 0.5 as the scale of its forms.
    auto small = std::make_shared<LeaveUi>(&r.h.stage(), r.host, 400);
    r.h.deactivate();
    EXPECT_DOUBLE_EQ(small->x(), 440);
    EXPECT_DOUBLE_EQ(small->y(), 264);
    EXPECT_DOUBLE_EQ(small->resume_ui()->scaleX(), 0.5);
}

TEST(LeaveUi, BannerLayoutInDesignUnitsScaledByTheRatios) {
    // At 800 by 480 both ratios are 1, so these are the plain design values. The icon size, for
    // example, is 242 * 386 / 780, about 119.759.
    auto design = LeaveUi::bannerLayoutFor(LeaveUi::layoutFor(1280, 768, 800, 480));
    EXPECT_DOUBLE_EQ(design.x, 206);
    EXPECT_DOUBLE_EQ(design.y, 300);
    EXPECT_DOUBLE_EQ(design.width, 386);
    EXPECT_DOUBLE_EQ(design.height, 148);
    EXPECT_NEAR(design.iconsX, 9.897436, 1e-6);
    EXPECT_NEAR(design.iconsY, 9.866667, 1e-6);
    EXPECT_NEAR(design.iconsWidth, 367.194872, 1e-6);
    EXPECT_NEAR(design.iconsHeight, 130.24, 1e-9);
    EXPECT_NEAR(design.iconSize, 119.758974, 1e-6);
    // The default dialog: horizontal values by 1216/800, vertical ones by 729/480.
    auto wide = LeaveUi::bannerLayoutFor(LeaveUi::layoutFor(1280, 768, 0, 0));
    EXPECT_DOUBLE_EQ(wide.x, 206 * 1.52);
    EXPECT_DOUBLE_EQ(wide.y, 300 * 729.0 / 480);
    // The icon size follows the horizontal ratio alone: 119.759 * 1.52 is about 182.03. The icon
    // area's height follows the vertical one: 130.24 * 1.51875 is about 197.80.
    EXPECT_DOUBLE_EQ(wide.iconSize, 242 * 386.0 / 780 * 1.52);
    EXPECT_DOUBLE_EQ(wide.iconsHeight, 264 * 148.0 / 300 * 729.0 / 480);
}

TEST(LeaveUi, GoneDialogHearsNothing) {
    dlgtest::Run run;
    auto ui = std::make_shared<LeaveUi>(&run.h.stage(), run.host);
    // The dialog was never opened, so the stage does not own it and this drops the last reference.
    // Its stage listeners must neither keep it alive nor run after it is gone; a listener still at
    // work would log the resume line.
    ui.reset();
    run.h.deactivate();
    run.h.back();
    EXPECT_FALSE(rt::log::contains("displayResumeUIonResumeUI"));
}

}  // namespace

#include "app/Game.h"

namespace {

// The real game: the main timeline makes its dialog in its first frame; Back opens it over the
// preloader and No closes it again.
TEST(LeaveUiInGame, BackOverThePreloaderAndNo) {
    rt::testing::HarnessOptions o;
    o.settings.language = "en";
    // Only the shell's own art (the scenes' art is not needed over the preloader).
    o.loadAssets = false;
    o.boot = [](rt::Stage& s) {
        auto& lib = rt::art::library();
        // The art library is shared by the whole process, so art left by an earlier test is
        // removed before loading, and this test's own art is removed at its end.
        lib.clear();
        for (const char* dir : {"/art/shell", "/art/localization"}) {
            auto r = lib.loadDirectory(rt::assetDirectory() + dir);
            // The lambda returns nothing, so ASSERT is allowed in it, but a failure leaves only
            // the lambda and not the test.
            ASSERT_TRUE(r.ok()) << r.text();
        }
        washday::registerGameClasses();
        washday::boot(s);
    };
    rt::testing::Harness h(o);
    ASSERT_TRUE(h.ok()) << h.error();
    h.tick(2);
    auto m = shell::main::current();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->leaveui);
    EXPECT_FALSE(h.back());
    auto& ui = *m->leaveui;
    EXPECT_EQ(ui.parent(), &h.stage());
    h.tick(2);
    EXPECT_EQ(ui.leave_ui()->child<rt::TextField>("exit")->text(), "Exit the game?");
    rt::Rect no = ui.leave_ui()->child<rt::Node>("leaveui_no")->getBounds(nullptr);
    h.tap(no.x + no.width / 2, no.y + no.height / 2);
    EXPECT_EQ(ui.parent(), nullptr);
    EXPECT_FALSE(rt::Application::instance().exitRequested());
    rt::art::library().clear();
}

}  // namespace

#include "shell/LeaveUi.h"

#include "adverts/AdMobAsV3.h"
#include "com/lumosnest/LumosNest.h"
#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/input/Events.h"
#include "shell/main.h"

namespace shell {

namespace {
const char* kTrace = "[LEAVEUI] ";

// The cross-promotion banner's layout inside the 800 x 480 design units: banner box, icon strip
// and icon size (the strip and icons are given in the banner's own 780 x 300 units).
constexpr double kBannerX = 206, kBannerY = 300, kBannerW = 386, kBannerH = 148;
constexpr double kStripScaleX = 386.0 / 780.0, kStripScaleY = 148.0 / 300.0;
constexpr double kIconsX = 20 * kStripScaleX, kIconsY = 20 * kStripScaleY;
constexpr double kIconsW = 742 * kStripScaleX, kIconsH = 264 * kStripScaleY;
constexpr double kIconSize = 242 * kStripScaleX;
}  // namespace

rt::art::ArtContract LeaveUi::artContract() {
    rt::art::ArtContract c;
    c.children = {"resume_ui",
                  "leave_ui",
                  "leave_ui.exit",
                  "leave_ui.leaveui_yes.yes",
                  "leave_ui.leaveui_no.no",
                  "resume_ui.resume",
                  "resume_ui.leaveui_yes.ok"};
    return c;
}

LeaveUi::Layout LeaveUi::layoutFor(double stageWidth, double stageHeight, int uiWidth, int uiHeight) {
    Layout l;
    l.width = DESIGN_WIDTH;
    l.height = DESIGN_HEIGHT;
    if (uiWidth == 0 && uiHeight == 0) {
        l.width = static_cast<int>(stageWidth * 0.95);
        l.height = static_cast<int>(static_cast<double>(l.width) * DESIGN_HEIGHT / DESIGN_WIDTH);
    } else if (uiHeight == 0) {
        l.width = uiWidth;
        l.height = static_cast<int>(static_cast<double>(uiWidth) * DESIGN_HEIGHT / DESIGN_WIDTH);
    } else if (uiWidth == 0) {
        l.height = uiHeight;
        l.width = static_cast<int>(static_cast<double>(DESIGN_WIDTH) * uiHeight / DESIGN_HEIGHT);
    } else {
        l.width = uiWidth;
        l.height = uiHeight;
    }
    l.widthRatio = static_cast<double>(l.width) / DESIGN_WIDTH;
    l.heightRatio = static_cast<double>(l.height) / DESIGN_HEIGHT;
    l.x = (stageWidth - l.width) / 2;
    l.y = (stageHeight - l.height) / 2;
    return l;
}

LeaveUi::BannerLayout LeaveUi::bannerLayoutFor(const Layout& l) {
    const double wr = l.widthRatio, hr = l.heightRatio;
    BannerLayout b;
    b.x = kBannerX * wr;
    b.y = kBannerY * hr;
    b.width = kBannerW * wr;
    b.height = kBannerH * hr;
    b.iconsX = kIconsX * wr;
    b.iconsY = kIconsY * hr;
    b.iconsWidth = kIconsW * wr;
    b.iconsHeight = kIconsH * hr;
    b.iconSize = kIconSize * wr;
    return b;
}

LeaveUi::LeaveUi(rt::Stage* stage, std::shared_ptr<rt::Clip> mc, int uiWidth, int uiHeight)
    : stage_(stage), host_(mc) {
    // rt::art::create hands the symbol's timeline to the base constructor; made directly, the
    // dialog takes it from the library.
    if (!timeline()) {
        if (auto symbol = rt::art::Library::instance().find(SYMBOL))
            setTimeline(symbol);
        else
            rt::log::trace(std::string(kTrace) + "no symbol '" + SYMBOL + "' in the art library: the dialog has no forms");
    }
    stop();
    recordedStageWidth_ = stage_ ? stage_->stageWidth() : rt::Stage::kDesignWidth;
    recordedStageHeight_ = stage_ ? stage_->stageHeight() : rt::Stage::kDesignHeight;
    layout_ = layoutFor(recordedStageWidth_, recordedStageHeight_, uiWidth, uiHeight);

    // Both forms are drawn at the design size; the dialog itself keeps a scale of 1.
    for (const auto& form : {resume_ui(), leave_ui()}) {
        if (!form) continue;
        form->setScaleX(layout_.widthRatio);
        form->setScaleY(layout_.heightRatio);
    }

    auto& app = rt::Application::instance();
    app.addEventListener(rt::Application::KEY_DOWN, this, &LeaveUi::onKeyDown);
    app.addEventListener(rt::Application::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(rt::Application::EXITING, this, &LeaveUi::onExiting);
    app.addEventListener(rt::Application::ACTIVATE, this, &LeaveUi::onActivate);
    addEventListener(rt::events::ADDED_TO_STAGE, this, &LeaveUi::onAddedToStage);
    addEventListener(rt::events::REMOVED_FROM_STAGE, this, &LeaveUi::onRemovedFromStage);
    setVisible(false);
}

LeaveUi::~LeaveUi() { rt::Application::instance().removeListenersOf(this); }

std::shared_ptr<rt::Clip> LeaveUi::resume_ui() const { return child<rt::Clip>("resume_ui"); }
std::shared_ptr<rt::Clip> LeaveUi::leave_ui() const { return child<rt::Clip>("leave_ui"); }

std::shared_ptr<main> LeaveUi::hostMain() const { return std::dynamic_pointer_cast<main>(host_.lock()); }

void LeaveUi::hostSound(bool on) const {
    if (auto m = hostMain()) m->activateSound(on);
}

void LeaveUi::advertBanner(bool visible) const {
    auto m = hostMain();
    if (m && m->adMob && m->adMob->isSupported()) m->adMob->setVisibility(visible);
}

void LeaveUi::addOnTop() {
    rt::Stage* st = stage_.get();
    if (!st || !isShared()) return;
    st->addChild(shared());
}

void LeaveUi::removeFromStage() {
    if (rt::Stage* st = stage_.get(); st && parent() == st) st->removeChild(this);
}

// ---- keys and lifecycle ----

void LeaveUi::onKeyDown(rt::KeyEvent& e) {
    switch (e.keyCode) {
        case rt::Key::BACK:
            e.preventDefault();
            openLeaveForm();
            break;
        case rt::Key::MENU:
            openLeaveForm();
            break;
        case rt::Key::SEARCH:
            break;
        default:
            hostSound(false);
            break;
    }
}

void LeaveUi::onDeactivate(rt::Event&) {
    backgroundMode = true;
    auto m = hostMain();
    bool preloader = m && m->preloaderActive.truthy();
    bool interstitial = m && m->lumosnestInterstitial;
    if (!preloader && !interstitial) openResumeForm();
    // A deactivation that found the flag set uses it up.
    if (m && m->lumosnestInterstitial) m->lumosnestInterstitial = false;
}

void LeaveUi::onActivate(rt::Event&) { backgroundMode = false; }

void LeaveUi::onExiting(rt::Event&) { hostSound(false); }

void LeaveUi::onAddedToStage(rt::Event&) {
    setVisible(true);
    setPosition((recordedStageWidth_ - layout_.width) / 2, (recordedStageHeight_ - layout_.height) / 2);
    if (isShared()) {
        const BannerLayout b = bannerLayoutFor(layout_);
        com::lumosnest::LumosNest::show("horizontal", b.x, b.y, b.width, b.height, self<rt::Container>(), b.iconsX,
                                        b.iconsY, b.iconsWidth, b.iconsHeight, b.iconSize);
    }
    advertBanner(false);
}

void LeaveUi::onRemovedFromStage(rt::Event&) {
    setVisible(false);
    advertBanner(true);
}

// ---- the two forms ----

void LeaveUi::openLeaveForm() {
    addOnTop();
    dispatch(EVENT_LEAVE_OPEN);
    auto leave = leave_ui();
    if (leave) {
        if (auto yes = leave->child<rt::Node>("leaveui_yes"))
            yes->addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &LeaveUi::onYes);
        if (auto no = leave->child<rt::Node>("leaveui_no"))
            no->addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &LeaveUi::onNo);
        leave->setVisible(true);
    }
    if (auto resume = resume_ui()) resume->setVisible(false);
    resumeOn = false;
}

void LeaveUi::onYes(rt::Event&) { rt::Application::instance().exit(); }

void LeaveUi::onNo(rt::Event&) {
    dispatch(EVENT_LEAVE_CLOSE);
    removeFromStage();
    resumeOn = false;
}

void LeaveUi::openResumeForm() {
    rt::log::trace(std::string(kTrace) + "displayResumeUIonResumeUI");
    hostSound(false);
    addOnTop();
    dispatch(EVENT_RESUME_OPEN);
    if (auto leave = leave_ui()) leave->setVisible(false);
    if (auto resume = resume_ui()) {
        resume->setVisible(true);
        resume->addEventListener(rt::PointerEvent::CLICK, this, &LeaveUi::onResumeTap);
    }
    resumeOn = true;
}

void LeaveUi::onResumeTap(rt::Event&) {
    dispatch(EVENT_RESUME_CLOSE);
    if (auto resume = resume_ui()) resume->setVisible(false);
    removeFromStage();
    resumeOn = false;
    hostSound(true);
}

}  // namespace shell

#pragma once
// The leave and resume dialog: the leave form opens on Back or Menu and asks whether to exit; the
// resume form opens when the app goes to the background and covers the game until it is tapped.
// The dialog lives off the display tree until a form opens, then sits on top of the stage with a
// cross-promotion banner inside it, while the advert banner is hidden.
//
// The host is the main timeline (held weakly); its flags preloaderActive and lumosnestInterstitial
// keep the resume form away. A host that is not a main timeline has no flags (they count as false)
// and no sound switch.
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

namespace rt {
class Event;
class KeyEvent;
}  // namespace rt

namespace shell {

class main;

class LeaveUi : public rt::Clip {
public:
    static inline const std::string EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static inline const std::string EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static inline const std::string EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static inline const std::string EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";

    // The symbol that draws the dialog, and the children this class reaches in it.
    static inline const std::string SYMBOL = "LeaveUi";
    // What the dialog needs of its symbol: its two forms, their buttons and texts.
    static rt::art::ArtContract artContract();

    // Design size of both forms; the banner layout is given in these units.
    static constexpr int DESIGN_WIDTH = 800;
    static constexpr int DESIGN_HEIGHT = 480;

    // Size and place of the dialog on a stage of the given size; 0 means "derive this side".
    struct Layout {
        int width = 0;
        int height = 0;
        double x = 0;
        double y = 0;
        double widthRatio = 1;
        double heightRatio = 1;
    };
    static Layout layoutFor(double stageWidth, double stageHeight, int uiWidth, int uiHeight);

    // The cross-promotion banner inside the dialog, in the dialog's coordinates: the 800 x 480
    // design layout scaled by the layout's ratios.
    struct BannerLayout {
        double x = 0, y = 0, width = 0, height = 0;
        double iconsX = 0, iconsY = 0, iconsWidth = 0, iconsHeight = 0, iconSize = 0;
    };
    static BannerLayout bannerLayoutFor(const Layout& layout);

    // Builds the "LeaveUi" symbol's timeline (taken from rt::art::create when it made this object,
    // else from the art library), sizes both forms and listens to the application's keys and
    // lifecycle. `mc` is the host, held weakly.
    LeaveUi(rt::Stage* stage, std::shared_ptr<rt::Clip> mc, int uiWidth = 0, int uiHeight = 0);
    ~LeaveUi() override;

    bool resumeOn = false;
    bool backgroundMode = false;

    // The two forms (none when the art lacks them).
    std::shared_ptr<rt::Clip> resume_ui() const;
    std::shared_ptr<rt::Clip> leave_ui() const;

    int dialogWidth() const { return layout_.width; }
    int dialogHeight() const { return layout_.height; }
    const Layout& layout() const { return layout_; }

    // The two openings, as the keys and the lifecycle use them.
    void openLeaveForm();
    void openResumeForm();

private:
    void onKeyDown(rt::KeyEvent& e);
    void onDeactivate(rt::Event& e);
    void onActivate(rt::Event& e);
    void onExiting(rt::Event& e);
    void onAddedToStage(rt::Event& e);
    void onRemovedFromStage(rt::Event& e);
    void onYes(rt::Event& e);
    void onNo(rt::Event& e);
    void onResumeTap(rt::Event& e);

    // Puts the dialog on top of the stage (none when the stage is gone).
    void addOnTop();
    void removeFromStage();
    std::shared_ptr<main> hostMain() const;
    void hostSound(bool on) const;
    // The host's advert manager when it exists and reports support.
    void advertBanner(bool visible) const;

    rt::Weak<rt::Stage> stage_;
    std::weak_ptr<rt::Clip> host_;
    Layout layout_;
    double recordedStageWidth_ = 0;
    double recordedStageHeight_ = 0;
};

}  // namespace shell

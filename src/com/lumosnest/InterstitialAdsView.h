#pragma once
// The house interstitial's screen: its layout from the frame template (in the 1280 x 960 design,
// scaled to the stage on each axis), the cover that stands for the frozen game, the backdrop's fade
// and the layer's slide, and the two taps (the creative, the close button).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/lumosnest/InterstitialAds.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"

namespace rt {
class Stage;
}

namespace com::lumosnest {

namespace localization {
class LocLUMOSNEST;
}

class InterstitialAds::View {
public:
    View(InterstitialAds& owner, ClickFun click);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Lays out the current set (nothing without one).
    void redraw();
    void markStale() { redrawed = false; }
    // Keeps the stage and the delay and schedules the appearance (nothing without a set, nothing
    // more while one is scheduled). False when the interstitial is on the stage already.
    bool show(rt::Stage& stage, int delayMilSec);
    // Takes the interstitial down at once (nothing when it was never shown).
    void hide();
    // The interstitial's layer is on the stage (scheduled does not count).
    bool up() const;
    bool scheduled() const { return _expectVisibleTrue; }
    bool closing() const { return _hideAnimation; }

    // ---- for tests and tools ----
    const std::shared_ptr<rt::Container>& layer() const { return _interstitial; }
    const std::shared_ptr<rt::Container>& creative() const { return _creativeCont; }
    const std::shared_ptr<rt::Bitmap>& creativePicture() const { return _creative; }
    const std::shared_ptr<rt::Bitmap>& framePicture() const { return _frame; }
    const std::shared_ptr<rt::Container>& close() const { return _closeCont; }
    const std::shared_ptr<rt::Bitmap>& closePicture() const { return _close; }
    const std::shared_ptr<rt::Shape>& backdrop() const { return _bg; }
    const std::shared_ptr<rt::Bitmap>& cover() const { return _screenShot; }
    const std::vector<std::shared_ptr<rt::Node>>& extras() const { return _arrAdditionalElements; }
    double bgAlpha() const { return _bgAlpha; }
    double bgAlphaNeed() const { return _bgAlphaNeed; }
    uint32_t bgColor() const { return _bgColor; }
    const nlohmann::json& currentGame() const { return _currentGame; }
    bool redrawed = false;

private:
    void applyTemplate(const nlohmann::json& tpl);
    void addElement(const nlohmann::json& el, double frameX, double frameY, int w, int h);
    void hideStage();
    void tick();
    void drawBackdrop();
    void onCreative();
    void onClose();

    InterstitialAds& owner_;
    ClickFun click_;
    std::shared_ptr<rt::Container> _interstitial;
    std::shared_ptr<rt::Container> _creativeCont;
    std::shared_ptr<rt::Bitmap> _creative;
    std::shared_ptr<rt::Bitmap> _frame;
    std::shared_ptr<rt::Container> _closeCont;
    std::shared_ptr<rt::Bitmap> _close;
    std::shared_ptr<rt::Shape> _bg;
    std::shared_ptr<rt::Bitmap> _screenShot;
    rt::BitmapDataPtr _screenShotBmd;
    // Owns the appearance timer and the tick; never shown.
    std::shared_ptr<rt::Clip> clock_;
    rt::TimerId timer_ = 0;

    nlohmann::json _currentGame;
    int _currentNum = 0;
    bool _hideAnimation = false;
    double _bgAlpha = 0;
    double _bgAlphaNeed = 1;
    uint32_t _bgColor = 0;
    int _delayMilSec = 100;
    bool _expectVisibleTrue = false;
    bool shownOnce_ = false;
    std::vector<std::shared_ptr<rt::Node>> _arrAdditionalElements;
    // The stage's children that the appearance hid (those hidden before stay as they were).
    std::vector<std::weak_ptr<rt::Node>> hiddenByUs_;
    std::weak_ptr<rt::Stage> _stage;
    std::shared_ptr<localization::LocLUMOSNEST> LOC;
};

}  // namespace com::lumosnest

#pragma once
// The corner menu (the artwork BtnConfigMc): the privacy and consent buttons of the popup
// interpreter in a small menu at one corner of the screen. The consent gate adds a new one to a
// host clip (the holder); the holder's parent is the screen. Once on the stage the menu picks the
// corner its position lies in, pushes the holder into that corner (with the facade's magnet, size
// and border settings), takes the two buttons into its slots, shows the consent slot only when the
// consent button is visible, and removes the holder from the screen when the screen shows another
// frame or the menu leaves the stage.
//
// The artwork: the menu clip `menu` (first child; eight frames, a pair a corner: frame
// 1 + 2 x (corner - 1) with the privacy slot `btnPrv` alone, the next with the consent slot
// `btnCns` as well; each slot holds a placeholder as its first child) and the toggle `btnConfig`
// (second child; frame 1 closed, frame 2 open), which stays hidden.
#include <memory>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace privacy {

class BtnConfig : public rt::Clip {
public:
    static inline const std::string SYMBOL = "BtnConfigMc";
    // Corners: 1 top left, 2 top right, 3 bottom right, 4 bottom left.
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 3, BottomLeft = 4 };

    BtnConfig();
    ~BtnConfig() override;
    static rt::art::Contract<BtnConfig> contract();

    int orientation() const { return orientation_; }
    bool isSetUp() const { return setUp_; }
    std::shared_ptr<rt::Clip> menu() const { return menu_; }
    std::shared_ptr<rt::Clip> btnConfig() const { return btnConfig_; }

private:
    void setUp();
    int findCorner() const;
    void place();
    void fillSlot(const char* slot, const std::shared_ptr<rt::Clip>& button);
    void onFrame();
    void removeMenu();
    void togglePressed();

    rt::Weak<rt::Clip> stg_;
    int stgFrm_ = 1;
    int orientation_ = TopLeft;
    std::shared_ptr<rt::Clip> btnConfig_;
    std::shared_ptr<rt::Clip> menu_;
    bool setUp_ = false;
    rt::Connection added_;
    rt::Connection frameTick_;
};

}  // namespace privacy

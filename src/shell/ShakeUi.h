#pragma once
// A small notice that a host shows centred on the screen and that the player closes with one tap
// anywhere on it. While it is shown the host's advert banner is hidden (when the host is a main
// timeline with a supported advert manager). The host adds it to itself, not to the stage.
#include <memory>
#include <string>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

namespace rt {
class Event;
}

namespace shell {

class main;

class ShakeUi : public rt::Clip {
public:
    static inline const std::string SYMBOL = "ShakeUi";
    static constexpr int DESIGN_WIDTH = 496;
    static constexpr int DESIGN_HEIGHT = 312;

    // `mc` is the host the notice is added to (held weakly); a size of 0 is derived from the other
    // side, both 0 give the design size.
    ShakeUi(rt::Stage* stage, std::shared_ptr<rt::Clip> mc, int uiWidth = 0, int uiHeight = 0);
    ~ShakeUi() override;

    // True adds the notice to the host as its top child; false takes it away (nothing when it is not
    // the host's child).
    void visibility(bool show = true);

    int uiWidth() const { return width_; }
    int uiHeight() const { return height_; }

private:
    void onAddedToStage(rt::Event& e);
    void onRemovedFromStage(rt::Event& e);
    void onClick(rt::Event& e);
    void advertBanner(bool visible) const;

    rt::Weak<rt::Stage> stage_;
    std::weak_ptr<rt::Clip> host_;
    int width_ = DESIGN_WIDTH;
    int height_ = DESIGN_HEIGHT;
};

}  // namespace shell

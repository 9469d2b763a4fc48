#pragma once
// Scene 6, ironing, on two frames.
//
// Frame 1 ("bg1"), the ironing: ten garments wait in two baskets of five and are taken one at a
// time onto the board `place`; garments 1, 3, 5, 6, 8 and 10 are first ironed by stroking the iron
// over them (fifty counted strokes, with cues at 5, 20 and 30), then every garment is folded by taps
// (GarmentClip) and its folded copy carried to the pile `dress`; a pile of five goes into the
// cupboard, then the second basket comes in. Both piles stored bring Next, which leads to frame 3.
// Frame 3 ("bg2"), the wardrobe: six items are dragged to their own places in a picture that zooms
// in 2.5 times on `hit1`'s point; Back zooms out, `hit1` zooms in again. The sixth item brings Next
// (`lev` 8); Skip leaves from the wardrobe (`lev` 7) and jumps from the ironing to the wardrobe.
// Both ends raise progress once through `share7` and return to the level map.
//
// The scene borrows the shell's help button and panel. Everything of the ironing phase (delays,
// fades, glides, drags) runs on a clock of its own that stops when the wardrobe begins or the
// scene is taken down; the drag copies in the shell's level container are hidden then.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/art/Link.h"
#include "levels/common/Carry.h"
#include "levels/common/DragDrop.h"
#include "levels/common/LevelBase.h"
#include "levels/common/StrokeTool.h"

namespace levels::level6 {

class level6 : public common::LevelBase {
public:
    level6();
    ~level6() override;

    static rt::art::Contract<level6> contract();
    // ironFun and clothfun from the garment clips, addevent from the help animation.
    bool callOperation(const std::string& op) override;
    // Sends the iron home from under the board (an ironed garment starts folding).
    void ironFun();
    // Arms the folded garment on the board for the pile.
    void clothfun();

    // The target of a zoom: where `img` goes and its size at `scale` so that `point` (in `img`'s
    // own coordinates) lands in the middle of the view; `img` is left as it was.
    struct ZoomTarget {
        double x = 0, y = 0, width = 0, height = 0;
    };
    static ZoomTarget centerOn(const std::shared_ptr<rt::Node>& img, std::optional<rt::Point> point = {},
                               double scale = 1, double viewWidth = 1147, double viewHeight = 659);

    // "n", "dn", "ironcount", "fncount", "countbg" for tools and drive scripts.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- the ironing ----
    int32_t n = 1;
    int32_t dn = 0;
    int32_t ironcount = 0;
    bool irvar1 = false, irvar2 = false, irvar3 = false;
    int32_t fncount = 0;
    int32_t str = 0, str2 = 0;
    int32_t xi = 0, yi = 0;
    int si = 0;
    std::shared_ptr<rt::Clip> dummy_mc, dummy_mc1, dummy_mc2, dummy_mc3;

    // ---- the wardrobe ----
    double numm = 0;
    double sx = 1, sy = 1;
    int32_t countbg = 0;
    rt::TimerId cto = 0;

    // The ironing phase has ended (the wardrobe began or the scene was taken down).
    bool ironingOver() const { return ironingOver_; }
    bool leaving() const { return leaving_; }
    // The clock of the ironing phase and its drag copies (tests).
    const rt::Node& ironingClock() const { return *ph_; }
    std::vector<std::shared_ptr<rt::Clip>> dragCopies() const;

protected:
    std::shared_ptr<rt::Clip> helpButton() const override;
    std::shared_ptr<rt::Clip> helpPanel() const override;
    void onTakenDown() override;

private:
    // The shell's piece `name`, remembered in `kept`.
    std::shared_ptr<rt::Clip> borrowed(const char* name, std::weak_ptr<rt::Clip>& kept) const;
    std::shared_ptr<rt::Clip> board() const { return clip("place"); }
    std::shared_ptr<rt::Clip> onBoard() const;  // the garment clip `dd` on the board
    std::shared_ptr<rt::Clip> item(int k) const { return clip("item" + std::to_string(k)); }
    std::shared_ptr<rt::Clip> picture() const { return clip("baseImage"); }
    std::shared_ptr<rt::Clip> inPicture(const std::string& path) const;
    std::shared_ptr<rt::Container> copyLayer();
    void hint(double x, double y);
    void raiseSkip();
    void fade(const std::vector<std::string>& names, double to, std::function<void()> done = {});

    void frame1();
    void frame3();
    // The ironing.
    void firstBasket();
    void startfunc();
    void visibleFalse(const std::shared_ptr<rt::Clip>& garment);
    void checkironbox();
    void stroke(int count);
    void visibleFalse1();
    // A carried piece is in: the carry stops answering, the hint goes, the target moves a frame on.
    void laidOn(common::Carry& carry, const char* target);
    void visibleFalse2();
    void dressfunc();
    void visibleFalse3();
    void clFunc1();
    void endIroningPhase();
    // The wardrobe.
    void startfuncbg();
    void armItems();
    void zoomIn();
    void backfun();
    void visibleFalsebg(const std::shared_ptr<rt::Clip>& placed);
    void wardrobeDone();
    // Hides help and Skip and slides Next in; its first press runs `onPress`.
    void offerNext(std::function<void(const std::shared_ptr<rt::Clip>&)> onPress);
    void finish(int nextLev);

    std::shared_ptr<rt::Node> ph_;
    common::Carry garment_;
    common::StrokeTool iron_;
    common::Carry folded_;
    common::Carry pile_;
    common::DragDrop wardrobe_;
    std::vector<std::shared_ptr<rt::Clip>> drs_;   // [1..10]: the folded garments' copies
    std::vector<std::shared_ptr<rt::Clip>> drss_;  // [1..2]: the piles' copies
    // The shell's help button and panel, kept to park them again when this scene is taken down.
    mutable std::weak_ptr<rt::Clip> shellHelp_, shellPanel_;
    rt::Connection skipPress_, backPress_, zoomPress_;
    bool skipIn_ = false;
    bool ironingOver_ = false;
    bool leaving_ = false;
    bool finished_ = false;
};

}  // namespace levels::level6

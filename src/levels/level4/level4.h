#pragma once
// Scene 4, the drying line: sixteen wet pieces are hung out. Garments 1-5 go on their own places
// `d1`-`d5` of the first line `white`, garments 6-10 on `d6`-`d10` of the second line `color`, and
// pieces 11-16 anywhere on the drying rack `toyhit` (showing the scene's `d11`-`d16`). A hung
// garment drips at its own interval into the shell's level container. With all sixteen out the
// drips stop, the sun rises (Skip is offered), the wind moves the trees and the laundry dries in
// steps; Next comes 24 wind ticks after the sun. Skip or Next leads behind the curtain into scene 5.
#include <array>
#include <memory>
#include <vector>

#include "levels/common/DragDrop.h"
#include "levels/common/LevelBase.h"
#include "runtime/art/Link.h"
#include "runtime/display/Geometry.h"

namespace levels::level4 {

class level4 : public common::LevelBase {
public:
    level4();
    ~level4() override;

    // The tutorial's close: closes the panel and fades the overlay; the first close starts play.
    void addevent() override;
    // `addevent` and the sun's `AnimationFun`.
    bool callOperation(const std::string& op) override;
    // The sun has reached its last frame: the wind starts.
    void AnimationFun();

    static rt::art::Contract<level4> contract();
    // "count" (pieces out) and "aircount" for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // Where the target hand points for garment n (1..10); every piece 11-16 has (165, 475).
    static const std::array<int, 11> arrX;
    static const std::array<int, 11> arrY;
    // The drip interval of garment n (ms) and its drip spots, in the level container's coordinates.
    static const std::array<int, 11> dripMs;
    static const std::array<std::vector<rt::Point>, 11> dripSpots;

    // ---- scene state ----
    int32_t count = 0;
    bool myvar = false;
    std::array<bool, 11> cc{};         // cc[n]: garment n drips
    std::array<rt::TimerId, 11> c{};   // c[n]: its drip interval
    std::shared_ptr<rt::Clip> drops_mc;
    int aircount = 1;
    bool aircountVar = false;
    rt::TimerId sid = 0, sid1 = 0, sid2 = 0;  // wind, line steps, late drying
    common::DragDrop drag;

    // Drips made so far (for tests).
    int dripsMade() const { return dripsMade_; }

private:
    std::vector<std::shared_ptr<rt::Clip>> items() const;
    // The place piece n hangs or sits on (`white.dN`, `color.dN` or the scene's `dN`).
    std::shared_ptr<rt::Node> placeOf(int piece) const;
    void parkHand();
    void startfunc();
    void dragFunc(const std::shared_ptr<rt::Clip>& item);
    void hang(const std::shared_ptr<rt::Clip>& item);
    void visibleFalse(const std::shared_ptr<rt::Clip>& item);
    void func(int garment);
    void dryingShow();
    void afun2();
    void afun();
    void afinal();
    void afun1();
    void finalFun();
    void stopShow();
    void leave(bool bySkip);

    int dripsMade_ = 0;
    bool showStarted_ = false;
    bool leaving_ = false;
};

}  // namespace levels::level4

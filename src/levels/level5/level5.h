#pragma once
// Scene 5, sorting: sixteen dry pieces lie on the grass and go into three baskets, pieces 1-5 into
// `basket1`, 6-10 into `basket2` and 11-16 into `basket3`; a basket refuses the other groups. A
// piece is turned upright while held and lands as soon as it touches its own open basket. While the
// player is idle a hint hand points at a piece still on the ground (4 s after each landing or
// return, then every 11 s). Sixteen pieces sorted bring Next, which returns to the level map.
#include <array>
#include <memory>
#include <vector>

#include "levels/common/DragDrop.h"
#include "levels/common/LevelBase.h"
#include "runtime/art/Link.h"
#include "runtime/display/Geometry.h"

namespace levels::level5 {

class SortingBasket;

class level5 : public common::LevelBase {
public:
    level5();
    ~level5() override;

    // The tutorial's close: closes the panel and fades the overlay; the first close starts play.
    void addevent() override;

    static rt::art::Contract<level5> contract();
    // "count" (pieces sorted) for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // The basket of piece n (1..3; 0 for none).
    static int basketOf(int piece);
    // Per basket (1..3): where the target hand points, where a landing piece is put and where it
    // is animated to.
    struct Landing {
        rt::Point hand, placed, landed;
    };
    static const std::array<Landing, 4> landings;
    // Where the hint hand points at piece n (1..16).
    static const std::array<rt::Point, 17> hintPoints;

    // ---- scene state ----
    int32_t count = 0;
    bool myvar = false;
    std::vector<int> genArray2;       // a blank (0) at position 0, then the pieces on the ground
    std::vector<double> genX, genY;   // their hint points, position by position
    std::vector<int32_t> genArray1;   // the hint order over positions 1..m of genArray2
    bool oneVar = false;
    double rot = 0;
    rt::TimerId ssid = 0, ssid1 = 0;  // next hint, end of the hint glow
    common::DragDrop drag;

private:
    std::vector<std::shared_ptr<rt::Clip>> pieces() const;
    std::shared_ptr<SortingBasket> basket(int n) const;
    std::shared_ptr<rt::Clip> shadowOf(int piece) const;
    void startPlay();
    void cancelHints();
    void scheduleHint(double ms);
    void clearGlows(const std::shared_ptr<rt::Clip>& except = nullptr);
    void hintFun();
    void pickup(const std::shared_ptr<rt::Clip>& piece);
    void accept(const std::shared_ptr<rt::Clip>& piece);
    void landed(const std::shared_ptr<rt::Clip>& piece, int n);
    void released(const std::shared_ptr<rt::Clip>& piece);
    void returned(const std::shared_ptr<rt::Clip>& piece);
    void complete();

    bool leaving_ = false;
};

}  // namespace levels::level5

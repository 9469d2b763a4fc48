#pragma once
// Scene 2, catching: garments fall one at a time (a "cloth" clip stopped at its garment's frame)
// and the player drags the right one of three baskets under each. Garments 1-5 belong to basket 1,
// 6-10 to basket 2, 11-16 to basket 3; a missed garment comes back in the fixed cycle `genArray2`.
// Sixteen catches bring Next; Skip ends the scene at any time after play has begun. Both return to
// the level map. Falling pieces are removed when caught, when below the stage, and all of them at
// the end, at Skip and when the scene is taken down.
#include <memory>
#include <vector>

#include "runtime/art/Link.h"
#include "levels/common/LevelBase.h"

namespace levels::level2 {

class level2 : public common::LevelBase {
public:
    level2();
    ~level2() override;

    void addevent() override;

    static rt::art::Contract<level2> contract();
    // "count" (garments placed) for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;
    // The basket a garment belongs to (1..3; 0 for none).
    static int basketOf(int garment);

    static const std::vector<int> arrX;
    static const std::vector<int> arrY;
    static const std::vector<int> rotArray;

    // ---- scene state ----
    int32_t gn = 0;
    int32_t count = 0;
    std::vector<int> genArray2 = {1, 3, 8, 11, 16, 13, 2, 5, 6, 7, 15, 14, 4, 9, 10, 12};
    std::vector<int32_t> genArray3;
    std::vector<int32_t> position;
    std::shared_ptr<rt::Clip> cloth_mc;
    std::shared_ptr<rt::Clip> dummy_mc;
    int32_t str = 0;
    int32_t st1 = 0;
    bool clothVar = false;
    bool firstVar = false;
    bool onevar1 = false;
    rt::TimerId dropInterval = 0;
    double dropPeriodMs = 2000;

    // Pieces still in the air (for tests and tools).
    size_t piecesInPlay() const { return pieces_.size(); }
    bool done() const { return done_; }

protected:
    void onTutorialStarted(bool first) override;
    void onTakenDown() override;

private:
    struct Piece {
        std::shared_ptr<rt::Clip> clip;
        int garment = 0;
        rt::Connection tick;
    };
    std::shared_ptr<rt::Clip> basket(int n) const { return clip("item" + std::to_string(n)); }
    void randomFun();
    void startfun2();
    void fun1();
    void fun2(const std::shared_ptr<rt::Clip>& piece, int garment);
    void removePiece(const std::shared_ptr<rt::Clip>& piece);
    void removeAllPieces();
    void click_fun(int garment);
    void armBaskets(bool armed);
    void dragFunc(const std::shared_ptr<rt::Clip>& b);
    void upfunction();
    void successFun();
    void skipFun();
    void stopFall();

    std::vector<Piece> pieces_;
    std::vector<bool> full_ = std::vector<bool>(4, false);
    rt::Connection up_;
    bool done_ = false;
    bool leaving_ = false;
};

}  // namespace levels::level2

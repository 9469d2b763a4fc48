/*
 * Lets garments fall one after another, to be caught in the basket each belongs to. `randomFun`
 * starts a repeating `fun1`, which drops one piece; the piece's own per-tick `fun2` moves it,
 * tests it against the basket last picked up and hands a catch to `click_fun`. `genArray2` lists
 * the garments still to be caught, and the pictures in the baskets show those that were. The
 * sixteenth catch (`successFun`) or the skip button (`skipFun`) sets `done_`, which ends the fall.
 */
#include "levels/level2/level2.h"

#include <algorithm>
#include <string>

#include "levels/common/DragDrop.h"
#include "levels/nature/randomNumber.h"
#include "runtime/anim/Tween.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace levels::level2 {

namespace {
const rt::Point kHome[4] = {{0, 0}, {1107, 102}, {1107, 303}, {1107, 504}};
// A piece this far below the stage's bottom edge is out of play.
constexpr double kBelowStage = 768 + 120;
}  // namespace

// `arrX` and `arrY` are read with the same index and must stay equally long; index 6 starts a
// piece at (150, -20).
const std::vector<int> level2::arrX = {120, 330, 500, 650, 750, 800, 150, 200, 400, 700, 600};
const std::vector<int> level2::arrY = std::vector<int>(11, -20);
const std::vector<int> level2::rotArray = {0, 20, -20, 30, -30, 50, -50};

level2::level2() {
    setName("level2");
    stop();
    common::HelpConfig help;
    help.initialScale = 0;
    help.entranceMs = 500;
    help.entrance = {410, 92};
    help.growTo = 0.7;
    help.growSecs = 2;
    help.armAfterMs = 2000;
    help.helpHand = {509, 108};
    help.panelPlace = {560, 83};
    setupHelp(help);
    // The baskets start empty.
    for (int g = 1; g <= 16; ++g)
        if (auto d = std::dynamic_pointer_cast<rt::Node>(
                find("item" + std::to_string(basketOf(g)) + ".d" + std::to_string(g))))
            d->setVisible(false);
    // Baskets and markers rest on frame 1 (open, not full) until the scene moves them on.
    for (int n = 1; n <= 3; ++n) {
        if (auto b = basket(n)) b->goTo(1);
        if (auto tx = clip("tx" + std::to_string(n))) tx->goTo(1);
        setArmed(basket(n), false);
    }
    if (auto s = clip("skip_bt")) s->setVisible(false);
}

level2::~level2() = default;

bool level2::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "count") {
        out = rt::Value(static_cast<double>(count));
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

rt::art::Contract<level2> level2::contract() {
    std::vector<std::string> v = {"clothCont", "help_bt", "help_bt.hp", "anipanel", "anipanel.ani", "black",
                                  "hand_mc1", "skip_bt", "next_bt"};
    for (int n = 1; n <= 3; ++n) {
        v.push_back("item" + std::to_string(n));
        v.push_back("item" + std::to_string(n) + ".hit");
        v.push_back("tx" + std::to_string(n));
    }
    for (int g = 1; g <= 16; ++g) v.push_back("item" + std::to_string(basketOf(g)) + ".d" + std::to_string(g));
    return {.children = v};
}

// Garments 1-5, 6-10 and 11-16 go to baskets 1, 2 and 3; the 0 returned for other numbers matches
// no basket.
int level2::basketOf(int garment) {
    if (garment >= 1 && garment <= 5) return 1;
    if (garment >= 6 && garment <= 10) return 2;
    if (garment >= 11 && garment <= 16) return 3;
    return 0;
}

void level2::addevent() { closeHelp(); }

// Starts play once, however often the tutorial is started. Counted from that first start, the
// first piece falls after 3.5 s and the baskets can be dragged after 4.5 s.
void level2::onTutorialStarted(bool first) {
    if (!first || onevar1) return;
    onevar1 = true;
    after(1500, [this] {
        if (auto black = clip("black")) {
            std::weak_ptr<rt::Clip> weak = black;
            tween(black, 0.5, {{"alpha", 0}}, [weak] {
                if (auto b = weak.lock()) b->setVisible(false);
            });
        }
        after(2000, [this] { randomFun(); });
        after(3000, [this] { startfun2(); });
    });
}

// ---- the fall ----

void level2::randomFun() {
    if (done_) return;
    if (auto s = clip("skip_bt")) s->setVisible(true);
    fun1();
    dropPeriodMs = 2000;
    dropInterval = every(dropPeriodMs, [this] { fun1(); });
}

void level2::startfun2() {
    if (done_) return;
    armBaskets(true);
    auto skip = clip("skip_bt");
    if (!skip) return;
    skip->setVisible(true);
    tween(skip, 1, {{"x", 1103}, {"y", 685}});
    armOnce(skip, [this] { skipFun(); });
}

void level2::fun1() {
    if (done_ || genArray2.empty()) return;
    // `genArray3` is shared by all pieces: each drop also changes the angle that those already
    // falling will take in `fun2`.
    genArray3 = nature::randomNumber::generateRandom(1, 6);
    position = nature::randomNumber::generateRandom(1, 8);
    auto piece = rt::art::create<rt::Clip>("cloth");
    auto cont = clip("clothCont");
    if (!piece || !cont) {
        rt::log::trace("[levels] level2: no 'cloth' symbol or no clothCont; nothing falls");
        return;
    }
    cont->addChild(piece);
    cloth_mc = piece;
    // Steps through the list and wraps: with three entries, index 1 goes to 2, then 2 goes to 0.
    // Catches shorten the list in between, so an index now past the end also returns to 0.
    if (gn >= static_cast<int32_t>(genArray2.size()) - 1) gn = 0;
    else ++gn;
    int garment = genArray2[static_cast<size_t>(gn)];
    piece->goTo(garment);
    // A falling piece must not take the press meant for a basket beneath it.
    piece->setMouseEnabled(false);
    piece->setMouseChildren(false);
    piece->setPosition(arrX[static_cast<size_t>(position[1])], arrY[static_cast<size_t>(position[1])]);
    std::weak_ptr<rt::Clip> weak = piece;
    Piece p{piece, garment, {}};
    p.tick = onTick([this, weak, garment] {
        // The local `c` keeps the piece alive while `fun2` removes it from `pieces_` and from the
        // stage.
        if (auto c = weak.lock()) fun2(c, garment);
    });
    pieces_.push_back(std::move(p));
}

// Moves one piece for one tick, then turns it, removes it below y 888 or tests it for a catch. A
// piece starting at -20 and falling 10 a tick meets the first band at 60, 70, 80 and 90, so the
// turn is asked for on four ticks running.
void level2::fun2(const std::shared_ptr<rt::Clip>& piece, int garment) {
    if (done_) return;
    if (!firstVar) piece->setY(piece->y() + (garment >= 11 ? 12 : 10));
    double y = piece->y();
    bool inBand = (y > 50 && y < 100) || (y > 150 && y < 200) || (y > 250 && y < 300) || (y > 350 && y < 400);
    if (inBand && !genArray3.empty()) {
        size_t k = static_cast<size_t>(genArray3[0]);
        if (k < rotArray.size()) tween(piece, 1, {{"rotation", static_cast<double>(rotArray[k])}});
    }
    if (y > kBelowStage) {
        removePiece(piece);
        return;
    }
    // `dummy_mc` stays set after a release, so a basket gliding home can still catch; `clothVar`
    // blocks further catches for 500 ms after each one.
    if (!dummy_mc || clothVar) return;
    auto hit = std::dynamic_pointer_cast<rt::Node>(dummy_mc->getChildByName("hit"));
    if (!hit || !piece->overlaps(*hit)) return;
    if (basketOf(garment) != str) return;
    // Caught: the piece leaves play and its picture shows in the basket.
    removePiece(piece);
    // This visibility is also the record by which `upfunction` judges a basket full.
    if (auto d = dummy_mc->getChildByName("d" + std::to_string(garment))) d->setVisible(true);
    st1 = garment;
    clothVar = true;
    click_fun(garment);
}

// Ends the piece's tick and tweens and takes it off the stage. The argument must not refer to a
// `clip` inside `pieces_`, since `erase` would invalidate it before the later lines use it.
void level2::removePiece(const std::shared_ptr<rt::Clip>& piece) {
    auto it = std::find_if(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return p.clip == piece; });
    if (it != pieces_.end()) {
        it->tick.disconnect();
        pieces_.erase(it);
    }
    rt::anim::killTweensOf(piece);
    piece->setVisible(false);
    piece->removeFromParent();
    if (cloth_mc == piece) cloth_mc.reset();
}

void level2::removeAllPieces() {
    auto all = std::move(pieces_);
    pieces_.clear();
    for (auto& p : all) {
        p.tick.disconnect();
        rt::anim::killTweensOf(p.clip);
        p.clip->setVisible(false);
        p.clip->removeFromParent();
    }
    cloth_mc.reset();
}

void level2::click_fun(int garment) {
    playSound("give");
    auto it = std::find(genArray2.begin(), genArray2.end(), garment);
    // Two falling pieces may show the same garment; only the first catch finds it in the list and
    // is counted.
    if (it != genArray2.end()) {
        genArray2.erase(it);
        ++count;
        if (count == 16) {
            successFun();
            return;
        }
    }
    // With one entry left, the same garment would otherwise drop every 2 s. If it is 13 it now
    // comes every 4000 ms, if it is 4 every 5500 ms; garments from 11 up also fall faster in
    // `fun2`.
    if (genArray2.size() == 1) {
        cancel(dropInterval);
        dropPeriodMs = genArray2.front() >= 11 ? 4000 : 5500;
        dropInterval = every(dropPeriodMs, [this] { fun1(); });
    }
    after(500, [this] { clothVar = false; });
}

// ---- baskets ----

void level2::armBaskets(bool armed) {
    for (int n = 1; n <= 3; ++n) {
        auto b = basket(n);
        if (!b) continue;
        setArmed(b, armed);
        // The listener is added once and stays; later calls only switch the basket on or off,
        // which is why `dragFunc` checks `mouseEnabled`.
        if (armed && !b->hasEventListener(rt::PointerEvent::MOUSE_DOWN)) {
            std::weak_ptr<rt::Clip> weak = b;
            listen(b, rt::PointerEvent::MOUSE_DOWN, [this, weak](rt::Event&) {
                if (auto bb = weak.lock()) dragFunc(bb);
            });
        }
    }
}

void level2::dragFunc(const std::shared_ptr<rt::Clip>& b) {
    if (done_ || leaving_ || !b->mouseEnabled()) return;
    dummy_mc = b;
    str = common::DragDrop::numberOf(b->name(), "item");
    // A basket grabbed on its way home would otherwise be pulled by the tween and the pointer at
    // once.
    rt::anim::killTweensOf(b, {"x", "y"});
    b->cacheAsBitmap = true;
    b->beginDrag(true);
    setChildIndex(b.get(), numChildren() - 1);
    armBaskets(false);
    bindStage(rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { upfunction(); }, up_);
}

void level2::upfunction() {
    up_.disconnect();
    if (!dummy_mc) return;
    dummy_mc->endDrag();
    int n = str;
    if (n >= 1 && n <= 3) tween(dummy_mc, 0.2, {{"x", kHome[n].x}, {"y", kHome[n].y}});
    if (done_) return;
    // Arming comes before the check below, so that a basket found full ends up disarmed. Basket 3,
    // for example, is full when `d11` to `d16` are all visible.
    for (int k = 1; k <= 3; ++k) {
        auto b = basket(k);
        if (b && b->currentFrame() != 2) setArmed(b, true);
    }
    for (int k = 1; k <= 3; ++k) {
        auto b = basket(k);
        if (!b || b->currentFrame() != 1) continue;
        bool all = true;
        for (int g = 1; g <= 16; ++g) {
            if (basketOf(g) != k) continue;
            auto d = b->getChildByName("d" + std::to_string(g));
            if (!d || !d->visible()) all = false;
        }
        if (!all) continue;
        b->goTo(2);
        if (auto tx = clip("tx" + std::to_string(k))) tx->goTo(2);
        full_[static_cast<size_t>(k)] = true;
        setArmed(b, false);
    }
}

// ---- the end ----

void level2::stopFall() {
    firstVar = true;
    cancel(dropInterval);
    if (cloth_mc) {
        cloth_mc->setVisible(false);
        cloth_mc->removeFromParent();
    }
    removeAllPieces();
}

void level2::successFun() {
    done_ = true;
    for (int k = 1; k <= 3; ++k) {
        if (auto b = basket(k)) b->goTo(2);
        if (auto tx = clip("tx" + std::to_string(k))) tx->goTo(2);
    }
    if (auto bt = clip("help_bt")) tween(bt, 2, {{"alpha", 0}});
    stopFall();
    // The last catch can come in mid-drag. The release handler is dropped, so the basket is let go
    // and sent home here, and the loop above has already set the full frames that `upfunction`
    // would otherwise set.
    if (dummy_mc) {
        dummy_mc->endDrag();
        up_.disconnect();
        int n = str;
        if (n >= 1 && n <= 3) tween(dummy_mc, 0.5, {{"x", kHome[n].x}, {"y", kHome[n].y}});
    }
    if (auto cont = clip("clothCont")) cont->setVisible(false);
    armBaskets(false);
    if (auto s = clip("skip_bt")) {
        s->setVisible(false);
        setArmed(s, false);
    }
    auto next = clip("next_bt");
    bringInNext(next, 1100, 679, 2, false);
    std::weak_ptr<rt::Clip> weakNext = next;
    armOnce(next, [this, weakNext] {
        // `leaving_` is shared with `skipFun`, so the scene is finished only once.
        if (leaving_) return;
        leaving_ = true;
        if (auto n = weakNext.lock()) {
            n->setVisible(false);
            setArmed(n, false);
        }
        after(100, [this] { finishScene(3, 2, common::Transition::removefun); });
    });
}

void level2::skipFun() {
    if (leaving_) return;
    leaving_ = true;
    done_ = true;
    if (auto bt = clip("help_bt")) tween(bt, 2, {{"alpha", 0}});
    if (auto s = clip("skip_bt")) {
        s->setVisible(false);
        setArmed(s, false);
    }
    stopFall();
    after(100, [this] { finishScene(3, 2, common::Transition::removefun); });
}

void level2::onTakenDown() { removeAllPieces(); }

}  // namespace levels::level2

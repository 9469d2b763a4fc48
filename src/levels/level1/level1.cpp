/*
 * Runs the gathering of laundry from two rooms into one box. The frame scripts arm the pieces of
 * the room shown; a drop on the box goes through `onAccept`, a short fall and `onLanded`, while a
 * miss ends in `onReturned`. `frv` marks a piece as soon as it is accepted, `count` only once it
 * has landed. Hints run on timers that a pickup stops and a landing or return starts again. The
 * sixteenth landing calls `complete`.
 */
#include "levels/level1/level1.h"

#include <algorithm>
#include <string>

#include "levels/nature/randomNumber.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace levels::level1 {

using common::DragDrop;

namespace {
constexpr double kBoxX = 321, kBoxY = 702;

DragDrop::Config dragConfig(level1* self);
}  // namespace

level1::level1() : drag(*this, dragConfig(this)) {
    setName("level1");
    genArray2.push_back(0);
    for (int n = 1; n <= 16; ++n) genArray2.push_back(n);
    common::HelpConfig help;
    help.initialScale = 0.6;
    help.entranceMs = 1000;
    help.entrance = {126, 106};
    help.armAfterMs = 1000;
    help.helpHand = {216, 142};
    help.helpHandAway = rt::Point{-216, 142};
    help.panelPlace = {300, 100};
    setupHelp(help);
    auto& c = drag.config();
    c.onPickup = [this](const std::shared_ptr<rt::Clip>& it) { onPickup(it); };
    c.onAccept = [this](const std::shared_ptr<rt::Clip>& it) { onAccept(it); };
    c.onRelease = [this](const std::shared_ptr<rt::Clip>&) {
        if (auto h = clip("hand_mc")) h->setVisible(false);
    };
    c.onReturned = [this](const std::shared_ptr<rt::Clip>& it) { onReturned(it); };
}

level1::~level1() = default;

namespace {
// Runs while `drag` is being initialised, before the constructor's body, so it may only store
// `self`; the closure looks the box up when it is called.
DragDrop::Config dragConfig(level1* self) {
    DragDrop::Config c;
    c.prefix = "item";
    c.returnSecs = 0.4;
    c.hitOf = [self](const std::shared_ptr<rt::Clip>&) -> std::shared_ptr<rt::Node> {
        return std::dynamic_pointer_cast<rt::Node>(self->find("box.hit"));
    };
    return c;
}
}  // namespace

bool level1::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "count") {
        out = rt::Value(static_cast<double>(count));
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

rt::art::Contract<level1> level1::contract() {
    std::vector<std::string> names = {"help_bt", "help_bt.hp", "hand_mc1", "anipanel", "anipanel.ani", "black", "box",
                                      "box.hit", "bgg", "door", "backb", "soba", "dis1", "dis2", "dis3", "hand_mc",
                                      "next_bt"};
    for (int n = 1; n <= 16; ++n) {
        names.push_back("item" + std::to_string(n));
        names.push_back("box.v" + std::to_string(n));
    }
    return {.children = names, .scripts = {{{1, "bg1"}, &level1::frame1}, {{2, "bg2"}, &level1::frame2}}};
}
// ---- rooms ----

bool level1::inRoomShown(int piece) const { return currentFrame() == 1 ? piece >= 1 && piece <= 7 : piece >= 8; }

// Treats every frame but 1 as room 2, as `inRoomShown` does; names for which no clip is found are
// left out, so the list may be shorter than the room.
std::vector<std::shared_ptr<rt::Clip>> level1::roomItems() const {
    std::vector<std::shared_ptr<rt::Clip>> v;
    int from = currentFrame() == 1 ? 1 : 8, to = currentFrame() == 1 ? 7 : 16;
    for (int n = from; n <= to; ++n)
        if (auto it = clip("item" + std::to_string(n))) v.push_back(it);
    return v;
}

void level1::armRoom() {
    auto items = roomItems();
    drag.arm(items);
}

void level1::frame1() {
    stop();
    armRoom();
    if (auto b = clip("backb")) b->setVisible(false);
    if (auto bgg = clip("bgg")) {
        setArmed(bgg, true);
        // This script runs again on each return from room 2; dropping the old listener first keeps
        // one press from being handled more than once.
        bggPress_.disconnect();
        bggPress_ = listen(bgg, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
            if (auto h = clip("hand_mc")) h->setVisible(false);
            goTo("bg2");
        });
    }
    // Pieces in the box stay hidden when the room is entered again, among them one that was
    // accepted but still falling when the room changed.
    for (int n = 1; n <= 7; ++n)
        if (frv[n])
            if (auto it = clip("item" + std::to_string(n))) it->setVisible(false);
}

void level1::frame2() {
    for (const char* f : {"soba", "dis1", "dis2", "dis3"})
        if (auto c = clip(f)) {
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }
    armRoom();
    if (auto b = clip("backb")) {
        b->setVisible(true);
        setArmed(b, true);
        if (!backPress_.connected())
            backPress_ = listen(b, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
                if (auto h = clip("hand_mc")) h->setVisible(false);
                goTo("bg1");
            });
    }
    for (int n = 8; n <= 16; ++n)
        if (frv[n])
            if (auto it = clip("item" + std::to_string(n))) it->setVisible(false);
}

// ---- help ----

void level1::addevent() {
    closeHelp();
    // Only the first close gets past here. The pieces are armed at 1.8 s, just ahead of the first
    // hint at 2 s; the box starts its 2 s glide once `black` has faded.
    if (helpvar1) return;
    helpvar1 = true;
    if (auto black = clip("black")) {
        std::weak_ptr<rt::Clip> weakBlack = black;
        tween(black, 2, {{"alpha", 0}}, [this, weakBlack] {
            if (auto b = weakBlack.lock()) b->setVisible(false);
            if (auto box = clip("box")) tween(box, 2, {{"x", kBoxX}, {"y", kBoxY}});
        });
    }
    scheduleHint(2000);
    after(1800, [this] { armRoom(); });
}

// ---- hints ----

void level1::cancelHints() {
    cancel(sid);
    cancel(sid1);
    cancel(sid2);
}

void level1::scheduleHint(double ms) {
    cancel(sid);
    sid = after(ms, [this] {
        sid = 0;
        hintFun();
    });
}

void level1::clearRoomGlows() {
    for (auto& it : roomItems()) it->filters.clear();
}

// Points the hand at a piece of the room shown that is not yet in the box. `genArray1` holds
// positions in `genArray2`, not piece numbers: with `genArray2` = {0, 2, 9, 12} and positions 3,
// 1, 2, room 2 gets piece 12, while room 1 passes over 12 and gets piece 2. The order drawn is
// kept until a pickup clears `oneVar`.
void level1::hintFun() {
    if (!oneVar) {
        genArray1 = nature::randomNumber::generateRandom(1, static_cast<int32_t>(genArray2.size()) - 1);
        oneVar = true;
    }
    std::shared_ptr<rt::Clip> target;
    for (int32_t pos : genArray1) {
        if (pos < 1 || pos >= static_cast<int32_t>(genArray2.size())) continue;
        int piece = genArray2[static_cast<size_t>(pos)];
        if (!inRoomShown(piece)) continue;
        target = clip("item" + std::to_string(piece));
        if (target) break;
    }
    if (target) {
        common::pointHand(clip("hand_mc"), target->x(), target->y() - 50);
        target->filters = {common::glow1};
        cancel(sid2);
        sid2 = after(1100, [this] {
            sid2 = 0;
            cancel(sid);
        });
    }
    cancel(sid1);
    sid1 = after(1000, [this] {
        sid1 = 0;
        clearRoomGlows();
        scheduleHint(8000);
    });
}

// ---- drag ----

void level1::onPickup(const std::shared_ptr<rt::Clip>& item) {
    playSound("btnSnd");
    cancelHints();
    // The positions in `genArray1` go stale once `onAccept` takes a piece out of `genArray2`, so
    // the next hint must draw a new order.
    oneVar = false;
    // The timer that would have cleared the hint's glow was just cancelled, so the glow is removed
    // here.
    for (auto& it : roomItems())
        if (it != item) it->filters.clear();
    item->filters = {common::glow};
    if (auto box = clip("box")) common::pointHand(clip("hand_mc"), box->x(), box->y() - 50, 90.0);
}

void level1::onAccept(const std::shared_ptr<rt::Clip>& item) {
    if (auto h = clip("hand_mc")) h->setVisible(false);
    auto box = clip("box");
    // The box may still be gliding to its place when the first piece is dropped, so its present
    // position counts; the constants serve only when there is no box.
    double bx = box ? box->x() : kBoxX, by = box ? box->y() : kBoxY;
    item->setPosition(bx, by - 150);
    // Copied now, because another piece may be picked up during the half second of fall and change
    // `drag.str`.
    int piece = drag.str;
    if (piece >= 1 && piece <= 16) frv[static_cast<size_t>(piece)] = true;
    // Elements 1 to 7 are the pieces of room 1; `frv[17]` lets the glow and the hand come once
    // only.
    if (currentFrame() == 1 && !frv[17] && std::all_of(frv.begin() + 1, frv.begin() + 8, [](bool b) { return b; })) {
        frv[17] = true;
        if (auto door = clip("door")) door->filters = {common::gloww};
        if (auto bgg = clip("bgg")) common::pointHand(clip("hand_mc"), bgg->x(), bgg->y() - 50, 90.0);
    }
    // With the box at y 702 the piece falls from 552 to 652.
    tween(item, 0.5, {{"y", by - 50}}, [this, item, piece] { onLanded(item, piece); });
    if (piece >= 1) std::erase(genArray2, piece);
}

void level1::onLanded(const std::shared_ptr<rt::Clip>& item, int piece) {
    playSound("give");
    // Counting here rather than in `onAccept` lets the last piece finish its fall before the scene
    // ends.
    ++count;
    // A piece of the other room may be held by now (the room changed during the fall): its own
    // landing or return re-arms the room and schedules the hint.
    bool holding = drag.holding();
    if (!holding) {
        cancelHints();
        scheduleHint(4000);
    }
    item->setVisible(false);
    if (!holding) armRoom();
    if (auto v = std::dynamic_pointer_cast<rt::Node>(find("box.v" + std::to_string(piece)))) v->setAlpha(1);
    if (count == 16) complete();
}

void level1::onReturned(const std::shared_ptr<rt::Clip>& item) {
    item->filters.clear();
    // After a room change the other room's pieces answer during the glide; when one of them is held
    // now, its own landing or return re-arms the room and schedules the hint.
    if (drag.holding()) return;
    armRoom();
    cancelHints();
    scheduleHint(4000);
}

// ---- end ----

void level1::complete() {
    // `onLanded` may have just scheduled a new hint, which must not appear over the finished
    // scene.
    cancelHints();
    auto next = clip("next_bt");
    bringInNext(next, 1114.25, 711, 2);
    if (auto b = clip("backb")) b->setX(1500);
    std::weak_ptr<rt::Clip> weakNext = next;
    armOnce(next, [this, weakNext] {
        after(100, [this, weakNext] {
            if (auto n = weakNext.lock()) n->setVisible(false);
            finishScene(2, 1, common::Transition::removefun1);
        });
    });
}

}  // namespace levels::level1

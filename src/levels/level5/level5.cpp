/*
 * Runs the sorting of sixteen pieces into three baskets, with a hint that returns while the player
 * is idle. The first close of the tutorial arms the pieces, opens the baskets and schedules a
 * hint. A pickup stops the hints; an accepted piece slides into its basket and leaves the hint
 * lists, then `landed` swaps it for the basket's copy, counts it and arms the pieces again. A
 * refused piece goes home and the hints resume. The hint loop runs on two timers, `ssid` for the
 * wait and `ssid1` for the glow.
 */
#include "levels/level5/level5.h"

#include <algorithm>
#include <string>

#include "levels/level5/SortingBasket.h"
#include "levels/nature/randomNumber.h"

namespace levels::level5 {

using common::DragDrop;

namespace {
constexpr int kPieces = 16;
constexpr double kHintGlowMs = 1000, kHintAgainMs = 10000, kHintAfterMs = 4000;

std::string nameOf(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

const std::array<level5::Landing, 4> level5::landings = {{
    {},
    {{387, 630}, {397, 563}, {397, 647}},
    {{580, 630}, {562, 563}, {565, 669}},
    {{752, 630}, {748, 563}, {748, 647}},
}};

const std::array<rt::Point, 17> level5::hintPoints = {{
    {0, 0},     {728, 493}, {556, 417}, {929, 465}, {355, 394}, {247, 603}, {582, 521}, {127, 514}, {1057, 435},
    {793, 437}, {151, 543}, {141, 592}, {215, 539}, {368, 485}, {567, 566}, {823, 509}, {1048, 566},
}};

level5::level5() : drag(*this, DragDrop::Config{}) {
    setName("level5");
    // The three lists are parallel, and a filler in slot 0 lets positions count from 1. At the
    // start position n is piece n; once pieces are placed the two drift apart.
    genArray2.push_back(0);
    genX.push_back(0);
    genY.push_back(0);
    for (int n = 1; n <= kPieces; ++n) {
        genArray2.push_back(n);
        genX.push_back(hintPoints[static_cast<size_t>(n)].x);
        genY.push_back(hintPoints[static_cast<size_t>(n)].y);
    }
    common::HelpConfig help;
    help.initialScale = 0;
    help.entranceMs = 500;
    help.entrance = {75, 115};
    help.growTo = 0.8;
    help.growSecs = 2;
    help.armAfterMs = 2000;
    help.helpHandName = "";  // hand_mc1 is the hint hand here
    help.panelPlace = {250, 108};
    setupHelp(help);
    auto& cfg = drag.config();
    cfg.prefix = "obj";
    // Only the piece's own basket can take it, and only while it is open.
    cfg.hitOf = [this](const std::shared_ptr<rt::Clip>&) -> std::shared_ptr<rt::Node> {
        auto b = basket(basketOf(drag.str));
        return b ? std::dynamic_pointer_cast<rt::Node>(b->getChildByName("hit")) : nullptr;
    };
    cfg.accepts = [this](const std::shared_ptr<rt::Clip>&) {
        auto b = basket(basketOf(drag.str));
        return b && b->holds(drag.str) && b->isOpen();
    };
    cfg.onPickup = [this](const std::shared_ptr<rt::Clip>& p) { pickup(p); };
    cfg.onAccept = [this](const std::shared_ptr<rt::Clip>& p) { accept(p); };
    cfg.onRelease = [this](const std::shared_ptr<rt::Clip>& p) { released(p); };
    cfg.onReturned = [this](const std::shared_ptr<rt::Clip>& p) { returned(p); };
}

level5::~level5() = default;

rt::art::Contract<level5> level5::contract() {
    std::vector<std::string> v = {"help_bt", "help_bt.hp", "anipanel", "anipanel.ani", "black", "hand_mc",
                                  "hand_mc1", "next_bt"};
    for (int b = 1; b <= 3; ++b) {
        v.push_back(nameOf("basket", b));
        v.push_back(nameOf("basket", b) + ".hit");
    }
    for (int n = 1; n <= kPieces; ++n) {
        v.push_back(nameOf("obj", n));
        v.push_back(nameOf("basket", basketOf(n)) + "." + nameOf("ob", n));
    }
    for (int n = 11; n <= kPieces; ++n) v.push_back(nameOf("sh", n));
    for (int n = 1; n <= 10; ++n) v.push_back(nameOf("l", n));
    for (int n = 1; n <= 8; ++n) v.push_back(nameOf("t", n));
    return {.children = v};
}

bool level5::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "count") {
        out = rt::Value(static_cast<double>(count));
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

// These ranges must match those the basket classes are built with, since `accepts` also asks
// `holds`; a piece sent to a basket with another range would never be taken. 0 means no basket,
// for which `basket` gives null.
int level5::basketOf(int piece) {
    if (piece >= 1 && piece <= 5) return 1;
    if (piece >= 6 && piece <= 10) return 2;
    if (piece >= 11 && piece <= kPieces) return 3;
    return 0;
}

std::vector<std::shared_ptr<rt::Clip>> level5::pieces() const {
    std::vector<std::shared_ptr<rt::Clip>> v;
    for (int n = 1; n <= kPieces; ++n)
        if (auto p = clip(nameOf("obj", n))) v.push_back(p);
    return v;
}

std::shared_ptr<SortingBasket> level5::basket(int n) const {
    return n >= 1 && n <= 3 ? child<SortingBasket>(nameOf("basket", n)) : nullptr;
}

std::shared_ptr<rt::Clip> level5::shadowOf(int piece) const {
    return piece >= 11 && piece <= kPieces ? clip(nameOf("sh", piece)) : nullptr;
}

// ---- help and start of play ----

void level5::addevent() {
    bool first = !myvar;
    myvar = true;
    closeHelpWithOverlay([this, first] {
        if (!first) return;
        // The first hint comes at 4 s, well after `startPlay` at 0.5 s, so the piece it shows can
        // already be dragged.
        scheduleHint(kHintAfterMs);
        after(500, [this] { startPlay(); });
    });
}

void level5::startPlay() {
    drag.arm(pieces());
    // Reaching this frame runs the script that stops the basket and hides its copies, and `isOpen`
    // tests for this very frame, so no piece is accepted before it.
    for (int b = 1; b <= 3; ++b)
        if (auto bk = basket(b)) bk->goTo(SortingBasket::kOpenFrame);
}

// ---- hints ----

void level5::cancelHints() {
    cancel(ssid);
    cancel(ssid1);
}

// Cancels the wait already running, so at most one next hint is pending however often this is
// called.
void level5::scheduleHint(double ms) {
    cancel(ssid);
    ssid = after(ms, [this] {
        ssid = 0;
        hintFun();
    });
}

void level5::clearGlows(const std::shared_ptr<rt::Clip>& except) {
    for (auto& p : pieces())
        if (p != except) p->filters.clear();
}

// The draw is kept while `oneVar` is set, so an idle player sees the same piece hinted again until
// a pickup asks for a new draw. The number drawn is a position in the lists, not a piece: with
// piece 3 placed, position 3 holds piece 4 and its point (355, 394).
void level5::hintFun() {
    if (!oneVar) {
        genArray1 = nature::randomNumber::generateRandom(1, static_cast<int32_t>(genArray2.size()) - 1);
        oneVar = true;
    }
    if (!genArray1.empty()) {
        auto p = static_cast<size_t>(genArray1.front());
        if (p >= 1 && p < genArray2.size()) {
            common::pointHand(clip("hand_mc1"), genX[p], genY[p]);
            if (auto piece = clip(nameOf("obj", genArray2[p]))) piece->filters = {common::glow1};
        }
    }
    cancel(ssid1);
    // The glow lasts 1 s and the next hint waits 10 s more, so idle hints come 11 s apart.
    ssid1 = after(kHintGlowMs, [this] {
        ssid1 = 0;
        clearGlows();
        scheduleHint(kHintAgainMs);
    });
}

// ---- drag ----

void level5::pickup(const std::shared_ptr<rt::Clip>& piece) {
    playSound("btnSnd");
    if (auto h = clip("hand_mc1")) h->setVisible(false);
    clearGlows(piece);
    cancelHints();
    oneVar = false;
    int n = drag.str;
    if (auto sh = shadowOf(n)) sh->setVisible(false);
    // Saved before the tween starts to change it; `released` turns the piece back to this angle.
    rot = piece->rotation();
    tween(piece, 0.5, {{"rotation", 0}});
    int b = basketOf(n);
    if (b) {
        const auto& at = landings[static_cast<size_t>(b)].hand;
        common::pointHand(clip("hand_mc"), at.x, at.y);
    }
}

void level5::accept(const std::shared_ptr<rt::Clip>& piece) {
    // `drag.str` belongs to the current drag, so the number is copied for the callback that runs
    // when the slide ends.
    int n = drag.str;
    int b = basketOf(n);
    if (b == 3)
        if (auto h = clip("hand_mc")) h->setVisible(false);
    const auto& l = landings[static_cast<size_t>(b)];
    piece->setPosition(l.placed.x, l.placed.y);
    tween(piece, 0.4, {{"x", l.landed.x}, {"y", l.landed.y}}, [this, piece, n] { landed(piece, n); });
    // The search skips the filler in slot 0. All three lists lose the same position, or later
    // hints would point the hand at one piece and light another; `pos` is taken first because the
    // erase invalidates `it`.
    auto it = std::find(genArray2.begin() + 1, genArray2.end(), n);
    if (it != genArray2.end()) {
        auto pos = it - genArray2.begin();
        genArray2.erase(it);
        genX.erase(genX.begin() + pos);
        genY.erase(genY.begin() + pos);
    }
}

// The copy inside the basket appears as the dragged piece is hidden, so the piece seems to stay
// where it fell.
void level5::landed(const std::shared_ptr<rt::Clip>& piece, int n) {
    if (auto b = basket(basketOf(n)))
        if (auto ob = b->getChildByName(nameOf("ob", n))) ob->setVisible(true);
    playSound("give");
    ++count;
    if (auto h = clip("hand_mc")) h->setVisible(false);
    cancelHints();
    scheduleHint(kHintAfterMs);
    piece->filters.clear();
    piece->setVisible(false);
    drag.arm(pieces());
    if (count == kPieces) complete();
}

void level5::released(const std::shared_ptr<rt::Clip>& piece) {
    if (auto h = clip("hand_mc")) h->setVisible(false);
    tween(piece, 0.5, {{"rotation", rot}});
}

void level5::returned(const std::shared_ptr<rt::Clip>& piece) {
    // The number comes from the piece's own name and not from `drag.str`; only pieces 11-16 have a
    // shadow to bring back.
    if (auto sh = shadowOf(DragDrop::numberOf(piece->name(), "obj"))) sh->setVisible(true);
    piece->filters.clear();
    drag.arm(pieces());
    cancelHints();
    scheduleHint(kHintAfterMs);
}

// ---- end ----

void level5::complete() {
    // `landed` has just scheduled another hint, which would otherwise fire 4 s later, when no
    // piece is left to point at.
    cancelHints();
    auto next = clip("next_bt");
    bringInNext(next, 1116, 688, 2);
    std::weak_ptr<rt::Clip> weakNext = next;
    armOnce(next, [this, weakNext] {
        if (leaving_) return;
        // Set before the 100 ms delay, so a repeated press cannot finish the scene twice.
        leaving_ = true;
        after(100, [this, weakNext] {
            if (auto n = weakNext.lock()) n->setVisible(false);
            finishScene(6, 6, common::Transition::removefun);
        });
    });
}

}  // namespace levels::level5

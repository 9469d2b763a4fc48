/*
 * Runs the drying line from the first drag to the change of scene. Closing the tutorial arms the
 * pieces; the drag helper then calls back here, and `drag.str` tells which piece is meant. Each
 * accepted piece is counted, and the sixteenth starts the drying show. The show is a chain of
 * timers: `dryingShow` starts the sun and the line steps, the sun calls `AnimationFun` for the
 * wind, and the wind's count `aircount` starts the late drying and then brings in Next. Skip and
 * Next both end in `leave`.
 */
#include "levels/level4/level4.h"

#include <string>

#include "levels/nature/randomNumber.h"
#include "runtime/core/Log.h"

namespace levels::level4 {

using common::DragDrop;

namespace {
constexpr double kToyHandX = 165, kToyHandY = 475;
constexpr double kParkX = -100, kParkY = 100;
constexpr double kWindMs = 300, kLineStepMs = 300, kLateDryMs = 500;
constexpr int kPieces = 16;

std::string nameOf(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

// Slot 0 of this table and the next three is filler, so garment n reads slot n: garment 6 points
// the hand at (638, 280), drips every 2000 ms and has three drip spots.
const std::array<int, 11> level4::arrX = {0, 275, 347, 415, 483, 557, 638, 711, 834, 897, 968};
const std::array<int, 11> level4::arrY = {0, 270, 270, 270, 270, 270, 280, 280, 295, 315, 335};
const std::array<int, 11> level4::dripMs = {0, 3000, 3000, 5000, 4000, 8000, 2000, 3000, 5000, 6000, 5000};
const std::array<std::vector<rt::Point>, 11> level4::dripSpots = {{
    {},
    {{255, 382}, {275, 382}, {300, 377}},
    {{333, 365}, {349, 365}, {365, 370}},
    {{402, 375}, {428, 375}},
    {{465, 369}, {485, 377}, {505, 371}},
    {{536, 356}, {577, 351}},
    {{613, 406}, {641, 406}, {669, 403}},
    {{682, 345}, {711, 354}, {746, 345}},
    {{804, 368}, {822, 376}, {842, 379}},
    {{868, 408}, {898, 414}},
    {{931, 404}, {951, 412}, {982, 416}},
}};

level4::level4()
    : drag(*this, DragDrop::Config{}) {
    setName("level4");
    common::HelpConfig help;
    help.initialScale = 0;
    help.entranceMs = 2000;
    help.entrance = {345, 98};
    help.growTo = 0.7;
    help.growSecs = 1;
    help.armAfterMs = 1000;
    help.helpHandName = "";
    help.panelPlace = {493, 86};
    setupHelp(help);
    if (auto s = clip("skip_bt")) s->setVisible(false);
    auto& cfg = drag.config();
    cfg.hitOf = [this](const std::shared_ptr<rt::Clip>&) -> std::shared_ptr<rt::Node> {
        int n = drag.str;
        if (n >= 11 && n <= kPieces) return clip("toyhit");
        return placeOf(n);
    };
    // A garment hangs only while its line still shows frame 1 (wet, before the drying show).
    cfg.accepts = [this](const std::shared_ptr<rt::Clip>&) {
        int n = drag.str;
        if (n >= 11 && n <= kPieces) return true;
        auto line = clip(n <= 5 ? "white" : "color");
        return line && line->currentFrame() == 1;
    };
    cfg.onPickup = [this](const std::shared_ptr<rt::Clip>& it) { dragFunc(it); };
    cfg.onAccept = [this](const std::shared_ptr<rt::Clip>& it) { hang(it); };
    cfg.onRelease = [this](const std::shared_ptr<rt::Clip>& it) {
        it->filters.clear();
        parkHand();
    };
    cfg.onReturned = [this](const std::shared_ptr<rt::Clip>&) { drag.arm(items()); };
}

level4::~level4() = default;

rt::art::Contract<level4> level4::contract() {
    std::vector<std::string> v = {"help_bt", "help_bt.hp", "anipanel", "anipanel.ani", "black", "hand_mc", "skip_bt",
                                  "next_bt", "white", "color", "toyhit", "sun"};
    for (int n = 1; n <= kPieces; ++n) v.push_back(nameOf("item", n));
    for (int n = 1; n <= 10; ++n) v.push_back(std::string(n <= 5 ? "white.d" : "color.d") + std::to_string(n));
    for (int n = 11; n <= kPieces; ++n) v.push_back(nameOf("d", n));
    for (int n = 1; n <= 4; ++n) {
        v.push_back(nameOf("dh", n));
        v.push_back(nameOf("tree", n));
    }
    for (int n = 1; n <= 3; ++n) {
        v.push_back(nameOf("di", n));
        v.push_back(nameOf("dis", n));
    }
    return {.children = v};
}

bool level4::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "count") {
        out = rt::Value(static_cast<double>(count));
        return true;
    }
    // The count starts at 1, so the value read is one more than the wind ticks run so far.
    if (prop == "aircount") {
        out = rt::Value(static_cast<double>(aircount));
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

bool level4::callOperation(const std::string& op) {
    if (op == "AnimationFun") {
        AnimationFun();
        return true;
    }
    return LevelBase::callOperation(op);
}

std::vector<std::shared_ptr<rt::Clip>> level4::items() const {
    std::vector<std::shared_ptr<rt::Clip>> v;
    for (int n = 1; n <= kPieces; ++n)
        if (auto it = clip(nameOf("item", n))) v.push_back(it);
    return v;
}

std::shared_ptr<rt::Node> level4::placeOf(int piece) const {
    if (piece >= 1 && piece <= 5) return std::dynamic_pointer_cast<rt::Node>(find("white." + nameOf("d", piece)));
    if (piece >= 6 && piece <= 10) return std::dynamic_pointer_cast<rt::Node>(find("color." + nameOf("d", piece)));
    if (piece >= 11 && piece <= kPieces) return clip(nameOf("d", piece));
    return nullptr;
}

void level4::parkHand() {
    if (auto h = clip("hand_mc")) {
        h->setVisible(false);
        h->setPosition(kParkX, kParkY);
    }
}

// ---- help and start of play ----

void level4::addevent() {
    // Read before the flag is set, because only the first close may start play; closing the help
    // again later must not run `startfunc` a second time.
    bool first = !myvar;
    myvar = true;
    closeHelpWithOverlay([this, first] {
        if (first) after(100, [this] { startfunc(); });
    });
}

void level4::startfunc() {
    for (int n = 1; n <= 3; ++n)
        if (auto d = clip(nameOf("di", n))) {
            d->setMouseEnabled(false);
            d->setMouseChildren(false);
        }
    drag.arm(items());
}

// ---- hanging ----

void level4::dragFunc(const std::shared_ptr<rt::Clip>&) {
    playSound("btnSnd");
    int n = drag.str;
    if (n >= 1 && n <= 10) common::pointHand(clip("hand_mc"), arrX[static_cast<size_t>(n)], arrY[static_cast<size_t>(n)]);
    else common::pointHand(clip("hand_mc"), kToyHandX, kToyHandY);
}

void level4::hang(const std::shared_ptr<rt::Clip>& item) {
    // The place must be shown and the piece counted before `visibleFalse`, which finds hung
    // garments by alpha 1 and compares `count` with 16.
    if (auto p = placeOf(drag.str)) p->setAlpha(1);
    ++count;
    visibleFalse(item);
}

// Scans the ten garment places instead of using the number just hung, so pieces 11-16 start no
// drip. `cc` holds each garment to one interval; without it, each further hang would start another
// for every garment already out. An empty place needs an alpha other than 1, or it would drip from
// the first hang.
void level4::visibleFalse(const std::shared_ptr<rt::Clip>& item) {
    for (int n = 1; n <= 10; ++n) {
        auto p = placeOf(n);
        auto i = static_cast<size_t>(n);
        if (!p || p->alpha() != 1 || cc[i]) continue;
        cc[i] = true;
        c[i] = every(dripMs[i], [this, n] { func(n); });
    }
    parkHand();
    item->filters.clear();
    item->setVisible(false);
    drag.arm(items());
    if (count == kPieces) dryingShow();
}

void level4::func(int garment) {
    auto* h = host();
    auto cont = h ? h->sceneContainer() : nullptr;
    if (!cont) {
        rt::log::trace("[levels] level4: no level container for the drip of garment " + std::to_string(garment));
        return;
    }
    const auto& spots = dripSpots[static_cast<size_t>(garment)];
    auto order = nature::randomNumber::generateRandom(1, static_cast<int32_t>(spots.size()));
    if (order.empty()) return;
    auto drop = rt::art::create<rt::Clip>("drops");
    if (!drop) return;
    // The draw counts from 1 and the vector from 0: garment 3 has two spots, so a draw of 2 gives
    // index 1, the spot (428, 375).
    const rt::Point& spot = spots[static_cast<size_t>(order.front() - 1)];
    drop->setPosition(spot.x, spot.y);
    // A drip is only seen: touches and drags pass through it.
    drop->setMouseEnabled(false);
    drop->setMouseChildren(false);
    cont->addChild(drop);
    // Frame 1 of `dd` only stops, so the fall starts at frame 2; on its last frame it takes the
    // drip out of the container itself.
    if (auto dd = drop->child<rt::Clip>("dd")) dd->playFrom(2);
    drops_mc = drop;
    ++dripsMade_;
}

// ---- the drying show ----

void level4::dryingShow() {
    if (showStarted_) return;
    showStarted_ = true;
    for (auto& id : c) cancel(id);
    // `drops_mc` holds just the latest drip, so that one goes at once; earlier ones still falling
    // leave on their own last frame.
    if (drops_mc) {
        drops_mc->setVisible(false);
        drops_mc->removeFromParent();
    }
    if (auto sun = clip("sun")) sun->play();
    sid1 = every(kLineStepMs, [this] { afun2(); });
    auto skip = clip("skip_bt");
    if (!skip) return;
    skip->setVisible(true);
    tween(skip, 0.2, {{"x", 1140}, {"y", 691}});
    armOnce(skip, [this] { leave(true); });
}

// Steps both lines together, with `color` as the gauge for both. With one frame per step, five
// ticks take it from 1 to 6, and the sixth, 1.8 s after the show began, cancels the interval. A
// missing `color` cancels it on the first tick.
void level4::afun2() {
    auto white = clip("white"), color = clip("color");
    if (color && color->currentFrame() <= 5) {
        if (white) white->step();
        color->step();
    } else {
        cancel(sid1);
    }
}

void level4::AnimationFun() {
    // A second interval would overwrite `sid`, and the first could then no longer be cancelled.
    // Once the scene is leaving, the wind must not start at all.
    if (leaving_ || sid) return;
    sid = every(kWindMs, [this] { afun(); });
}

// `aircount` starts at 1 and is raised before the tests, so 10 comes on the ninth tick, 2.7 s
// after the wind starts, and 25 on the twenty-fourth, at 7.2 s.
void level4::afun() {
    ++aircount;
    auto tree1 = clip("tree1");
    if (tree1) tree1->step();
    if (auto tree2 = clip("tree2")) tree2->step();
    // `tree3` and `tree4` are not stepped by the wind, only sent back to frame 1 when a step
    // brings `tree1` to frame 6.
    if (tree1 && tree1->currentFrame() == 6)
        for (const char* t : {"tree3", "tree4"})
            if (auto tr = clip(t)) tr->goTo(1);
    if (aircount == 10 && !aircountVar) {
        aircountVar = true;
        afinal();
    }
    if (aircount == 25) finalFun();
}

void level4::afinal() {
    for (int n = 1; n <= 3; ++n) {
        if (auto d = clip(nameOf("di", n))) d->setVisible(false);
        if (auto d = clip(nameOf("dis", n))) d->play();
    }
    sid2 = every(kLateDryMs, [this] { afun1(); });
}

// Moves the lines on from where `afun2` left them. The first tick comes 3.2 s after the wind
// starts (2.7 s plus 500 ms), later than the 1.8 s the line steps take, so the two timers do not
// step the lines at the same time.
void level4::afun1() {
    for (const char* line : {"white", "color"})
        if (auto l = clip(line)) l->step();
    for (int n = 11; n <= kPieces; ++n)
        if (auto d = clip(nameOf("d", n))) d->step();
}

void level4::stopShow() {
    cancel(sid);
    cancel(sid1);
    cancel(sid2);
}

void level4::finalFun() {
    if (auto s = clip("skip_bt")) {
        s->setVisible(false);
        setArmed(s, false);
    }
    stopShow();
    for (const char* t : {"tree1", "tree2"})
        if (auto tr = clip(t)) tr->goTo(1);
    auto next = clip("next_bt");
    bringInNext(next, 1116, 682, 2, false);
    armOnce(next, [this] { leave(false); });
}

void level4::leave(bool bySkip) {
    if (leaving_) return;
    // Set at once and not after the 500 ms, so a second press during the delay is ignored and
    // `AnimationFun` starts no wind.
    leaving_ = true;
    auto button = clip(bySkip ? "skip_bt" : "next_bt");
    if (bySkip) {
        if (auto sun = clip("sun")) sun->stop();
        if (button) button->setVisible(false);
    }
    if (button) setArmed(button, false);
    stopShow();
    // The delayed call holds the button weakly, so it does not keep it alive and skips it if it
    // has gone.
    std::weak_ptr<rt::Clip> weak = button;
    after(500, [this, weak] {
        if (auto b = weak.lock()) b->setVisible(false);
        finishScene(5, 5, common::Transition::removefun1);
    });
}

}  // namespace levels::level4

/*
 * Runs a scene in two phases. On "bg1" each garment goes from basket to board, is ironed if it
 * needs it, is folded by taps and is carried to the pile; after every fifth garment the pile goes
 * to the cupboard. Each drop handler arms the next drag, with n as the garment in work, so the
 * steps form a chain from startfunc to visibleFalse3. On "bg2" six items are dragged to their
 * places in a zoomable picture. The ironing's delays run on the node ph_, so endIroningPhase can
 * stop them together before the wardrobe starts.
 */
#include "levels/level6/level6.h"

#include <string>

#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace levels::level6 {

using common::Carry;
using common::DragDrop;
using common::StrokeTool;

namespace {
// Where things go (scene coordinates; the wardrobe's hand in the picture's).
constexpr rt::Point kBasket{1114, 349};
constexpr rt::Point kHandBasket{1113, 268};
constexpr rt::Point kHandBoard{509, 483};
constexpr rt::Point kHandIron{879, 524};
// kHandPile is the hint while a folded garment is held; kHandPileReady is the hint while a full
// pile waits to be picked up.
constexpr rt::Point kHandPile{272, 479};
constexpr rt::Point kHandPileReady{230, 475};
constexpr rt::Point kHandCupFirst{670, 270};
constexpr rt::Point kHandCupSecond{814, 270};
constexpr rt::Point kTapHint{509, 483};
constexpr rt::Point kIronHome{867, 584};
constexpr rt::Point kIronFrom{520, 670};
constexpr rt::Point kSkip{1145, 704};
constexpr rt::Point kNext{1116, 609};
constexpr rt::Point kNextAway{2800, 693};
constexpr rt::Point kHelp{68, 110};
constexpr rt::Point kPanel{238, 105};
constexpr rt::Point kPictureHand{1161, 136};
// Where the shell parks its help button and panel on the play frame.
constexpr rt::Point kHelpParked{-212, 110};
constexpr rt::Point kPanelParked{237, -214};

// The board frames that show a garment to iron (garments 1, 3, 5, 6, 8 and 10).
bool ironedOnFrame(int boardFrame) {
    // Garment k lies on board frame k + 1, so garment 5 on frame 6 is ironed and garment 2 on
    // frame 3 goes straight to folding. The list has to agree with toIron in the garment table: a
    // garment to iron that is missing here would wait on its frame 1 with neither iron nor tap.
    switch (boardFrame) {
        case 2: case 4: case 6: case 7: case 9: case 11: return true;
        default: return false;
    }
}

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }
}  // namespace

// Sets up the help, hides what comes later and configures the five drags; nothing can be picked up
// until startfunc arms a garment. The four ironing drags are built on ph_, so ph_ has to be
// declared before them in the class, while the wardrobe drag is built on the scene and does not
// depend on that clock.
level6::level6()
    : ph_(std::make_shared<rt::Node>()),
      garment_(*ph_, {}),
      iron_(*ph_, {}),
      folded_(*ph_, {}),
      pile_(*ph_, {}),
      wardrobe_(*this, {}) {
    setName("level6");
    stop();
    // This hidden child owns the ironing's delays and tweens. Timers started on the scene itself,
    // such as the one that moves on to "bg2", are not touched when ph_ is stopped.
    ph_->setName("ironingClock");
    ph_->setVisible(false);
    ph_->setMouseEnabled(false);
    addChild(ph_);

    common::HelpConfig help;
    help.entranceMs = 2000;
    help.entrance = kHelp;
    help.entranceSecs = 1;
    help.armAfterMs = 0;
    help.panelPlace = kPanel;
    setupHelp(help);

    if (auto c = clip("hitboxx")) c->setVisible(false);
    if (auto c = clip("loader")) c->setVisible(false);
    // Items start transparent and deaf to the mouse; the basket fades bring them in five at a
    // time.
    for (int k = 1; k <= 10; ++k)
        if (auto it = item(k)) {
            it->setAlpha(0);
            it->setMouseEnabled(false);
        }
    for (const char* name : {"pa3", "pa4", "di1", "di2"})
        if (auto c = clip(name)) c->setAlpha(0);
    // Cues, hints and zones only show; presses pass through them.
    for (const char* name : {"ah1", "ah2", "hand_mcc", "taphand", "hitboxx", "loader"})
        if (auto c = clip(name)) {
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }

    // The drag copies, made once and reused: folded garments 1-10 and the two piles.
    auto makeCopy = [](const std::string& symbol, const std::string& name) {
        auto c = rt::art::create<rt::Clip>(symbol);
        if (!c) return c;
        c->setName(name);
        c->setVisible(false);
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        return c;
    };
    // Index 0 stays empty so that drs_[k] is the copy of garment k; drss_ below follows the same
    // rule for piles 1 and 2. A symbol that cannot be created leaves a null entry, which
    // dragCopies skips.
    drs_.resize(11);
    for (int k = 1; k <= 10; ++k) drs_[static_cast<size_t>(k)] = makeCopy(numbered("drc", k), numbered("drs", k));
    drss_.resize(3);
    for (int k = 1; k <= 2; ++k) drss_[static_cast<size_t>(k)] = makeCopy(numbered("drcc", k), numbered("drss", k));

    // Garment onto the board.
    {
        Carry::Config& c = garment_.config();
        c.target = [this] { return std::static_pointer_cast<rt::Node>(board()); };
        c.returnSecs = 0.5;
        c.beforeTest = [this] { raiseSkip(); };
        c.onPickup = [this](const std::shared_ptr<rt::Clip>& g) {
            dummy_mc = g;
            str = DragDrop::numberOf(g->name(), "item");
            xi = garment_.xi;
            yi = garment_.yi;
            si = garment_.si;
            hint(kHandBoard.x, kHandBoard.y);
        };
        c.onAccept = [this](const std::shared_ptr<rt::Clip>& g) { visibleFalse(g); };
        c.onReturned = [this](const std::shared_ptr<rt::Clip>&) { hint(kHandBasket.x, kHandBasket.y); };
    }
    // The iron.
    {
        StrokeTool::Config& c = iron_.config();
        c.target = [this] { return std::static_pointer_cast<rt::Node>(board()); };
        // Strokes count only while the garment is still on its creased frame 1. Once visibleFalse1
        // sends it to frame 2, further rubbing has no effect.
        c.counts = [this] {
            auto dd = onBoard();
            return dd && dd->currentFrame() == 1;
        };
        c.zones = [this] {
            return std::vector<std::shared_ptr<rt::Node>>{clip("ah1"), clip("ah2")};
        };
        c.home = kIronHome;
        c.releaseSecs = 0.5;
        c.zoneSecs = 0.2;
        c.onPress = [this] {
            if (auto l = clip("loader")) l->setVisible(true);
            dummy_mc1 = clip("ironbox");
            xi = static_cast<int32_t>(kIronHome.x);
            yi = static_cast<int32_t>(kIronHome.y);
            hint(kHandBoard.x, kHandBoard.y);
        };
        c.beforeMove = [this] { raiseSkip(); };
        c.onZone = [this] { stopSound(); };
        c.onRelease = [this] { stopSound(); };
        c.onStroke = [this](int count) { stroke(count); };
        c.onHome = [this] { hint(kHandIron.x, kHandIron.y); };
    }
    // Folded garment onto the pile, and a pile into the cupboard: copies in the level container.
    {
        Carry::Config& c = folded_.config();
        c.target = [this] { return std::static_pointer_cast<rt::Node>(clip("dress")); };
        // The garment's own obj stays in its clip and a copy is dragged in its place: obj3 is
        // carried as drs_[3]. A number outside 1 to 10 gives no copy.
        c.standIn = Carry::StandIn{[this](const std::shared_ptr<rt::Clip>& obj) {
                                       int k = DragDrop::numberOf(obj->name(), "obj");
                                       return k >= 1 && k <= 10 ? drs_[static_cast<size_t>(k)] : nullptr;
                                   },
                                   [this] { return copyLayer(); }, {521, 587}, {516, 607}};
        c.onPickup = [this](const std::shared_ptr<rt::Clip>& obj) {
            str2 = DragDrop::numberOf(obj->name(), "obj");
            dummy_mc2 = folded_.mover;
            hint(kHandPile.x, kHandPile.y);
        };
        c.onAccept = [this](const std::shared_ptr<rt::Clip>&) { visibleFalse2(); };
        c.onReturned = [this](const std::shared_ptr<rt::Clip>&) { hint(kHandBoard.x, kHandBoard.y); };
    }
    {
        Carry::Config& c = pile_.config();
        c.target = [this] { return std::static_pointer_cast<rt::Node>(clip("cup")); };
        // The copy is chosen by dn, not by the clip's name, so dressfunc has to raise dn before
        // the pile is armed.
        c.standIn = Carry::StandIn{[this](const std::shared_ptr<rt::Clip>&) {
                                       return dn >= 1 && dn <= 2 ? drss_[static_cast<size_t>(dn)] : nullptr;
                                   },
                                   [this] { return copyLayer(); }, {258, 584}, {251, 600}};
        c.onPickup = [this](const std::shared_ptr<rt::Clip>&) {
            dummy_mc3 = pile_.mover;
            auto dress = clip("dress");
            // The dress clip steps once per garment laid on it, so counting from frame 1 it stands
            // on 6 after the first five and on 11 after all ten. That tells which of the two
            // cupboard places to point at.
            bool first = !dress || dress->currentFrame() <= 6;
            rt::Point at = first ? kHandCupFirst : kHandCupSecond;
            hint(at.x, at.y);
        };
        c.onAccept = [this](const std::shared_ptr<rt::Clip>&) { visibleFalse3(); };
        c.onReturned = [this](const std::shared_ptr<rt::Clip>&) { hint(kHandPileReady.x, kHandPileReady.y); };
    }
    // The wardrobe's items, each to its own place in the wardrobe.
    {
        DragDrop::Config& c = wardrobe_.config();
        c.prefix = "item";
        c.returnSecs = 0.4;
        // The drop place follows the item held: with item 12 in hand only boc.d12 is the target.
        c.hitOf = [this](const std::shared_ptr<rt::Clip>&) {
            return std::static_pointer_cast<rt::Node>(inPicture("boc." + numbered("d", wardrobe_.str)));
        };
        c.onPickup = [this](const std::shared_ptr<rt::Clip>& it) {
            playSound("btnSnd");
            it->filters.clear();  // the held item has no glow here
            dummy_mc = it;
            str = wardrobe_.str;
            xi = wardrobe_.xi;
            yi = wardrobe_.yi;
            si = wardrobe_.si;
            if (auto marker = inPicture(numbered("ddd", str)))
                common::pointHand(inPicture("hand_mcc"), marker->x(), marker->y() - 20);
        };
        c.onAccept = [this](const std::shared_ptr<rt::Clip>& it) { visibleFalsebg(it); };
        // The items are armed again after a miss, so that the returned one can be picked up once
        // more.
        c.onReturned = [this](const std::shared_ptr<rt::Clip>&) {
            armItems();
            common::pointHand(inPicture("hand_mcc"), kPictureHand.x, kPictureHand.y);
        };
    }

    ph_->after(2000, [this] { firstBasket(); });
}

level6::~level6() = default;

rt::art::Contract<level6> level6::contract() {
    std::vector<std::string> v = {"pa1",     "pa2",     "pa3",         "pa4",          "di1",      "di2",
                                  "place",   "ironbox", "ironbox.irn", "ironbox.irn.a1", "loader", "hitboxx",
                                  "taphand", "hand_mcc", "ah1",        "ah2",          "dress",    "dress.dr1",
                                  "dress.dr2", "cup",   "skip_bt",     "next_bt",      "baseImage", "baseImage.boc",
                                  "baseImage.hand_mcc", "hit1", "back_btn"};
    for (int k = 1; k <= 10; ++k) v.push_back(numbered("item", k));
    for (int k = 11; k <= 16; ++k) {
        v.push_back(numbered("baseImage.item", k));
        v.push_back(numbered("baseImage.boc.d", k));
        v.push_back(numbered("baseImage.ddd", k));
    }
    return {.children = v, .scripts = {{{1, "bg1"}, &level6::frame1}, {{3, "bg2"}, &level6::frame3}}};
}

bool level6::getProperty(std::string_view prop, rt::Value& out) const {
    // The counters are handed out as doubles under their own names; any other name is left to the
    // base class.
    const std::pair<const char*, int32_t> fields[] = {
        {"n", n}, {"dn", dn}, {"ironcount", ironcount}, {"fncount", fncount}, {"countbg", countbg}};
    for (auto& [name, value] : fields)
        if (prop == name) {
            out = rt::Value(static_cast<double>(value));
            return true;
        }
    return LevelBase::getProperty(prop, out);
}

bool level6::callOperation(const std::string& op) {
    // These two names are what the garment clips call from their frame scripts: ironFun from frame
    // 2 of a garment to iron, clothfun from the last frame of each garment.
    if (op == "ironFun") {
        ironFun();
        return true;
    }
    if (op == "clothfun") {
        clothfun();
        return true;
    }
    return LevelBase::callOperation(op);
}

// ---- the borrowed help and the shell's container ----

std::shared_ptr<rt::Clip> level6::borrowed(const char* name, std::weak_ptr<rt::Clip>& kept) const {
    // Asks the host first and remembers its answer, so the clip can still be reached when the host
    // stops giving it. After the scene is taken down the remembered clip is no longer handed out
    // here.
    if (auto* h = host())
        if (auto art = h->hostArt(name)) {
            kept = art;
            return art;
        }
    return takenDown() ? nullptr : kept.lock();
}

std::shared_ptr<rt::Clip> level6::helpButton() const { return borrowed("help_bt", shellHelp_); }

std::shared_ptr<rt::Clip> level6::helpPanel() const { return borrowed("anipanel", shellPanel_); }

std::shared_ptr<rt::Container> level6::copyLayer() {
    // The copies prefer the host's container, then the scene's parent, then the scene itself. In
    // the first two cases they lie outside the scene and do not vanish with it, which is why
    // endIroningPhase hides them.
    if (auto h = host())
        if (auto c = h->sceneContainer()) return c;
    if (auto* p = parent()) return std::static_pointer_cast<rt::Container>(p->shared());
    return std::static_pointer_cast<rt::Container>(shared());
}

std::vector<std::shared_ptr<rt::Clip>> level6::dragCopies() const {
    std::vector<std::shared_ptr<rt::Clip>> v;
    for (auto& c : drs_)
        if (c) v.push_back(c);
    for (auto& c : drss_)
        if (c) v.push_back(c);
    return v;
}

// ---- helpers ----

std::shared_ptr<rt::Clip> level6::onBoard() const {
    // Fetched anew on each call, because stepping the board replaces the garment that dd stands
    // for.
    auto b = board();
    return b ? b->child<rt::Clip>("dd") : nullptr;
}

std::shared_ptr<rt::Clip> level6::inPicture(const std::string& path) const {
    auto pic = picture();
    return pic ? pic->findAs<rt::Clip>(path) : nullptr;
}

void level6::hint(double x, double y) { common::pointHand(clip("hand_mcc"), x, y); }

void level6::raiseSkip() {
    if (auto s = clip("skip_bt")) setChildIndex(s.get(), numChildren() - 1);
}

void level6::fade(const std::vector<std::string>& names, double to, std::function<void()> done) {
    // The callback rides on the tween of the last name only, so it runs once for the whole group.
    // That last name has to be a clip the scene has, or the chain that waits for done does not go
    // on.
    for (size_t i = 0; i < names.size(); ++i) {
        auto c = clip(names[i]);
        if (!c) continue;
        if (i + 1 == names.size() && done) ph_->tween(c, 2, {{"alpha", to}}, std::move(done));
        else ph_->tween(c, 2, {{"alpha", to}});
    }
}

// ---- frames ----

void level6::frame1() { stop(); }

// The ironing is ended before the wardrobe is set up, whether this frame was reached by Next or by
// Skip, since Skip can interrupt a drag or a fade.
void level6::frame3() {
    stop();
    endIroningPhase();
    startfuncbg();
}

// ---- the ironing ----

void level6::firstBasket() {
    auto pa1 = clip("pa1");
    if (pa1)
        ph_->tween(pa1, 2, {{"x", kBasket.x}, {"y", kBasket.y}},
                   [this] { fade({"item1", "item2", "item3", "item4", "item5", "pa3", "di1"}, 1); });
    // Counted from the start of the glide, not chained to it: the basket arrives after 2 s, the
    // items fade in until 4 s, and the first one can be taken at 3.5 s. It also runs when pa1 is
    // absent.
    ph_->after(3500, [this] { startfunc(); });
}

// Opens the turn of garment n. It runs once per garment, from firstBasket, visibleFalse2 or the
// second basket's fade, and arms only item n, so the garments have to be taken in number order.
void level6::startfunc() {
    if (ironingOver_) return;
    auto skip = clip("skip_bt");
    if (skip && !skipIn_) {
        // Skip glides in and gets its listener on the first turn only; later turns would otherwise
        // add another listener each time.
        skipIn_ = true;
        tween(skip, 1, {{"x", kSkip.x}, {"y", kSkip.y}});
        setArmed(skip, true);
        skipPress_ = listen(skip, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { clFunc1(); });
    }
    for (const char* name : {"di1", "di2"})
        if (auto c = clip(name)) {
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }
    for (int k = 1; k <= 10; ++k)
        if (k != n)
            if (auto it = item(k)) it->setMouseEnabled(false);
    garment_.arm(item(n));
    hint(kHandBasket.x, kHandBasket.y);
}

void level6::visibleFalse(const std::shared_ptr<rt::Clip>&) {
    garment_.disarm();
    auto b = board();
    if (!b) return;
    // The step has to come before the frame is tested: it brings up the garment just dropped, and
    // that new frame decides between ironing and folding. A garment that is only folded has armed
    // its own tap by its frame script, so this method just shows the cues.
    b->step();
    auto cue = clip("hitboxx");
    if (ironedOnFrame(b->currentFrame())) {
        if (cue) {
            cue->goTo(2);
            cue->setVisible(true);
        }
        checkironbox();
        return;
    }
    if (auto h = clip("hand_mcc")) h->setVisible(false);
    if (cue) {
        cue->goTo(1);
        cue->setVisible(true);
    }
    common::pointHand(clip("taphand"), kTapHint.x, kTapHint.y);
}

void level6::checkironbox() {
    hint(kHandIron.x, kHandIron.y);
    auto iron = clip("ironbox");
    if (!iron) return;
    iron->cacheAsBitmap = true;
    iron_.arm(iron);
}

// Follows the iron's stroke count for one garment, fading the crease in five stages and ending the
// ironing at 50.
void level6::stroke(int count) {
    ironcount = count;
    if (auto l = clip("loader")) l->step();
    // Each flag lets its cue play once per garment; visibleFalse1 clears all three for the next
    // one.
    auto cue = [this](bool& given) {
        if (given) return;
        given = true;
        if (auto a1 = std::dynamic_pointer_cast<rt::Clip>(find("ironbox.irn.a1"))) a1->playFrom(2);
        playSound("ironsound");
    };
    auto dd = onBoard();
    auto sh = dd ? dd->child<rt::Node>("sh") : nullptr;
    auto crease = [&sh](double a) {
        if (sh) sh->setAlpha(a);
    };
    // The stages are exact matches, so the count has to arrive one by one. Stroke 5 leaves the
    // crease at 0.8, 20 at 0.6, 30 at 0.4 and 40 at 0.2; the first three also start the iron's
    // animation and sound.
    switch (count) {
        case 5: cue(irvar1); crease(0.8); break;
        case 20: cue(irvar2); crease(0.6); break;
        case 30: cue(irvar3); crease(0.4); break;
        case 40: crease(0.2); break;
        case 50:
            crease(0);
            visibleFalse1();
            break;
        default: break;
    }
}

// Closes the ironing of one garment: resets the loader, flags and count, then hands over to the
// fold taps.
void level6::visibleFalse1() {
    if (auto c = clip("hitboxx")) c->setVisible(false);
    if (auto l = clip("loader")) {
        l->goTo(1);
        l->setVisible(false);
    }
    stopSound();
    irvar1 = irvar2 = irvar3 = false;
    if (auto h = clip("hand_mcc")) h->setVisible(false);
    if (auto iron = clip("ironbox")) iron->setVisible(false);
    iron_.finish();
    ironcount = 0;
    // Frame 2 calls ironFun, which shows the iron again and glides it home. The iron must
    // therefore be hidden and its tool finished before this line; hiding it afterwards would undo
    // that.
    if (auto dd = onBoard()) dd->goTo(2);
    if (auto h = clip("hand_mcc")) h->setVisible(false);
    common::pointHand(clip("taphand"), kTapHint.x, kTapHint.y);
    if (auto c = clip("hitboxx")) {
        c->goTo(1);
        c->setVisible(true);
    }
}

void level6::ironFun() {
    auto iron = clip("ironbox");
    if (!iron || ironingOver_) return;
    iron->setPosition(kIronFrom.x, kIronFrom.y);
    iron->setVisible(true);
    // The drag is ended before the glide starts, as a held iron would compete with the tween for
    // its position.
    iron->endDrag();
    ph_->tween(iron, 1, {{"x", kIronHome.x}, {"y", kIronHome.y}});
}

void level6::clothfun() {
    if (ironingOver_) return;
    if (auto c = clip("hitboxx")) c->setVisible(false);
    if (auto c = clip("taphand")) c->setVisible(false);
    auto dd = onBoard();
    // n still names the garment on the board here, because it is raised only after the folded
    // garment has landed. Without a matching obj no drag is armed.
    auto obj = dd ? dd->child<rt::Clip>(numbered("obj", n)) : nullptr;
    if (!obj) {
        rt::log::trace("[levels] level6: the garment on the board has no obj" + std::to_string(n));
        return;
    }
    folded_.arm(obj);
    hint(kHandBoard.x, kHandBoard.y);
}

void level6::laidOn(common::Carry& carry, const char* target) {
    carry.disarm();
    if (auto h = clip("hand_mcc")) h->setVisible(false);
    if (auto c = clip(target)) c->step();
}

void level6::visibleFalse2() {
    laidOn(folded_, "dress");
    ++n;
    // After the increment, 6 means garments 1 to 5 are on the pile and 11 means 6 to 10 are, so
    // the pile is due for the cupboard. Otherwise the next garment follows at once.
    if (n == 6 || n == 11) dressfunc();
    else ph_->after(10, [this] { startfunc(); });
}

// Makes the full pile draggable: dn becomes 1 and arms dr1, then 2 and arms dr2.
void level6::dressfunc() {
    ++dn;
    auto dress = clip("dress");
    auto pileChild = dress ? dress->child<rt::Clip>(numbered("dr", dn)) : nullptr;
    if (pileChild) pile_.arm(pileChild);
    hint(kHandPileReady.x, kHandPileReady.y);
}

void level6::visibleFalse3() {
    laidOn(pile_, "cup");
    ++fncount;
    // After the first pile the basket is changed in a chain: old items fade out (2 s), pa2 glides
    // in (2 s), new items fade in (2 s), then startfunc runs. As n is already 6, it arms item6.
    if (fncount == 1) {
        fade({"item1", "item2", "item3", "item4", "item5", "pa3", "di1", "pa1"}, 0, [this] {
            for (const char* name : {"item1", "item2", "item3", "item4", "item5", "pa3", "di1", "pa1"})
                if (auto c = clip(name)) c->setVisible(false);
            auto pa2 = clip("pa2");
            if (!pa2) return;
            ph_->tween(pa2, 2, {{"x", kBasket.x}, {"y", kBasket.y}}, [this] {
                fade({"item6", "item7", "item8", "item9", "item10", "pa4", "di2"}, 1, [this] { startfunc(); });
            });
        });
        return;
    }
    fade({"item6", "item7", "item8", "item9", "item10", "pa4", "di2", "pa2"}, 0);
    offerNext([this](const std::shared_ptr<rt::Clip>& next) {
        tween(next, 1, {{"x", kNextAway.x}, {"y", kNextAway.y}});
        // This delay belongs to the scene, not to ph_, and the jump it makes leads to frame3,
        // which stops ph_.
        after(200, [this] {
            if (auto iron = clip("ironbox")) iron->setVisible(false);
            goTo("bg2");
        });
    });
}

void level6::clFunc1() {
    if (leaving_) return;
    auto skip = clip("skip_bt");
    // Skip has two meanings: during the ironing it jumps to the wardrobe and stays connected for
    // use there; in the wardrobe it leaves the scene.
    if (currentLabel() == "bg1") {
        if (auto h = clip("hand_mcc")) h->setVisible(false);
        if (auto iron = clip("ironbox")) iron->setVisible(false);
        if (skip) skip->setVisible(false);
        goTo("bg2");
        return;
    }
    // Set before the delay, so a press on Skip or Next during those 100 ms does nothing.
    leaving_ = true;
    if (skip) {
        skip->setVisible(false);
        setArmed(skip, false);
    }
    skipPress_.disconnect();
    after(100, [this] {
        if (auto bt = helpButton()) bt->setVisible(false);
        finish(7);
    });
}

void level6::endIroningPhase() {
    if (ironingOver_) return;
    // Set before anything is cancelled, which also turns startfunc, ironFun and clothfun into
    // no-ops should one still be called. frame3 and onTakenDown both come here, and the second
    // call returns above.
    ironingOver_ = true;
    // Nothing of the ironing may act in the wardrobe or after the scene has gone: its delays,
    // fades, glides and drags stop, and its copies leave the view.
    ph_->stopOwnedTime();
    garment_.cancel();
    iron_.cancel();
    folded_.cancel();
    pile_.cancel();
    for (auto& c : dragCopies()) {
        c->endDrag();
        c->setVisible(false);
    }
}

// ---- the wardrobe ----

void level6::startfuncbg() {
    // The picture's scale when zoomed in.
    numm = 2.5;
    // The ironing raised pieces to the top; Skip and Next stay above the picture.
    for (const char* name : {"next_bt", "skip_bt"})
        if (auto b = clip(name)) setChildIndex(b.get(), numChildren() - 1);
    auto skip = clip("skip_bt");
    if (skip) {
        skip->setVisible(true);
        // The listener from the ironing usually still holds; a new one is needed only when the
        // wardrobe is reached before startfunc ever ran.
        if (!leaving_ && !skipPress_.connected()) {
            setArmed(skip, true);
            skipPress_ = listen(skip, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { clFunc1(); });
        }
    }
    armItems();
    common::pointHand(inPicture("hand_mcc"), kPictureHand.x, kPictureHand.y);
    if (auto boc = inPicture("boc")) boc->filters = {common::glow};
    auto pic = picture();
    if (pic) {
        // The unzoomed scale has to be read before the first zoomIn, as backfun returns the
        // picture to it.
        sx = pic->scaleX();
        sy = pic->scaleY();
    }
    auto hit = clip("hit1");
    if (hit) hit->setVisible(false);
    // The first zoom comes by itself after a second. hit1 stays hidden until backfun shows it, and
    // from then on a press on it zooms in again.
    after(1000, [this] { zoomIn(); });
    if (auto back = clip("back_btn")) {
        back->setVisible(false);
        setArmed(back, true);
        backPress_ = listen(back, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { backfun(); });
    }
    if (hit) {
        setArmed(hit, true);
        zoomPress_ = listen(hit, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
            if (auto boc = inPicture("boc")) boc->filters.clear();
            zoomIn();
        });
    }
}

// Arms the items still to be placed. A placed item has been hidden, so the visibility test drops
// it from the list.
void level6::armItems() {
    std::vector<std::shared_ptr<rt::Clip>> items;
    for (int k = 11; k <= 16; ++k)
        if (auto it = inPicture(numbered("item", k)); it && it->visible()) items.push_back(it);
    wardrobe_.arm(items);
}

// Works out where img must stand so that point, given in img's own coordinates, lies in the middle
// of the view at the given scale. It moves nothing for good, and a null img gives a default
// target.
level6::ZoomTarget level6::centerOn(const std::shared_ptr<rt::Node>& img, std::optional<rt::Point> point,
                                    double scale, double viewWidth, double viewHeight) {
    ZoomTarget r;
    if (!img) return r;
    const double x = img->x(), y = img->y(), scX = img->scaleX(), scY = img->scaleY(), rot = img->rotation();
    // Position, scale and rotation are neutralised so that width and height are measured without
    // them, and are put back before returning.
    img->setPosition(0, 0);
    img->setScale(1);
    img->setRotation(0);
    if (point) {
        img->setScale(scale);
        // At scale 2.5 in a view 1147 wide, a point at x = 400 gives 573.5 - 1000 = -426.5; the
        // point then shows at -426.5 + 1000 = 573.5, the middle.
        r.x = viewWidth / 2 - point->x * scale;
        r.y = viewHeight / 2 - point->y * scale;
    }
    r.width = img->width();
    r.height = img->height();
    img->setPosition(x, y);
    img->setScaleX(scX);
    img->setScaleY(scY);
    img->setRotation(rot);
    return r;
}

void level6::zoomIn() {
    auto pic = picture();
    auto hit = clip("hit1");
    if (!pic || !hit) return;
    ZoomTarget t = centerOn(pic, rt::Point{hit->x(), hit->y()}, numm, 1147, 659);
    // The scale itself is animated (not the drawn size), so a piece dragged out of the picture
    // during the zoom cannot pull the scale away from its target.
    tween(pic, 1, {{"x", t.x}, {"y", t.y}, {"scaleX", numm}, {"scaleY", numm}});
    // Hidden while zoomed, so a second press cannot start the zoom again. Back appears only when
    // the one-second tween is over, and an older pending timer is dropped first.
    hit->setVisible(false);
    cancel(cto);
    cto = after(1000, [this] {
        cto = 0;
        if (auto back = clip("back_btn")) back->setVisible(true);
    });
}

void level6::backfun() {
    // Without this a zoom timer still pending would show Back again after it is hidden here.
    cancel(cto);
    if (auto back = clip("back_btn")) back->setVisible(false);
    auto pic = picture();
    if (!pic) return;
    tween(pic, 0.5, {{"x", 0}, {"y", 0}, {"scaleX", sx}, {"scaleY", sy}}, [this] {
        if (auto boc = inPicture("boc")) boc->filters = {common::glow};
        if (auto hit = clip("hit1")) hit->setVisible(true);
    });
}

void level6::visibleFalsebg(const std::shared_ptr<rt::Clip>& placed) {
    auto hand = inPicture("hand_mcc");
    if (hand) {
        hand->setVisible(false);
        hand->setPosition(kPictureHand.x, kPictureHand.y);
    }
    // The item is not moved into the wardrobe: the drawing at its place is made opaque and the
    // dragged one is hidden.
    if (auto place = inPicture("boc." + numbered("d", wardrobe_.str))) place->setAlpha(1);
    ++countbg;
    // This must precede armItems, which would otherwise arm the placed item again.
    placed->setVisible(false);
    armItems();
    common::pointHand(hand, kPictureHand.x, kPictureHand.y);
    // Items 11 to 16 make six. This comes last because wardrobeDone hides the hand that pointHand
    // has just placed.
    if (countbg == 6) wardrobeDone();
}

// Ends either phase the same way: help and Skip go, Next glides in, and one press runs onPress.
// After the ironing Next is sent far to the right, and the wardrobe's call brings it back.
void level6::offerNext(std::function<void(const std::shared_ptr<rt::Clip>&)> onPress) {
    if (auto bt = helpButton()) bt->setVisible(false);
    if (auto s = clip("skip_bt")) s->setVisible(false);
    auto next = clip("next_bt");
    if (!next) return;
    next->setVisible(true);
    tween(next, 1, {{"x", kNext.x}, {"y", kNext.y}});
    // The handler is attached to Next, so holding Next strongly in it could keep the clip alive
    // through itself.
    std::weak_ptr<rt::Clip> weakNext = next;
    armOnce(next, [this, weakNext, onPress = std::move(onPress)] {
        auto nx = weakNext.lock();
        if (!nx || leaving_) return;
        setArmed(nx, false);
        onPress(nx);
    });
}

void level6::wardrobeDone() {
    if (auto hand = inPicture("hand_mcc")) hand->setVisible(false);
    if (auto back = clip("back_btn")) back->setVisible(false);
    if (auto bt = helpButton()) bt->setVisible(false);
    // If Skip has already begun to leave, Next is not offered.
    if (leaving_) return;
    offerNext([this](const std::shared_ptr<rt::Clip>& next) {
        leaving_ = true;
        std::weak_ptr<rt::Clip> weakNext = next;
        after(100, [this, weakNext] {
            if (auto nx = weakNext.lock()) nx->setVisible(false);
            finish(8);
        });
    });
}

// Skip ends here with 7 and Next with 8; the first call wins, so the scene is finished once.
void level6::finish(int nextLev) {
    if (finished_) return;
    finished_ = true;
    finishScene(nextLev, 7, common::Transition::removefun);
}

// Covers a scene removed while still ironing; if frame3 has already ended that phase, the first
// call does nothing. The remembered help clips are used directly, because borrowed may refuse them
// by now, and one that was never fetched or is gone is skipped.
void level6::onTakenDown() {
    endIroningPhase();
    // The borrowed help goes back where the shell keeps it, so an open panel does not stay over the
    // level map or the next scene.
    if (auto panel = shellPanel_.lock()) {
        panel->setPosition(kPanelParked.x, kPanelParked.y);
        if (auto ani = panel->child<rt::Clip>("ani")) ani->goTo(1);
    }
    if (auto bt = shellHelp_.lock()) bt->setPosition(kHelpParked.x, kHelpParked.y);
}

}  // namespace levels::level6

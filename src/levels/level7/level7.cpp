#include "levels/level7/level7.h"

#include "runtime/input/Events.h"

namespace levels::level7 {

namespace {

// One rub: where its moves count, how far each counted move steps the mother (and the bar), where
// it ends and what follows.
struct RubRule {
    level7::Rub rub;
    bool overMother;   // moves over the mother; else moves over the tool while it touches `mom.hitt`
    int advanceUpTo;   // counted moves step her while her frame is at most this
    int pairs;         // single steps of the mother per counted move (each after a bar step, with a bar)
    bool bar;          // `loader1` steps with her
    int endsAt;        // the rub ends once her frame is at least this
    int endFrame;      // where she is set then (0: where she is)
    const char* loop;  // the ambience of the rub, or none
};

constexpr RubRule kRules[] = {
    {level7::Rub::cream, true, 105, 2, false, 105, 106, nullptr},
    {level7::Rub::wash, true, 125, 1, false, 125, 125, "wat1"},
    {level7::Rub::wash2, false, 175, 4, true, 172, 175, "wat1"},
    {level7::Rub::scrub, true, 240, 1, false, 240, 240, nullptr},
    {level7::Rub::rinse, false, 290, 2, true, 290, 290, "wat1"},
    {level7::Rub::dry, false, 340, 1, true, 340, 0, "dryy"},
};

const RubRule* ruleOf(level7::Rub rub) {
    for (const auto& r : kRules)
        if (r.rub == rub) return &r;
    return nullptr;
}

void hide(const std::shared_ptr<rt::Node>& n) {
    if (n) n->setVisible(false);
}

void show(const std::shared_ptr<rt::Node>& n) {
    if (n) n->setVisible(true);
}

}  // namespace

level7::level7() : moves_(*this) {
    setName("level7");
    stop();
    for (int n = 1; n <= 5; ++n) setArmed(tool(n), false);
    hide(tool(4));
    if (auto next = clip("next_bt")) {
        next->setVisible(false);
        setArmed(next, false);
    }
    // The bars, the hand and the pot only show; the mother takes the rub moves.
    for (const char* name : {"loader", "loader1", "hand_mc", "cream"}) {
        auto c = clip(name);
        if (!c) continue;
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        if (std::string_view(name).starts_with("loader")) c->setVisible(false);
    }
    hide(clip("hand_mc"));
    after(1000, [this] { tweenfun(); });
}

level7::~level7() = default;

rt::art::Contract<level7> level7::contract() {
    std::vector<std::string> v = {"cream", "cream.target1", "mom", "mom.hitt", "mom.target1", "loader1",
                                  "loader", "hand_mc", "next_bt"};
    for (int n = 1; n <= 5; ++n) v.push_back("item" + std::to_string(n));
    return {.children = v};
}

bool level7::callOperation(const std::string& op) {
    if (op == "handmovefun") {
        handmovefun();
        return true;
    }
    if (op == "autovisiblefun1") {
        autovisiblefun1();
        return true;
    }
    return LevelBase::callOperation(op);
}

bool level7::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "nxtVar") {
        out = rt::Value(static_cast<double>(nxtVar));
        return true;
    }
    if (prop == "str") {
        out = rt::Value(static_cast<double>(str));
        return true;
    }
    if (prop == "mys1") {
        out = rt::Value(mys1);
        return true;
    }
    return LevelBase::getProperty(prop, out);
}

std::shared_ptr<rt::Clip> level7::tool(int n) const { return clip("item" + std::to_string(n)); }

// ---- start and arming ----

void level7::tweenfun() {
    recordScale();
    startFun();
}

void level7::startFun() {
    armTool(tool(nxtVar), [this](const std::shared_ptr<rt::Clip>& item, int n) { itemfun1(item, n); });
}

// ---- carrying and dropping ----

void level7::itemfun1(const std::shared_ptr<rt::Clip>& item, int n) {
    str = n;
    if (dummy_mc) return;
    dummy_mc = item;
    disarmTool(item);
    common::carryOnPointer(item);
    if (n == 1) show(node("cream.target1"));
    if (n == 4 || n == 5) {
        item->goTo(2);
        startRub(n == 4 ? Rub::rinse : Rub::dry, item);
    } else {
        awaitDrop();
    }
    if (n >= 2) show(node("mom.target1"));
}

void level7::awaitDrop() {
    bindStage(rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { itemfuns1(); }, release_);
}

void level7::itemfuns1() {
    auto item = dummy_mc;
    if (!item || !item->visible()) return;
    auto pot = clip("cream");
    auto hitt = node("mom.hitt");
    if (str == 1) {
        if (!pot || pot->currentFrame() != 1 || !item->overlaps(*pot)) return;
        playSound("objup");
        hide(clip("hand_mc"));
        release_.disconnect();
        item->endDrag();
        item->setVisible(false);
        pot->playFrom(2);
        return;
    }
    if (!hitt || !item->overlaps(*hitt)) return;
    if (str == 11 || str == 2) dropOn(item, true);
    else if (str == 3) dropOn(item, false);
}

void level7::dropOn(const std::shared_ptr<rt::Clip>& item, bool rubAfter) {
    hide(clip("hand_mc"));
    release_.disconnect();
    item->endDrag();
    item->setVisible(false);
    auto m = mom();
    if (m) m->playFrom(m->currentFrame() + 1);
    if (!rubAfter) return;  // tool 3: she plays on to frame 193, which hands the rub over
    showPrompt();
    startRub(str == 11 ? Rub::cream : Rub::wash, m);
}

void level7::autovisiblefun1() {
    auto item = dummy_mc ? dummy_mc : tool(1);
    if (!item || rub_ != Rub::none) return;
    str = 11;
    dummy_mc = item;
    item->setVisible(true);
    item->goTo(2);
    common::carryOnPointer(item);
    awaitDrop();
    show(node("mom.target1"));
}

void level7::autohandfun() {
    auto item = tool(2);
    if (!item) return;
    mys1 = true;
    dummy_mc = item;
    item->setVisible(true);
    item->goTo(2);
    common::carryOnPointer(item);
    startRub(Rub::wash2, item);
    show(node("mom.target1"));
}

void level7::handmovefun() {
    if (rub_ != Rub::none) return;
    showPrompt();
    startRub(Rub::scrub, mom());
    show(node("mom.target1"));
}

// ---- rubbing ----

void level7::startRub(Rub rub, const std::shared_ptr<rt::Node>& source) {
    rub_ = rub;
    moves_.over(source, {.onMove = [this](int move) { itemmovefuns(move); },
                         .counts = [this] {
                             const RubRule* r = ruleOf(rub_);
                             if (!r || r->overMother) return true;
                             auto hitt = node("mom.hitt");
                             return dummy_mc && hitt && dummy_mc->overlaps(*hitt);
                         },
                         .onCounted = [this](int) { counted(); }});
}

void level7::itemmovefuns(int move) {
    const RubRule* r = ruleOf(rub_);
    if (!r || move != 1 || !r->loop) return;
    // The rub's first move starts its loop, once: the shell's wtVar says a loop is on.
    auto* h = host();
    if (!h || h->getWtVar()) return;
    h->setWtVar(true);
    h->commonSnd(r->loop);
}

void level7::counted() {
    const RubRule* r = ruleOf(rub_);
    auto m = mom();
    if (!r || !m) return;
    auto bar = clip("loader1");
    if (r->bar && bar) bar->setVisible(true);
    if (m->currentFrame() <= r->advanceUpTo) {
        for (int i = 0; i < r->pairs; ++i) {
            if (r->bar && bar) bar->step();
            m->step();
        }
    }
    if (m->currentFrame() >= r->endsAt) endRub();
}

void level7::endRub() {
    const RubRule* r = ruleOf(rub_);
    const Rub ended = rub_;
    rub_ = Rub::none;
    moves_.stop();
    if (!r) return;
    auto* h = host();
    if (ended == Rub::scrub) mys1 = true;
    if (ended != Rub::cream && h) h->stopCommon();
    if (auto m = mom(); m && r->endFrame) m->goTo(r->endFrame);
    if (dummy_mc) {
        dummy_mc->endDrag();
        if (!r->overMother) dummy_mc->setVisible(false);
    }
    for (const char* name : {"loader1", "loader"}) {
        if (auto bar = clip(name)) {
            bar->setVisible(false);
            bar->goTo(1);
        }
    }
    switch (ended) {
        case Rub::wash: after(1000, [this] { autohandfun(); }); break;
        case Rub::scrub:
        case Rub::dry: after(1000, [this] { visiblefun(); }); break;
        default: visiblefun(); break;
    }
}

// ---- end of a step ----

void level7::visiblefun() {
    settle();
    if (str == 2) show(tool(4));
    comFun();
}

void level7::comFun() {
    dummy_mc.reset();
    ++nxtVar;
    if (nxtVar < 6) startFun();
    else if (nxtVar == 6) bringNext(1, 2, 8, 8, common::Transition::removefun1);
}

}  // namespace levels::level7

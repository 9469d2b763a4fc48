#include "runtime/input/Input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"

namespace rt::input {

namespace {

using WeakChain = std::vector<std::weak_ptr<Node>>;  // target first, stage last

// Per-stage state that the Stage does not keep itself: the chain the pointer rolled over, whether a
// pointer was ever seen, and the chains under the primary pointer at its press and under secondary
// touch points at touchBegin.
struct StageInput {
    std::weak_ptr<const void> life;
    bool pointerKnown = false;
    WeakChain overChain;
    WeakChain downChain;
    std::map<int, WeakChain> touchDown;
};

bool sameToken(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

StageInput& stateOf(Stage& stage) {
    static std::map<const Stage*, StageInput> states;
    for (auto it = states.begin(); it != states.end();) {
        if (it->second.life.expired()) it = states.erase(it);
        else ++it;
    }
    auto token = stage.lifeToken();
    auto& s = states[&stage];
    if (!sameToken(s.life, token)) {  // a new stage at a reused address
        s = StageInput{};
        s.life = token;
    }
    return s;
}

std::shared_ptr<Node> sharedOf(Node& n) {
    auto sp = n.weak_from_this().lock();
    return sp ? std::static_pointer_cast<Node>(sp) : nullptr;
}

// The local point of `n`, or false when its matrix cannot be inverted (zero scale).
bool toLocal(const Node& n, Point stagePt, Point& out) {
    Matrix m = n.concatenatedMatrix();
    if (!m.invertible()) return false;
    out = m.inverted().apply(stagePt);
    return true;
}

bool subtreeContains(const Node& n, Point sp, bool ignoreVisible = false);

bool maskAllows(const Node& n, Point sp) {
    if (!n.mask || n.mask.get() == &n) return true;
    // The mask itself is not drawn, so its own visibility does not matter.
    return subtreeContains(*n.mask, sp, true);
}

// Whether anything drawn in this subtree contains the point (pointer flags not considered).
bool subtreeContains(const Node& n, Point sp, bool ignoreVisible) {
    if (!ignoreVisible && !n.visible()) return false;
    Point local;
    if (!toLocal(n, sp, local)) return false;
    if (!maskAllows(n, sp)) return false;
    auto* c = dynamic_cast<const Container*>(&n);
    if (c && c->hitArea) return c->hitArea->contains(local.x, local.y);
    if (n.ownContentContains(local)) return true;
    if (c)
        for (auto& ch : c->children())
            if (ch && subtreeContains(*ch, sp)) return true;
    return false;
}

// The pointer target inside this subtree, or null when the point passes through it.
std::shared_ptr<Node> findTarget(Node& n, Point sp) {
    if (!n.visible()) return nullptr;
    Point local;
    if (!toLocal(n, sp, local)) return nullptr;
    if (!maskAllows(n, sp)) return nullptr;
    auto* c = dynamic_cast<Container*>(&n);
    if (!c) return n.mouseEnabled() && n.ownContentContains(local) ? sharedOf(n) : nullptr;
    if (c->hitArea && !c->hitArea->contains(local.x, local.y)) return nullptr;
    if (!c->mouseChildren()) {
        if (!n.mouseEnabled()) return nullptr;
        return (c->hitArea || subtreeContains(n, sp)) ? sharedOf(n) : nullptr;
    }
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (*it)
            if (auto t = findTarget(**it, sp)) return t;
    if (!n.mouseEnabled()) return nullptr;
    if (c->hitArea || c->graphics.containsPoint(local.x, local.y)) return sharedOf(n);
    return nullptr;
}

// Target first, the topmost ancestor last.
std::vector<std::shared_ptr<Node>> chainOf(const std::shared_ptr<Node>& t) {
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = t.get(); n; n = n->parent()) {
        auto sp = sharedOf(*n);
        if (sp) chain.push_back(std::move(sp));
    }
    return chain;
}

bool onThisStage(const std::shared_ptr<Node>& n, Stage& stage) { return n && n->stage() == &stage; }

WeakChain weakChainOf(const std::shared_ptr<Node>& t) {
    auto chain = chainOf(t);
    return WeakChain(chain.begin(), chain.end());
}

// Where a press whose target chain was `pressed` and a release on `released` click: the nearest
// object that was in the press chain and is in the release chain and can be a pointer target, so a
// button whose pressed face swaps the shapes under the pointer still clicks. Null when there is no
// such object. The stage joins only a press and a release that both hit the stage itself:
// sliding off one object onto another clicks neither.
std::shared_ptr<Node> clickTarget(const WeakChain& pressed, const std::shared_ptr<Node>& released, Stage& stage) {
    if (pressed.empty() || !released) return nullptr;
    if (released.get() == &stage) return pressed.front().lock() == released ? released : nullptr;
    for (Node* n = released.get(); n && n != &stage; n = n->parent()) {
        if (!n->mouseEnabled()) continue;
        for (auto& w : pressed)
            if (w.lock().get() == n) return sharedOf(*n);
    }
    return nullptr;
}

bool dispatchPointer(const std::shared_ptr<Node>& target, const std::string& type, Point sp, int touchId,
                     bool buttonDown, const std::shared_ptr<Node>& related = nullptr) {
    if (!target) return true;
    PointerEvent e(type, sp, PointerEvent::bubblesByDefault(type));
    e.touchPointID = touchId;
    e.isPrimaryTouchPoint = touchId == 0;
    e.buttonDown = buttonDown;
    e.relatedObject = related;
    return target->dispatchEvent(e);
}

// Moves the dragged container so its origin follows the pointer (before the move's listeners run).
void followDrag(Stage& stage) {
    auto d = stage.drag.target.lock();
    if (!d || d->stage() != &stage) return;
    Point p = stage.pointer;
    if (Container* parent = d->parent()) {
        if (!toLocal(*parent, stage.pointer, p)) return;
    }
    double nx = p.x, ny = p.y;
    if (!stage.drag.lockCenter) {
        nx += stage.drag.offset.x;
        ny += stage.drag.offset.y;
    }
    if (const auto& b = stage.drag.bounds) {
        double l = std::min(b->left(), b->right()), r = std::max(b->left(), b->right());
        double t = std::min(b->top(), b->bottom()), bo = std::max(b->top(), b->bottom());
        nx = std::clamp(nx, l, r);
        ny = std::clamp(ny, t, bo);
    }
    d->setPosition(nx, ny);
}

// Over/out and roll events when the object under the pointer changes.
void updateOver(Stage& stage, StageInput& st, const std::shared_ptr<Node>& now) {
    auto before = stage.overTarget.lock();
    if (before == now) return;
    stage.overTarget = now;
    std::vector<std::shared_ptr<Node>> oldChain;
    for (auto& w : st.overChain)
        if (auto sp = w.lock()) oldChain.push_back(std::move(sp));
    auto newChain = chainOf(now);
    st.overChain.assign(newChain.begin(), newChain.end());

    auto inChain = [](const std::vector<std::shared_ptr<Node>>& c, const std::shared_ptr<Node>& n) {
        return std::find(c.begin(), c.end(), n) != c.end();
    };
    Point sp = stage.pointer;
    bool down = stage.pointerDown;
    if (before && onThisStage(before, stage)) dispatchPointer(before, PointerEvent::MOUSE_OUT, sp, 0, down, now);
    // Objects that left the stage meanwhile hear nothing more from the pointer.
    for (auto& n : oldChain)  // leaving, innermost first
        if (!inChain(newChain, n) && onThisStage(n, stage)) dispatchPointer(n, PointerEvent::ROLL_OUT, sp, 0, down, now);
    if (now) dispatchPointer(now, PointerEvent::MOUSE_OVER, sp, 0, down, before);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)  // entering, outermost first
        if (!inChain(oldChain, *it)) dispatchPointer(*it, PointerEvent::ROLL_OVER, sp, 0, down, before);
}

std::shared_ptr<Node> primaryUpdate(Stage& stage, StageInput& st, Point pt) {
    stage.pointer = pt;
    st.pointerKnown = true;
    followDrag(stage);
    auto target = hitTest(stage, pt);
    updateOver(stage, st, target);
    return target;
}

void secondaryTouch(Stage& stage, StageInput& st, const std::string& type, Point pt, int touchId) {
    if (!stage.touchPointMode) return;
    auto target = hitTest(stage, pt);
    std::shared_ptr<Node> tapOn;
    if (type == PointerEvent::TOUCH_BEGIN) {
        st.touchDown[touchId] = weakChainOf(target);
    } else if (type == PointerEvent::TOUCH_END) {
        auto it = st.touchDown.find(touchId);
        if (it != st.touchDown.end()) {
            tapOn = clickTarget(it->second, target, stage);
            st.touchDown.erase(it);
        }
    }
    dispatchPointer(target, type, pt, touchId, type != PointerEvent::TOUCH_END);
    if (onThisStage(tapOn, stage)) dispatchPointer(tapOn, PointerEvent::TOUCH_TAP, pt, touchId, false);
}

}  // namespace

std::shared_ptr<Node> hitTest(Stage& stage, Point stagePt) {
    auto keep = sharedOf(stage);
    const auto& kids = stage.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (*it)
            if (auto t = findTarget(**it, stagePt)) return t;
    return keep;
}

void pointerDown(Stage& stage, Point pt, int touchId) {
    auto keepStage = sharedOf(stage);
    auto& st = stateOf(stage);
    if (touchId != 0) return secondaryTouch(stage, st, PointerEvent::TOUCH_BEGIN, pt, touchId);
    auto target = primaryUpdate(stage, st, pt);
    stage.pointerDown = true;
    stage.downTarget = target;
    st.downChain = weakChainOf(target);
    dispatchPointer(target, PointerEvent::MOUSE_DOWN, pt, 0, true);
    if (stage.touchPointMode && onThisStage(target, stage))
        dispatchPointer(target, PointerEvent::TOUCH_BEGIN, pt, 0, true);
}

void pointerMove(Stage& stage, Point pt, int touchId) {
    auto keepStage = sharedOf(stage);
    auto& st = stateOf(stage);
    if (touchId != 0) return secondaryTouch(stage, st, PointerEvent::TOUCH_MOVE, pt, touchId);
    auto target = primaryUpdate(stage, st, pt);
    bool down = stage.pointerDown;
    dispatchPointer(target, PointerEvent::MOUSE_MOVE, pt, 0, down);
    // A mouse is a touch point only while its button is down.
    if (stage.touchPointMode && down && onThisStage(target, stage))
        dispatchPointer(target, PointerEvent::TOUCH_MOVE, pt, 0, true);
}

void pointerUp(Stage& stage, Point pt, int touchId) {
    auto keepStage = sharedOf(stage);
    auto& st = stateOf(stage);
    if (touchId != 0) return secondaryTouch(stage, st, PointerEvent::TOUCH_END, pt, touchId);
    auto target = primaryUpdate(stage, st, pt);
    bool wasDown = stage.pointerDown;
    // Joined now: the up event's listeners may change the faces under the pointer again.
    auto clickOn = wasDown ? clickTarget(st.downChain, target, stage) : nullptr;
    stage.pointerDown = false;
    stage.downTarget.reset();
    st.downChain.clear();
    dispatchPointer(target, PointerEvent::MOUSE_UP, pt, 0, false);
    bool touch = stage.touchPointMode && wasDown;
    if (touch && onThisStage(target, stage)) dispatchPointer(target, PointerEvent::TOUCH_END, pt, 0, false);
    if (!onThisStage(clickOn, stage)) return;
    dispatchPointer(clickOn, PointerEvent::CLICK, pt, 0, false);
    if (touch && onThisStage(clickOn, stage)) dispatchPointer(clickOn, PointerEvent::TOUCH_TAP, pt, 0, false);
}

void refresh(Stage& stage) {
    auto keepStage = sharedOf(stage);
    auto& st = stateOf(stage);
    if (!st.pointerKnown) return;
    updateOver(stage, st, hitTest(stage, stage.pointer));
}

bool handCursor(Stage& stage) {
    if (!stateOf(stage).pointerKnown) return false;
    auto t = hitTest(stage, stage.pointer);
    for (Node* n = t.get(); n; n = n->parent())
        if (n->buttonMode() && n->useHandCursor()) return true;
    return false;
}

int charCodeFor(int keyCode) {
    if (keyCode >= Key::A && keyCode <= Key::Z) return keyCode + ('a' - 'A');
    if (keyCode >= Key::NUMBER_0 && keyCode <= Key::NUMBER_0 + 9) return keyCode;
    if (keyCode == Key::SPACE || keyCode == Key::ENTER || keyCode == Key::TAB) return keyCode;
    return 0;
}

bool keyDown(int keyCode, int charCode) {
    KeyEvent e(KeyEvent::KEY_DOWN, keyCode, charCode < 0 ? charCodeFor(keyCode) : charCode);
    auto& app = Application::instance();
    bool go = app.dispatchEvent(e);
    if (keyCode == Key::BACK) {
        if (go) {
            log::rt("input", "back key: leaving the app");
            app.exit();
        } else {
            log::rt("input", "back key: default prevented");
        }
    }
    return go;
}

bool keyUp(int keyCode, int charCode) {
    KeyEvent e(KeyEvent::KEY_UP, keyCode, charCode < 0 ? charCodeFor(keyCode) : charCode);
    return Application::instance().dispatchEvent(e);
}

namespace {
// SDL keycodes of the function keys (scancode | 1 << 30).
constexpr int kSdlF1 = 0x4000003A;
constexpr int kSdlF3 = 0x4000003C;
constexpr int kSdlEscape = 27;
constexpr int kSdlBackspace = 8;
}  // namespace

int mapDesktopKey(int sdlKeycode) {
    switch (sdlKeycode) {
        case kSdlEscape:
        case kSdlBackspace: return Key::BACK;
        case kSdlF1: return Key::MENU;
        case kSdlF3: return Key::SEARCH;
        default: return sdlKeycode;
    }
}

int mapDesktopKey(std::string_view name) {
    std::string n;
    for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (n == "escape" || n == "esc" || n == "backspace" || n == "back") return Key::BACK;
    if (n == "f1" || n == "menu") return Key::MENU;
    if (n == "f3" || n == "search") return Key::SEARCH;
    if (n.size() == 1) {
        unsigned char c = static_cast<unsigned char>(n[0]);
        if (std::isalpha(c)) return std::toupper(c);
        if (c >= 32 && c < 127) return c;
        return 0;
    }
    static const std::map<std::string, int, std::less<>> named = {
        {"enter", Key::ENTER}, {"return", Key::ENTER}, {"space", Key::SPACE}, {"tab", Key::TAB},
        {"left", Key::LEFT},   {"right", Key::RIGHT},  {"up", Key::UP},       {"down", Key::DOWN},
        {"delete", Key::DELETE}, {"shift", Key::SHIFT}, {"control", Key::CONTROL}, {"ctrl", Key::CONTROL},
    };
    if (auto it = named.find(n); it != named.end()) return it->second;
    if (n.size() <= 3 && n[0] == 'f') {
        int k = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return 0;
            k = k * 10 + (n[i] - '0');
        }
        if (k >= 1 && k <= 12) return Key::F1 + k - 1;
    }
    return 0;
}

}  // namespace rt::input

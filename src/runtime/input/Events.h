#pragma once
// Pointer and key events. Pointer events travel through the display tree (capture, target, bubble);
// key events go to the application object.
#include <memory>
#include <string>

#include "runtime/core/Event.h"
#include "runtime/display/Geometry.h"

namespace rt {

class Node;

class PointerEvent : public Event {
public:
    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string MOUSE_OVER = "mouseOver";
    static inline const std::string MOUSE_OUT = "mouseOut";
    static inline const std::string ROLL_OVER = "rollOver";
    static inline const std::string ROLL_OUT = "rollOut";
    static inline const std::string CLICK = "click";
    static inline const std::string TOUCH_BEGIN = "touchBegin";
    static inline const std::string TOUCH_MOVE = "touchMove";
    static inline const std::string TOUCH_END = "touchEnd";
    static inline const std::string TOUCH_TAP = "touchTap";

    // rollOver and rollOut do not bubble; every other pointer event does.
    static bool bubblesByDefault(const std::string& type) { return type != ROLL_OVER && type != ROLL_OUT; }

    explicit PointerEvent(std::string type, Point stagePoint = {}, bool bubbles = true)
        : Event(std::move(type), bubbles, false), stageX(stagePoint.x), stageY(stagePoint.y) {}

    double stageX = 0;
    double stageY = 0;
    int touchPointID = 0;
    bool isPrimaryTouchPoint = true;
    bool buttonDown = false;
    // The object the pointer came from (over events) or went to (out events).
    std::weak_ptr<Node> relatedObject;

    // The pointer in the space of the current target (computed on request), unless set by hand.
    double localX() const;
    double localY() const;
    Point localPoint() const;
    void setLocal(Point p) { local_ = p; localSet_ = true; }
    Point stagePoint() const { return {stageX, stageY}; }

private:
    Point local_;
    bool localSet_ = false;
};

// Key codes: the usual desktop codes plus the device keys.
struct Key {
    static constexpr int BACK = 16777238;
    static constexpr int MENU = 16777234;
    static constexpr int SEARCH = 16777247;

    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int SHIFT = 16;
    static constexpr int CONTROL = 17;
    static constexpr int ESCAPE = 27;
    static constexpr int SPACE = 32;
    static constexpr int LEFT = 37;
    static constexpr int UP = 38;
    static constexpr int RIGHT = 39;
    static constexpr int DOWN = 40;
    static constexpr int DELETE = 46;
    static constexpr int NUMBER_0 = 48;  // ... NUMBER_9 = 57
    static constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74,
                         K = 75, L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84,
                         U = 85, V = 86, W = 87, X = 88, Y = 89, Z = 90;
    static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
                         F9 = 120, F10 = 121, F11 = 122, F12 = 123;
};

class KeyEvent : public Event {
public:
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    // keyDown is cancelable (preventDefault on BACK keeps the app running); keyUp is not.
    KeyEvent(std::string type, int key, int chr = 0)
        : Event(type, false, type == KEY_DOWN), keyCode(key), charCode(chr) {}

    int keyCode = 0;
    int charCode = 0;
};

namespace input {
using rt::Key;
using rt::KeyEvent;
using rt::PointerEvent;
}  // namespace input

}  // namespace rt

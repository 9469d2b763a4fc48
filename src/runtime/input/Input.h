#pragma once
// Pointer input on the stage (hit testing, over/out, click, touch points, dragging) and keys.
// Everything here runs on the loop thread. Points are in stage space; the window front-end maps
// window pixels with Stage::outputToStage first.
#include <memory>
#include <string_view>

#include "runtime/display/Geometry.h"
#include "runtime/input/Events.h"

namespace rt {
class Node;
class Stage;
}  // namespace rt

namespace rt::input {

// The topmost visible object under a stage point whose drawn shape contains it; the stage itself
// when no object is. Alpha 0 still hits. Invisible subtrees, zero-scale objects, objects outside
// their mask and objects with mouseEnabled off are never the answer (the children of a container
// with mouseEnabled off still can be). A container with mouseChildren off answers for its whole
// subtree. A container's hitArea, when set, decides where the container and its subtree are hit.
std::shared_ptr<Node> hitTest(Stage& stage, Point stagePt);

// Pointer input. touchId 0 is the mouse or primary touch point: it drives the mouse events, over/out,
// click and dragging, and in touch-point mode also the touch events (after the matching mouse event).
// Other ids are secondary touch points: in touch-point mode they get touch events only.
void pointerDown(Stage& stage, Point stagePt, int touchId = 0);
void pointerMove(Stage& stage, Point stagePt, int touchId = 0);
void pointerUp(Stage& stage, Point stagePt, int touchId = 0);

// Re-tests the last pointer position so over/out follow tree changes under a still pointer.
// Does nothing before the first pointer event on this stage.
void refresh(Stage& stage);

// True when the object under the pointer, or one of its ancestors, has buttonMode and useHandCursor.
bool handCursor(Stage& stage);

// Application-level keys: a KeyEvent on rt::Application::instance(). For BACK the default action,
// unless prevented by a listener, is Application::exit(). Returns false when the default was prevented.
bool keyDown(int keyCode, int charCode = -1);
bool keyUp(int keyCode, int charCode = -1);

// The character a key gives without modifiers (letters lower case, digits, space, enter); 0 for none.
int charCodeFor(int keyCode);

// Desktop keys to key codes: Escape or Backspace -> BACK, F1 -> MENU, F3 -> SEARCH; any other code
// passes through unchanged.
int mapDesktopKey(int sdlKeycode);
// The same by key name ("Escape", "Backspace", "F1", "F3", also "Back", "Menu", "Search"; any case).
// Other names: a single character gives its upper-case code, known names ("Enter", "Space", "Left",
// "F5"...) their code; an unknown name gives 0.
int mapDesktopKey(std::string_view name);

}  // namespace rt::input

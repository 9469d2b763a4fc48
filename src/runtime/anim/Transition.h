#pragma once
// Show and hide transitions on a display node: iris, wipe and alpha fade.
//
// Masks (for the renderer): iris and wipe set `node->mask` to an rt::Shape that this module redraws
// every frame. That mask Shape is NEVER added to a parent and keeps an identity transform; its
// geometry is expressed in the MASKED NODE'S PARENT SPACE (the space of node->x()/y(), i.e. the node's
// bounds as node->localMatrix().apply(node->contentBounds())). A renderer draws such an unparented
// mask with the stage transform of the masked node's parent (the stage transform of the node times
// the inverse of the node's own local matrix). The mask has the name "transitionMask" and one solid
// filled item: an ellipse (a circle) for iris, a rect for wipe. A zero-size item hides everything.
//
// Iris: a circle centred on the node's bounds; its radius runs between 0 and half the diagonal of
// the bounds (the circle then covers the whole box). In grows, Out shrinks.
// Wipe: a rectangle revealing the node from a start point on a 3x3 grid of its bounds
// (1 2 3 / 4 5 6 / 7 8 9: 1 top-left, 5 centre, 9 bottom-right). From a corner the rectangle grows
// from that corner in both directions; from an edge middle (2, 4, 6, 8) it spans the full edge and
// sweeps across; from the centre (5) it grows outwards both ways. Out runs the same reveal backwards.
// Fade: alpha runs 0 -> 1 (In) or from the current alpha -> 0 (Out).
//
// In makes the node visible when it starts and removes the mask at the end. Out ends with the node
// hidden (visible = false), the mask removed and, for Fade, the alpha set back to its value from
// before the fade, so that showing the node again shows it as it was. onDone runs after that.
// A new transition of the same node replaces the running one (whose onDone never runs); a fade is
// also replaced by a later alpha tween. Killing the returned tween stops the transition where it is.
#include <functional>
#include <memory>

#include "runtime/anim/Tween.h"
#include "runtime/display/Geometry.h"

namespace rt {
class Node;
class Shape;
}

namespace rt::anim {

enum class TransitionType { Iris, Wipe, Fade };
enum class Direction { In, Out };

struct TransitionSettings {
    TransitionType type = TransitionType::Fade;
    Direction direction = Direction::In;
    double duration = 1;  // seconds
    Ease ease = {};       // empty: quadratic ease-out
    int startPoint = 1;   // wipe only: 1..9; a value outside is logged and taken as 1
};

// Starts a transition; returns its tween (never null; inactive for a null node).
TweenPtr transition(const std::shared_ptr<Node>& node, TransitionSettings settings, std::function<void()> onDone = {});

// The geometry a transition's mask has at eased progress `q` (0..1, Out already reversed: q is the
// revealed fraction), in the node's parent space. Exposed for tests and tools.
struct IrisGeometry {
    double cx = 0, cy = 0, radius = 0;
};
IrisGeometry irisGeometry(const Rect& bounds, double q);
Rect wipeGeometry(const Rect& bounds, int startPoint, double q);
// The node's bounds in its parent's space, as the masks use them.
Rect parentSpaceBounds(const Node& node);

}  // namespace rt::anim

/*
 * Converts stage points to the current target's space, so results can change as the event travels.
 */
#include "runtime/input/Events.h"

#include "runtime/display/Node.h"

namespace rt {

Point PointerEvent::localPoint() const {
    if (localSet_) return local_;
    if (auto* n = dynamic_cast<Node*>(currentTarget())) {
        Matrix m = n->concatenatedMatrix();
        // A zero scale has no inverse, so the origin is returned.
        if (!m.invertible()) return {0, 0};
        return m.inverted().apply(stagePoint());
    }
    return stagePoint();
}

double PointerEvent::localX() const { return localPoint().x; }
double PointerEvent::localY() const { return localPoint().y; }

}  // namespace rt

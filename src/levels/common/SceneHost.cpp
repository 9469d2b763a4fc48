/*
 * Looks up a node's host through the runtime's nearest-of-type search.
 */
#include "levels/common/SceneHost.h"

namespace levels {

SceneHost* SceneHost::of(const rt::Node* node) { return rt::nearestOf<SceneHost>(node); }

}  // namespace levels

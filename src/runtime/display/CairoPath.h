#pragma once
// Path commands of the vector content as a cairo path (quadratic segments become cubics).
#include <vector>

#include "runtime/display/Graphics.h"

typedef struct _cairo cairo_t;

namespace rt {

// Appends the commands to the context's current path.
void appendCairoPath(cairo_t* cr, const std::vector<PathCommand>& path);

}  // namespace rt

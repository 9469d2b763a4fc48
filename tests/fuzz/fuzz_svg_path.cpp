// SVG path data as the art files give it in a path shape's "d" field.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/display/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<rt::PathCommand> path;
    std::string error;
    if (rt::parseSvgPath(fuzz::text(data, size), path, &error)) {
        for (auto& c : path)
            FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.x1) && std::isfinite(c.y1) &&
                       std::isfinite(c.x2) && std::isfinite(c.y2));
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}

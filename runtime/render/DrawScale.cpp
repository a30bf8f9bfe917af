#include "runtime/render/DrawScale.h"

#include <algorithm>
#include <cmath>

namespace rt {

int drawDivisor(int width, int height, float pixelsPerPoint, const DrawScale& scale) {
    if (width <= 0 || height <= 0) return 1;
    // A fractional density (a phone at 2.75) draws at its whole part: the page then
    // scales by whole device pixels.
    const int density = std::max(1, static_cast<int>(std::floor(pixelsPerPoint + 1e-3f)));
    const int fewest = scale.maxLines > 0 ? (height + scale.maxLines - 1) / scale.maxLines : 1;
    const int art = scale.artLines > 0 ? std::max(1, height / scale.artLines) : 1;
    return std::clamp(std::max(density, fewest), 1, art);
}

}  // namespace rt

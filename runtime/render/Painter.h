// Screen-space drawing for interface layers: images (nine-sliced when their sidecar has
// a border), filled rectangles and text in the game's pixel font. The window implements
// it on SDL's renderer; tests use a recording one.
//
// Coordinates are pixels with the origin at the top left of the screen and y down.
#pragma once

#include <string_view>

#include "runtime/core/Math.h"
#include "runtime/core/Values.h"

namespace rt {

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const RectF&) const = default;
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // A sprite ("group/name" or "group/name#frame") stretched into dst, tinted.
    virtual void image(std::string_view sprite, RectF dst, Color tint = {}) = 0;
    virtual void fill(RectF dst, Color color) = 0;
    // Text with glyph cells `pixelHeight` pixels high, placed in dst: align 0 left, 0.5
    // centred, 1 right; centred vertically.
    virtual void text(std::string_view text, RectF dst, float pixelHeight, float align, Color color) = 0;
    virtual Vec2 measureText(std::string_view text, float pixelHeight) = 0;
};

}  // namespace rt

// What the game knows about each sprite file without drawing it: the PNG's size (read
// from its header, so visibility works in the headless runner with no video), the
// sidecar's frames, pixels per unit, pivot, playback rate and border, and from these a
// frame's size in pixels and world units (docs/art-conventions.md).
//
// A missing or broken PNG or sidecar is reported once in the world's log, naming the
// file; such a sprite is one world unit square and draws as a checkerboard.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "runtime/core/Math.h"
#include "runtime/core/World.h"

namespace rt {

class SpriteRenderer;

// A rectangle in world units, y up.
struct WorldRect {
    Vec2 min, max;
    bool intersects(const WorldRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    WorldRect united(const WorldRect& o) const {
        return {{lower(min.x, o.min.x), lower(min.y, o.min.y)}, {higher(max.x, o.max.x), higher(max.y, o.max.y)}};
    }
    // Mirrored about the vertical (x) and/or horizontal (y) axis through the origin.
    WorldRect mirrored(bool x, bool y) const;
    // The bounding box of this rectangle mapped by m.
    WorldRect mapped(const Affine2& m) const;
    bool operator==(const WorldRect&) const = default;

private:
    // std::fmin and std::fmax, whose library calls were a visible part of a frame's
    // bounds: ordered values inline, a NaN (which loses to a number) by the library.
    static float lower(float a, float b) { return a < b ? a : b <= a ? b : std::fmin(a, b); }
    static float higher(float a, float b) { return a > b ? a : b >= a ? b : std::fmax(a, b); }
};

// One PNG and its sidecar.
struct SpriteSheet {
    std::string file;  // relative to content/, e.g. "sprites/hero/head.png"
    int width = 0;     // the PNG's pixels (a broken PNG: one unit square)
    int height = 0;
    int frames = 1;
    float pixelsPerUnit = 32;
    Vec2 pivot{0.5f, 0.5f};  // fractions of a frame from its left and bottom edges
    float fps = 12;
    bool hasBorder = false;
    int border[4] = {};  // left, right, top, bottom pixels kept unstretched (nine-slice)
    bool broken = false; // no readable PNG header: drawn as the checkerboard

    int frameWidth() const { return width / frames; }
    int frameHeight() const { return height; }
    Vec2 frameSize() const { return {frameWidth() / pixelsPerUnit, frameHeight() / pixelsPerUnit}; }
};

// A frame of a sheet: "group/name#k" is frame k, "group/name" frame 0.
struct SpriteFrame {
    const SpriteSheet* sheet = nullptr;  // null for an empty sprite name
    int index = 0;
    explicit operator bool() const { return sheet != nullptr; }
    // The frame's left edge in the PNG, pixels.
    int sourceX() const { return index * sheet->frameWidth(); }
};

// It runs in no stage: drawing, visibility and the interface ask it for frames.
class SpriteCatalog : public System {
public:
    explicit SpriteCatalog(World& world);

    // The frame a sprite name stands for; empty for an empty name. Files are read on the
    // first request for their sheet.
    SpriteFrame frame(std::string_view sprite);
    // The frame of a sprite renderer's sprite, as frame(sr.sprite()); looked up again
    // only when the name has changed since the last time this catalog was asked.
    SpriteFrame frameOf(const SpriteRenderer& sr);

    // Where a sprite renderer draws a frame in its object's own frame: the pivot at the
    // origin, flips applied, `size` for tiled drawing.
    static WorldRect localRect(const SpriteRenderer& sr, const SpriteFrame& frame);

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    const SpriteSheet& sheet(std::string_view groupAndName);
    std::unique_ptr<SpriteSheet> load(std::string_view groupAndName);
    void readSidecar(SpriteSheet& s, const std::string& sidecar, Content* content);

    World& world_;
    uint64_t serial_;  // unique to this catalog, so a renderer's remembered frame is its own
    std::unordered_map<std::string, std::unique_ptr<SpriteSheet>, StringHash, std::equal_to<>> sheets_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> badNames_;  // reported once each
};

}  // namespace rt

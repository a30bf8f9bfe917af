// A sprite drawn at its object's place: mirrored by a negative x scale, turned by the
// object's rotation, ordered by sorting layer and then order. Animations change its
// sprite frame and tint; code hides and shows it.
//
// Sprites are named "group/name" for content/sprites/group/name.png, or "group/name#3"
// for frame 3 of a sprite sheet (see docs/art-conventions.md).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"

namespace rt {

struct SpriteSheet;

class SpriteRenderer : public Component {
public:
    static void describe(ClassInfo<SpriteRenderer>& c);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string_view s) { sprite_.assign(s.data(), s.size()); }

    std::string sprite_;
    bool visible_ = true;
    std::string sortingLayer = "Default";
    int order = 0;
    Color color;
    // "simple" draws the sprite once at its own size; "tiled" repeats it to fill `size`
    // (world units), as ground and platforms do.
    std::string drawMode = "simple";
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

private:
    friend class SpriteCatalog;
    // The catalog's last answer for this sprite name: visibility asks every frame, and
    // the name changes only when an animation or code sets it.
    struct Resolved {
        uint64_t catalog = 0;  // the serial of the catalog that answered; 0 for none yet
        std::string name;
        const SpriteSheet* sheet = nullptr;
        int index = 0;
    };
    mutable Resolved resolved_;
};

}  // namespace rt

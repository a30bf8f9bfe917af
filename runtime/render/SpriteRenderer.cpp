/*
 * Binds a sprite component's fields to named settings through member pointers, with hints for some
 * and a closed pair of choices for drawMode, so a field can be renamed here while the setting
 * keeps the name that data uses.
 */
#include "runtime/render/SpriteRenderer.h"

namespace rt {

void SpriteRenderer::describe(ClassInfo<SpriteRenderer>& c) {
    c.setting("sprite", &SpriteRenderer::sprite_).describe("group/name or group/name#frame");
    c.setting("visible", &SpriteRenderer::visible_);
    c.setting("sortingLayer", &SpriteRenderer::sortingLayer).describe("a name from runtime.json sortingLayers");
    c.setting("order", &SpriteRenderer::order).describe("higher draws on top within the layer");
    c.setting("tint", &SpriteRenderer::color).describe("[r, g, b, a], 0 to 1");
    c.setting("drawMode", &SpriteRenderer::drawMode).oneOf({"simple", "tiled"});
    c.setting("size", &SpriteRenderer::size).describe("world units, for tiled drawing");
    c.setting("flipX", &SpriteRenderer::flipX);
    c.setting("flipY", &SpriteRenderer::flipY);
}

}  // namespace rt

// The interface layers' Painter on SDL's renderer, sharing the world renderer's
// textures.
//
// A sprite whose sidecar has a border is nine-sliced: its corners keep their shape and
// the edges and middle stretch. The border is drawn at the size of the world's art
// pixels (ten 32-pixel units fill the screen height), rounded to a whole multiple so it
// stays crisp, and shrunk only where the rectangle is too small for it.
//
// Text uses the bitmap font content/fonts/pixel.png/.json (docs/art-conventions.md),
// scaled to the whole multiple of its cell height nearest the requested height (below
// one cell it is scaled down smoothly); '\n' starts a new line. A missing or broken font
// is reported once and its characters are drawn as boxes.
#pragma once

#include <string>
#include <vector>

#include "runtime/render/Painter.h"

struct SDL_Texture;

namespace rt {

class Renderer;
class World;

// Where the nine slices of an image go: column and row edges in frame pixels (the frame
// starting at frameX) and in screen pixels. The screen edges are whole pixels, so
// neighbouring slices share their edges exactly instead of each being cut to whole
// pixels on its own; the corners are `border` frame pixels times `scale`, shrunk where
// the rectangle is too small for them.
struct SliceGrid {
    int srcX[4], srcY[4];
    float dstX[4], dstY[4];
};
// border: left, right, top, bottom.
SliceGrid sliceGrid(int frameX, int frameWidth, int frameHeight, const int border[4], float scale, RectF dst);

class SdlPainter : public Painter {
public:
    SdlPainter(Renderer& renderer, World& world);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    int width() const override;
    int height() const override;
    void image(std::string_view sprite, RectF dst, Color tint = {}) override;
    void fill(RectF dst, Color color) override;
    void text(std::string_view text, RectF dst, float pixelHeight, float align, Color color) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override;

private:
    struct Font {
        SDL_Texture* texture = nullptr;  // null: draw boxes
        int cellWidth = 6, cellHeight = 10, columns = 16, firstChar = 32, baseline = 8;
        std::vector<int> advances = std::vector<int>(95, 6);
        // The glyph index (into advances and the cell grid) of a character.
        int glyph(unsigned char c) const;
    };

    const Font& font();
    float textScale(float pixelHeight);

    Renderer& renderer_;
    World& world_;
    Font font_;
    bool fontLoaded_ = false;
};

}  // namespace rt

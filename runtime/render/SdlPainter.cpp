/*
 * Draws filled rectangles, sprites and bitmap text in screen pixels by turning each request into
 * fill, copy or outline calls on the renderer. A sprite name goes through the world's
 * SpriteCatalog to a sheet and frame, then to a texture from the renderer, and is copied whole or
 * as nine slices. Measuring and drawing text both go through font(), which loads the font on first
 * use and keeps the outcome, good or bad. The font texture is the one texture destroyed here, so
 * the painter has to go before the SDL renderer that made it.
 */
#include "runtime/render/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"
#include "runtime/content/ContentJson.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteCatalog.h"

namespace rt {

namespace {

constexpr const char* kFontImage = "fonts/pixel.png";
constexpr const char* kFontData = "fonts/pixel.json";
// Has to match the length of Font::advances, because glyph() returns indices up to kGlyphs - 1
// that are used on that vector unchecked.
constexpr int kGlyphs = 95;  // characters 32 to 126

// Clamping first keeps the product within 0 to 255, so the narrowing cannot wrap; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// One axis of a slice grid: the two inner edges `first` and `last` frame pixels in from
// the outer ones, rounded, and kept in order when rounding would cross them.
void sliceEdges(float start, float length, int first, int last, float scale, float out[4]) {
    // Borders of 8 and 8 at scale 3 want 48 pixels; in a length of 40 the scale drops to 40 / 16 =
    // 2.5. Without borders there is nothing to divide by.
    float k = first + last > 0 ? std::min(scale, length / static_cast<float>(first + last)) : scale;
    out[0] = std::round(start);
    out[3] = std::max(out[0], std::round(start + length));
    out[1] = std::min(out[3], std::round(out[0] + static_cast<float>(first) * k));
    // The clamp needs out[1] <= out[3], which the line before ensures. Start 10, length 100,
    // borders 8 and 8 at scale 3 give 10, 34, 86, 110.
    out[2] = std::clamp(std::round(out[3] - static_cast<float>(last) * k), out[1], out[3]);
}

}  // namespace

SliceGrid sliceGrid(int frameX, int frameWidth, int frameHeight, const int border[4], float scale, RectF dst) {
    // Borders wider than the frame are trimmed, left and top served first: 10 and 10 on a 16 pixel
    // frame become 10 and 6, leaving an empty middle.
    int left = std::min(border[0], frameWidth), right = std::min(border[1], frameWidth - left);
    int top = std::min(border[2], frameHeight), bottom = std::min(border[3], frameHeight - top);
    SliceGrid g{{frameX, frameX + left, frameX + frameWidth - right, frameX + frameWidth},
                {0, top, frameHeight - bottom, frameHeight},
                {},
                {}};
    // Each axis finds its own shrink factor, so a wide, low rectangle shrinks only its top and
    // bottom borders.
    sliceEdges(dst.x, dst.w, left, right, scale, g.dstX);
    sliceEdges(dst.y, dst.h, top, bottom, scale, g.dstY);
    return g;
}

SdlPainter::SdlPainter(Renderer& renderer, World& world) : renderer_(renderer), world_(world) {}

SdlPainter::~SdlPainter() {
    if (font_.texture) SDL_DestroyTexture(font_.texture);
}

// The screen's pixels, whatever the picture is drawn in (Renderer::setDivisor).
int SdlPainter::width() const { return renderer_.screenWidth(); }

int SdlPainter::height() const { return renderer_.screenHeight(); }

void SdlPainter::fill(RectF dst, Color color) {
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    renderer_.fill(&r, sdlColor(color));
}

void SdlPainter::image(std::string_view sprite, RectF dst, Color tint) {
    SpriteFrame frame = world_.system<SpriteCatalog>().frame(sprite);
    if (!frame) return;
    const SpriteSheet& sheet = *frame.sheet;
    SDL_Texture* tex = renderer_.interfaceTexture(world_, sheet);
    if (!tex) return;
    SDL_Color tinted = sdlColor(tint);
    int fw = sheet.frameWidth(), fh = sheet.frameHeight(), fx = frame.sourceX();
    if (!sheet.hasBorder) {
        SDL_Rect src{fx, 0, fw, fh};
        SDL_FRect to{dst.x, dst.y, dst.w, dst.h};
        renderer_.copy(tex, src, to, tinted);
        return;
    }
    // Screen pixels per art pixel, at least 1: a height of 1080 at 32 pixels per unit gives 3.375,
    // so 3.
    float k = std::max(1.0f, std::round(static_cast<float>(height()) / (10.0f * sheet.pixelsPerUnit)));
    SliceGrid g = sliceGrid(fx, fw, fh, sheet.border, k, dst);
    const int *sx = g.srcX, *sy = g.srcY;
    const float *dx = g.dstX, *dy = g.dstY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Slices are empty where a border is 0, where the borders use up the frame, or where
            // dst has no room for a middle.
            if (sx[c + 1] <= sx[c] || sy[r + 1] <= sy[r] || dx[c + 1] <= dx[c] || dy[r + 1] <= dy[r]) continue;
            SDL_Rect src{sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]};
            SDL_FRect to{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
            renderer_.copy(tex, src, to, tinted);
        }
}

int SdlPainter::Font::glyph(unsigned char c) const {
    // Characters the font lacks show as its question mark.
    for (int ch : {static_cast<int>(c), static_cast<int>('?')})
        if (ch >= firstChar && ch < firstChar + kGlyphs) return ch - firstChar;
    // Reached only when firstChar is above 63, the code of '?', so that the fallback is missing
    // too; index 0 always has an advance.
    return 0;
}

const SdlPainter::Font& SdlPainter::font() {
    if (fontLoaded_) return font_;
    // Set before the first attempt, so a failed load is neither retried nor logged again at each
    // text call.
    fontLoaded_ = true;
    // On failure font_ still has its defaults: no texture, 6 by 10 cells and advances of 6.
    // Measuring therefore keeps working and text() draws boxes.
    auto fail = [&](const std::string& why) -> const Font& {
        world_.log().warn(why + "; text is drawn as boxes");
        return font_;
    };
    Content* content = nullptr;
    try {
        content = &world_.content();
    } catch (const MissingReference&) {
        return fail(std::string("no content folder for the font ") + kFontImage);
    }
    std::string text, error;
    if (!content->readText(kFontData, text, error)) return fail(std::string(kFontData) + ": " + error);
    nlohmann::json j;
    Problems problems;
    if (!parseContentJson(text, kFontData, j, problems)) return fail(problems.list()[0].text());
    // Filled apart from font_, so data that turns out bad halfway leaves the defaults whole.
    Font f;
    // An absent key keeps its default and passes; a present one of the wrong type or below
    // `lowest` fails the font. The minimum of 1 keeps zero out of the divisions by cellHeight and
    // columns.
    auto whole = [&](const char* key, int& dst, int lowest) {
        auto v = j.find(key);
        if (v == j.end()) return true;
        if (!v->is_number_integer() || v->get<int>() < lowest) return false;
        dst = v->get<int>();
        return true;
    };
    bool ok = j.is_object() && whole("cellWidth", f.cellWidth, 1) && whole("cellHeight", f.cellHeight, 1) &&
              whole("columns", f.columns, 1) && whole("firstChar", f.firstChar, 0) && whole("baseline", f.baseline, 0);
    auto adv = ok ? j.find("advances") : j.end();
    ok = ok && adv != j.end() && adv->is_array() && adv->size() == kGlyphs;
    for (size_t i = 0; ok && i < kGlyphs; ++i) {
        ok = (*adv)[i].is_number_integer() && (*adv)[i].get<int>() >= 0;
        if (ok) f.advances[i] = (*adv)[i].get<int>();
    }
    if (!ok)
        return fail(std::string(kFontData) +
                    ": broken font data (cellWidth, cellHeight, columns, baseline and 95 advances are needed)");
    std::string why;
    // Decoded last, so none of the failures above has a texture to free.
    f.texture = renderer_.decode(content->resolve(kFontImage), why);
    if (!f.texture) return fail(std::string(kFontImage) + ": cannot be loaded (" + why + ")");
    // Font has no destructor, so the local copy going away leaves the texture alone; from here the
    // painter's destructor frees it.
    font_ = std::move(f);
    return font_;
}

float SdlPainter::textScale(float pixelHeight) {
    float s = pixelHeight / static_cast<float>(font().cellHeight);
    // With a 10 pixel cell, 24 gives 2.4 and so 2, 25 gives 3, and 7 stays at 0.7.
    return s >= 1 ? std::round(s) : s;
}

// Sums advances in font pixels and scales once at the end. With the default font at height 20,
// "AB\nC" is 12 by 20 font pixels, so 24 by 40. Empty text is still one line high.
Vec2 SdlPainter::measureText(std::string_view text, float pixelHeight) {
    const Font& f = font();
    float s = textScale(pixelHeight);
    int lines = 1, line = 0, widest = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            line = 0;
            continue;
        }
        line += f.advances[static_cast<size_t>(f.glyph(static_cast<unsigned char>(ch)))];
        widest = std::max(widest, line);
    }
    return {static_cast<float>(widest) * s, static_cast<float>(lines * f.cellHeight) * s};
}

void SdlPainter::text(std::string_view text, RectF dst, float pixelHeight, float align, Color color) {
    const Font& f = font();
    float s = textScale(pixelHeight);
    Vec2 size = measureText(text, pixelHeight);
    float lineHeight = static_cast<float>(f.cellHeight) * s;
    // Whole-pixel positions keep scaled glyphs crisp.
    float y = std::round(dst.y + (dst.h - size.y) / 2);
    SDL_Color c = sdlColor(color);
    size_t start = 0;
    // The <= gives empty text and a trailing '\n' their last, empty line, as measureText counts
    // them; after the final line start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        float x = std::round(dst.x + (dst.w - measureText(line, pixelHeight).x) * align);
        for (char ch : line) {
            int i = f.glyph(static_cast<unsigned char>(ch));
            float advance = static_cast<float>(f.advances[static_cast<size_t>(i)]) * s;
            // A space draws nothing, not even a box, but still moves x on.
            if (ch != ' ') {
                if (f.texture) {
                    // Glyphs fill the grid row by row: with 16 columns of 6 by 10 cells 'A' is
                    // glyph 33, column 1 of row 2, at (6, 20).
                    SDL_Rect src{i % f.columns * f.cellWidth, i / f.columns * f.cellHeight, f.cellWidth, f.cellHeight};
                    SDL_FRect to{x, y, static_cast<float>(f.cellWidth) * s, lineHeight};
                    renderer_.copy(f.texture, src, to, c);
                } else {
                    // An outline from the cell top to the baseline, one font pixel in from the sides.
                    SDL_FRect box{x + s / 2, y + s, advance - s, static_cast<float>(f.baseline - 1) * s};
                    renderer_.outline(box, c);
                }
            }
            x += advance;
        }
        start = end + 1;
        y += lineHeight;
    }
}

}  // namespace rt

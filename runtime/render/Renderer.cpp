#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "runtime/content/Content.h"
#include "runtime/physics/Body.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawScale.h"
#include "runtime/render/SpriteRenderer.h"

namespace rt {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Affine2 drawnMatrix(const GameObject& object, float stepFraction) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Ref<RigidBody> body = o->getComponent<RigidBody>()) return body->drawOffset(stepFraction) * object.worldMatrix();
    return object.worldMatrix();
}

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) {
        software_ = info.name && std::string_view(info.name) == "software";
        limits_ = {info.max_texture_width, info.max_texture_height};
    }
    batching_ = !software_;
    SDL_GetRendererOutputSize(sdl_, &screenW_, &screenH_);
    drawnW_ = screenW_;
    drawnH_ = screenH_;
}

void Renderer::setBatching(bool on) {
    if (!on) flushBatch();
    batching_ = on;
}

bool operator==(const DrawOp& a, const DrawOp& b) {
    auto sameColor = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    return a.kind == b.kind && sameColor(a.color, b.color) && a.texture == b.texture && a.src.x == b.src.x &&
           a.src.y == b.src.y && a.src.w == b.src.w && a.src.h == b.src.h && a.dst.x == b.dst.x &&
           a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.angle == b.angle &&
           a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.flip == b.flip;
}

void Renderer::add(const DrawOp& given) {
    DrawOp op = given;
    if (scaleX_ != 1 || scaleY_ != 1) {
        op.dst = {op.dst.x * scaleX_, op.dst.y * scaleY_, op.dst.w * scaleX_, op.dst.h * scaleY_};
        op.centre = {op.centre.x * scaleX_, op.centre.y * scaleY_};
    }
    if (heldBack_) ops_.push_back(op);
    else run(op);
}

void Renderer::placeDrawing() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    int w = outW, h = outH;
    // An output smaller than the screen is already the drawn picture, scaled up by the
    // platform; otherwise a divisor asks for a buffer.
    const bool outputIsDrawing = outW < screenW_ || outH < screenH_;
    if (!outputIsDrawing && divisor_ > 1) {
        w = drawnPixels(screenW_, divisor_);
        h = drawnPixels(screenH_, divisor_);
    }
    const bool wantBuffer = !outputIsDrawing && divisor_ > 1 && w > 0 && h > 0;
    int bufferW = 0, bufferH = 0;
    if (buffer_) SDL_QueryTexture(buffer_, nullptr, nullptr, &bufferW, &bufferH);
    if (buffer_ && (!wantBuffer || bufferW != w || bufferH != h)) {
        flushBatch();
        SDL_DestroyTexture(buffer_);
        buffer_ = nullptr;
    }
    if (wantBuffer && !buffer_) {
        buffer_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (buffer_) {
            SDL_SetTextureScaleMode(buffer_, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(buffer_, SDL_BLENDMODE_NONE);
        } else {
            w = outW, h = outH;  // no targets here: every pixel drawn
        }
    }
    if (w != drawnW_ || h != drawnH_) {
        // Calls of another scale never repeat the last frame's.
        shown_.clear();
        anyShown_ = false;
    }
    drawnW_ = w;
    drawnH_ = h;
    scaleX_ = screenW_ > 0 ? static_cast<float>(w) / static_cast<float>(screenW_) : 1;
    scaleY_ = screenH_ > 0 ? static_cast<float>(h) / static_cast<float>(screenH_) : 1;
    if (w == screenW_ && h == screenH_) scaleX_ = scaleY_ = 1;
}

void Renderer::bindBuffer() {
    if (buffer_) SDL_SetRenderTarget(sdl_, buffer_);
}

void Renderer::showBuffer() {
    if (!buffer_) return;
    flushBatch();
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderCopy(sdl_, buffer_, nullptr, nullptr);
}

void Renderer::run(const DrawOp& op) {
    const bool isCopy = op.kind == DrawOp::Kind::Copy || op.kind == DrawOp::Kind::CopyEx;
    if (batching_ && isCopy && op.texture) return gather(op);
    flushBatch();
    // Counted here, where it reaches SDL: a held-back frame's calls count when show()
    // draws them, and a frame not drawn counts none.
    ++drawCalls_;
    const SDL_Color& c = op.color;
    switch (op.kind) {
        case DrawOp::Kind::Clear:
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(sdl_);
            break;
        case DrawOp::Kind::Fill:
        case DrawOp::Kind::FillAll:
        case DrawOp::Kind::Outline:
            // An opaque colour blended over anything is itself: copying it costs a fraction.
            SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 && op.kind != DrawOp::Kind::Outline ? SDL_BLENDMODE_NONE
                                                                                           : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            if (op.kind == DrawOp::Kind::FillAll) SDL_RenderFillRect(sdl_, nullptr);
            else if (op.kind == DrawOp::Kind::Fill) SDL_RenderFillRectF(sdl_, &op.dst);
            else SDL_RenderDrawRectF(sdl_, &op.dst);
            break;
        case DrawOp::Kind::Copy:
        case DrawOp::Kind::CopyEx:
            if (software_ && copyStretched(op)) break;
            SDL_SetTextureColorMod(op.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(op.texture, c.a);
            if (op.kind == DrawOp::Kind::Copy) SDL_RenderCopyF(sdl_, op.texture, &op.src, &op.dst);
            else SDL_RenderCopyExF(sdl_, op.texture, &op.src, &op.dst, op.angle, &op.centre, op.flip);
            break;
    }
}

size_t Renderer::StretchKeyHash::operator()(const StretchKey& k) const {
    size_t h = std::hash<const void*>()(k.from);
    for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

bool Renderer::stretchKey(const DrawOp& op, StretchKey& key) {
    if (op.kind != DrawOp::Kind::Copy && op.kind != DrawOp::Kind::CopyEx) return false;
    if (op.kind == DrawOp::Kind::CopyEx && (op.angle != 0 || op.flip != SDL_FLIP_NONE)) return false;
    // The software renderer draws whole pixels: this is the size it would stretch to.
    const int w = static_cast<int>(op.dst.w), h = static_cast<int>(op.dst.h);
    if (w <= 0 || h <= 0 || (w == op.src.w && h == op.src.h)) return false;
    key = {op.texture, op.src, w, h};
    return true;
}

namespace {

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

Uint32 Renderer::stretchFormat(Uint32 source) const {
    // The window's own layout of red, green and blue, with alpha: SDL then blends a copy
    // with its same-layout blitter instead of swapping channels pixel by pixel.
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    const Uint32 shown = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (shown == SDL_PIXELFORMAT_UNKNOWN || !SDL_PixelFormatEnumToMasks(shown, &bpp, &r, &g, &b, &a) || bpp < 24)
        return source;
    const Uint32 withAlpha = SDL_MasksToPixelFormatEnum(32, r, g, b, ~(r | g | b));
    return withAlpha != SDL_PIXELFORMAT_UNKNOWN ? withAlpha : source;
}

bool Renderer::stretch(SDL_Texture* texture, const SDL_Rect& src, int w, int h, Stretched& into) {
    Uint32 source = 0;
    if (SDL_QueryTexture(texture, &source, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(source) != 4)
        return false;
    const Uint32 format = stretchFormat(source);
    // The source's pixels, read back through a target the size of the source rectangle.
    std::vector<Uint32> from(static_cast<size_t>(src.w) * src.h);
    SDL_Texture* target = SDL_CreateTexture(sdl_, source, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!target) return false;
    SDL_Texture* drawingInto = SDL_GetRenderTarget(sdl_);  // the smaller picture's buffer, if any
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const bool read = SDL_SetRenderTarget(sdl_, target) == 0 && SDL_RenderCopy(sdl_, texture, &src, nullptr) == 0 &&
                      SDL_RenderReadPixels(sdl_, nullptr, format, from.data(), src.w * 4) == 0;
    SDL_SetRenderTarget(sdl_, drawingInto);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_DestroyTexture(target);
    if (!read) return false;
    // The nearest-pixel stretch SDL's software renderer makes, in its 16.16 fixed point,
    // for the rows and columns of the part kept only.
    const SDL_Rect& part = into.part;
    const Uint32 stepX = (static_cast<Uint32>(src.w) << 16) / static_cast<Uint32>(w);
    const Uint32 stepY = (static_cast<Uint32>(src.h) << 16) / static_cast<Uint32>(h);
    std::vector<Uint32> pixels(static_cast<size_t>(part.w) * part.h);
    for (int j = 0; j < part.h; ++j) {
        const Uint32* row = from.data() + static_cast<size_t>((stepY / 2 + stepY * static_cast<Uint32>(part.y + j)) >> 16) * src.w;
        Uint32 x = stepX / 2 + stepX * static_cast<Uint32>(part.x);
        for (int i = 0; i < part.w; ++i, x += stepX) pixels[static_cast<size_t>(j) * part.w + i] = row[x >> 16];
    }
    SDL_Texture* made = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
    if (!made) return false;
    if (SDL_UpdateTexture(made, nullptr, pixels.data(), part.w * 4) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    // Blending a pixel of full alpha gives the pixel itself: a picture with no other
    // (a sky) is then copied, as long as it is not drawn see-through.
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a);
    into.made = made;
    into.mode = mode;
    into.opaque = a != 0 && std::all_of(pixels.begin(), pixels.end(), [a](Uint32 p) { return (p & a) == a; });
    return true;
}

bool Renderer::copyStretched(const DrawOp& op) {
    StretchKey key;
    if (!stretchKey(op, key)) return false;
    // Whole pixels, as the software renderer places a copy.
    const int x = static_cast<int>(op.dst.x), y = static_cast<int>(op.dst.y), w = key.w, h = key.h;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    // What the output shows of the stretched picture, in its own pixels.
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(w, outW - x), y1 = std::min(h, outH - y);
    if (x1 <= x0 || y1 <= y0) return true;  // off the output: SDL draws nothing either
    const SDL_Rect seen{x0, y0, x1 - x0, y1 - y0};
    // A picture that fits on the output is kept whole, wherever it moves; a larger one
    // (a backdrop taller or wider than the screen) only as far as the output shows it.
    const SDL_Rect part = w <= outW && h <= outH ? SDL_Rect{0, 0, w, h} : seen;
    auto [it, first] = stretched_.try_emplace(key, Stretched{nullptr, part});
    Stretched& kept = it->second;
    kept.used = true;
    // One that fits on the output is made from the second frame that draws it on, so a
    // frame that first shows a scene costs no more than it did; a larger one at once, as
    // SDL would stretch all of it into a scratch surface where this stretches what shows.
    const bool fits = part.w == w && part.h == h;
    if (first && fits) return false;
    if (kept.made && !holds(kept.part, seen)) {
        SDL_DestroyTexture(kept.made);
        kept.made = nullptr;
    }
    if (!kept.made) {
        // Stretched once: drawing it is then a plain blend. SDL would otherwise blend and
        // stretch pixel by pixel, or, for a copy past the output's edge, stretch the whole
        // of it into a scratch surface first: several screens of pixels a frame for a
        // backdrop.
        kept.part = part;
        if (!stretch(op.texture, op.src, w, h, kept)) return false;
    }
    const SDL_Color& c = op.color;
    SDL_SetTextureColorMod(kept.made, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(kept.made, c.a);
    SDL_SetTextureBlendMode(kept.made,
                            kept.opaque && c.a == 255 && kept.mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : kept.mode);
    const SDL_Rect from{seen.x - kept.part.x, seen.y - kept.part.y, seen.w, seen.h};
    const SDL_Rect to{x + seen.x, y + seen.y, seen.w, seen.h};
    SDL_RenderCopy(sdl_, kept.made, &from, &to);
    return true;
}

void Renderer::keepStretchesFor(const std::vector<DrawOp>& ops) {
    StretchKey key;
    for (auto& entry : stretched_) entry.second.used = false;
    for (const DrawOp& op : ops)
        if (stretchKey(op, key))
            if (auto it = stretched_.find(key); it != stretched_.end()) it->second.used = true;
    dropUnusedStretches();
}

void Renderer::dropUnusedStretches() {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (std::exchange(it->second.used, false)) {
            ++it;
            continue;
        }
        if (it->second.made) SDL_DestroyTexture(it->second.made);
        it = stretched_.erase(it);
    }
}

void Renderer::gather(const DrawOp& op) {
    if (op.texture != batchTexture_) {
        flushBatch();
        int w = 0, h = 0;
        if (SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
        batchTexture_ = op.texture;
        batchWidth_ = static_cast<float>(w);
        batchHeight_ = static_cast<float>(h);
    }
    // The quad SDL_RenderCopyExF would draw: the rectangle turned clockwise (y down)
    // about its centre, with the texture flipped by swapping its coordinates.
    float u0 = static_cast<float>(op.src.x) / batchWidth_, u1 = static_cast<float>(op.src.x + op.src.w) / batchWidth_;
    float v0 = static_cast<float>(op.src.y) / batchHeight_, v1 = static_cast<float>(op.src.y + op.src.h) / batchHeight_;
    if (op.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (op.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    const float x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
    const int first = static_cast<int>(batchVertices_.size());
    auto corner = [&](float x, float y, float u, float v) {
        batchVertices_.push_back({{x, y}, op.color, {u, v}});
    };
    if (op.kind == DrawOp::Kind::CopyEx && op.angle != 0) {
        const double radians = op.angle * kDegToRad;
        const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
        const float cx = op.dst.x + op.centre.x, cy = op.dst.y + op.centre.y;
        auto turned = [&](float x, float y, float u, float v) {
            const float dx = x - cx, dy = y - cy;
            corner(cx + dx * c - dy * s, cy + dx * s + dy * c, u, v);
        };
        turned(x0, y0, u0, v0), turned(x1, y0, u1, v0), turned(x1, y1, u1, v1), turned(x0, y1, u0, v1);
    } else {
        corner(x0, y0, u0, v0), corner(x1, y0, u1, v0), corner(x1, y1, u1, v1), corner(x0, y1, u0, v1);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(first + i);
}

void Renderer::flushBatch() {
    if (!batchTexture_) return;
    ++drawCalls_;
    SDL_RenderGeometry(sdl_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    batchTexture_ = nullptr;
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::clear() { add({}); }

void Renderer::fill(const SDL_FRect* rect, SDL_Color color) {
    DrawOp op;
    op.kind = rect ? DrawOp::Kind::Fill : DrawOp::Kind::FillAll;
    op.color = color;
    if (rect) op.dst = *rect;
    add(op);
}

void Renderer::outline(const SDL_FRect& rect, SDL_Color color) {
    add({.kind = DrawOp::Kind::Outline, .color = color, .dst = rect});
}

void Renderer::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
    add({.kind = DrawOp::Kind::Copy, .color = tint, .texture = texture, .src = src, .dst = dst});
}

void Renderer::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, double angle,
                    SDL_FPoint centre, SDL_RendererFlip flip) {
    add({.kind = DrawOp::Kind::CopyEx,
         .color = tint,
         .texture = texture,
         .src = src,
         .dst = dst,
         .angle = angle,
         .centre = centre,
         .flip = flip});
}

bool Renderer::show(bool force) {
    if (!heldBack_) {
        flushBatch();
        dropUnusedStretches();
        showBuffer();
        return true;
    }
    if (!force && anyShown_ && ops_ == shown_) return false;
    // The frame is known whole: what it will not draw goes before what it will is made,
    // so a change of scene never holds the stretched copies of both.
    if (software_) keepStretchesFor(ops_);
    bindBuffer();
    for (const DrawOp& op : ops_) run(op);
    flushBatch();
    showBuffer();
    shown_.assign(ops_.begin(), ops_.end());
    anyShown_ = true;
    return true;
}

Renderer::~Renderer() {
    if (buffer_) SDL_DestroyTexture(buffer_);
    for (auto& [key, s] : stretched_)
        if (s.made) SDL_DestroyTexture(s.made);
    for (auto& [file, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [file, texture] : loadedAhead_) SDL_DestroyTexture(texture);
}

namespace {

// Pixel art: whole pixels, never blurred, with its transparency.
void setUpTexture(SDL_Texture* t) {
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

}  // namespace

bool Renderer::loadAhead(World& world) {
    if (!aheadListed_ || relist_) {
        aheadListed_ = true;
        relist_ = false;
        // What cannot be listed is left to the first drawing of that picture, which reports it.
        Problems unlisted;
        aheadQueue_ = world.content().listFiles("sprites", ".png", true, unlisted);
        std::reverse(aheadQueue_.begin(), aheadQueue_.end());
    }
    while (!aheadQueue_.empty()) {
        const std::string file = std::move(aheadQueue_.back());
        aheadQueue_.pop_back();
        if (textures_.count(file) || loadedAhead_.count(file)) continue;
        std::string why;
        if (SDL_Texture* t = decode(world.content().resolve(file), why)) loadedAhead_.emplace(file, t);
        return true;
    }
    return false;
}

void Renderer::releaseUnused(World& world) {
    releasePending_ = false;
    if (aheadListed_) return;
    std::unordered_set<std::string> shown;
    SpriteCatalog& catalog = world.system<SpriteCatalog>();
    for (GameObject* o : world.objects()) {
        if (o->destroyed()) continue;
        for (Component* c : o->components())
            if (auto* sr = componentCast<SpriteRenderer>(c); sr && sr->alive())
                if (SpriteFrame frame = catalog.frameOf(*sr)) shown.insert(frame.sheet->file);
    }
    std::unordered_set<SDL_Texture*> released;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A file that failed stays noted, so that it is reported once.
        if (!it->second || shown.count(it->first) || interfaceFiles_.count(it->first)) {
            ++it;
            continue;
        }
        released.insert(it->second);
        it = textures_.erase(it);
    }
    if (released.empty()) return;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (!released.count(it->first.from)) {
            ++it;
            continue;
        }
        if (it->second.made) SDL_DestroyTexture(it->second.made);
        it = stretched_.erase(it);
    }
    flushBatch();
    for (SDL_Texture* t : released) SDL_DestroyTexture(t);
    // A texture made later may get a released one's address: the last frame drawn can no
    // longer be told from the next by its calls.
    shown_.clear();
    anyShown_ = false;
}

SDL_Texture* Renderer::decode(const std::string& path, std::string& why) {
    PictureHeader header;
    if (!readPictureFile(path, limits_, header, why)) return nullptr;
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        t = SDL_CreateTextureFromSurface(sdl_, s);
        SDL_FreeSurface(s);
    }
    if (!t) {
        why = SDL_GetError();
        return nullptr;
    }
    setUpTexture(t);
    return t;
}

SDL_Texture* Renderer::interfaceTexture(World& world, const SpriteSheet& sheet) {
    interfaceFiles_.insert(sheet.file);
    return texture(world, sheet);
}

SDL_Texture* Renderer::texture(World& world, const SpriteSheet& sheet) {
    if (auto it = textures_.find(sheet.file); it != textures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    // Decoded ahead: taken unless the catalog could not read the sheet (a checkerboard).
    if (auto it = loadedAhead_.find(sheet.file); it != loadedAhead_.end()) {
        if (!sheet.broken) t = it->second;
        else SDL_DestroyTexture(it->second);
        loadedAhead_.erase(it);
        if (t) return textures_.emplace(sheet.file, t).first->second;
    }
    // A checkerboard as large as the picture, unless that is too large itself.
    std::string tooLarge;
    const bool board = checkPictureSize(sheet.width, sheet.height, limits_, tooLarge);
    // A sheet the catalog could not read was reported there already.
    if (!sheet.broken) {
        std::string why;
        t = decode(world.content().resolve(sheet.file), why);
        if (!t)
            world.log().warn(sheet.file + ": cannot be loaded (" + why + "); " +
                             (board ? "drawing a checkerboard" : "not drawn"));
    }
    if (!t && board) {
        // Magenta and black, four checks to a world unit, over the whole expected size.
        int cell = std::max(1, static_cast<int>(sheet.pixelsPerUnit / 4));
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sheet.width, sheet.height, 32, SDL_PIXELFORMAT_RGBA32)) {
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x)
                    row[x] = (x / cell + y / cell) % 2 ? SDL_MapRGBA(s->format, 0, 0, 0, 255)
                                                       : SDL_MapRGBA(s->format, 255, 0, 255, 255);
            }
            t = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
        }
    }
    if (t) setUpTexture(t);
    textures_.emplace(sheet.file, t);  // a failure too, so it is tried and reported once
    return t;
}

int Renderer::layerOf(World& world, const std::string& name) {
    const auto& layers = world.settings().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    if (unknownLayers_.insert(name).second)
        world.log().warn("sorting layer '" + name + "' is not in runtime.json sortingLayers; drawing it in Default");
    it = std::find(layers.begin(), layers.end(), "Default");
    return it != layers.end() ? static_cast<int>(it - layers.begin()) : 0;
}

void Renderer::collect(World& world) {
    items_.clear();
    SpriteCatalog& catalog = world.system<SpriteCatalog>();
    float fraction = world.stepFraction();
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (Component* c : o->components()) {
            auto* sr = componentCast<SpriteRenderer>(c);
            if (!sr || !sr->alive() || !sr->visible()) continue;
            SpriteFrame frame = catalog.frameOf(*sr);
            if (!frame) continue;
            items_.push_back({sr, frame, drawnMatrix(*o, fraction), SpriteCatalog::localRect(*sr, frame),
                              layerOf(world, sr->sortingLayer), o->position().z});
        }
    }
    // Stable: equal keys keep creation order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.sprite->order != b.sprite->order) return a.sprite->order < b.sprite->order;
        return a.z > b.z;
    });
}

void Renderer::drawWorld(World& world) {
    if (releasePending_) releaseUnused(world);
    ops_.clear();
    screenW_ = world.screen().width;
    screenH_ = world.screen().height;
    placeDrawing();
    if (!heldBack_) bindBuffer();
    const int w = screenW_, h = screenH_;
    activeCameras(world, cameras_);
    // The first camera's opaque background covers every pixel, so the clear to black
    // would only be painted over.
    bool covered = !cameras_.empty() && channel(cameras_.front()->backgroundColor.a) == 255;
    if (!covered) clear();
    if (cameras_.empty() || w <= 0 || h <= 0) return;
    collect(world);
    for (Camera* camera : cameras_) {
        const Color& bg = camera->backgroundColor;
        fill(nullptr, {channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a)});
        Vec2 centre = camera->drawnCentre();
        Projection p{camera->view(centre, w, h), static_cast<float>(h) / camera->viewHeight};
        for (const Item& item : items_)
            if (item.local.mapped(item.matrix).intersects(p.view)) drawItem(world, item, p);
    }
}

void Renderer::drawItem(World& world, const Item& item, const Projection& p) {
    const Affine2& m = item.matrix;
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return;  // scaled flat
    SDL_Texture* tex = texture(world, *item.frame.sheet);
    if (!tex) return;
    const SpriteRenderer& sr = *item.sprite;
    SDL_Color tint{channel(sr.color.r), channel(sr.color.g), channel(sr.color.b), channel(sr.color.a)};

    // The matrix as a turn of the y axis (which a mirrored sprite keeps upright), a scale
    // per axis and a mirror; SDL then flips the texture and turns it about the pivot.
    float sx = std::hypot(m.a, m.c) * p.pixelsPerUnit, sy = std::hypot(m.b, m.d) * p.pixelsPerUnit;
    double angle = -std::atan2(-m.b, m.d) / kDegToRad;  // SDL turns clockwise on a y-down screen
    bool flipH = (det < 0) != sr.flipX, flipV = sr.flipY;
    auto flip = static_cast<SDL_RendererFlip>((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));
    SDL_FPoint pivot{(m.tx - p.view.min.x) * p.pixelsPerUnit, (p.view.max.y - m.ty) * p.pixelsPerUnit};

    const SpriteSheet& sheet = *item.frame.sheet;
    SDL_Rect src{item.frame.sourceX(), 0, sheet.frameWidth(), sheet.frameHeight()};
    // `base` is the sprite's rectangle before any flip or mirror, in the object's units.
    WorldRect base = item.local.mirrored(sr.flipX, sr.flipY);
    auto quad = [&](const WorldRect& piece, const SDL_Rect& from) {
        WorldRect d = piece.mirrored(flipH, flipV);
        SDL_FRect dst{pivot.x + d.min.x * sx, pivot.y - d.max.y * sy, (d.max.x - d.min.x) * sx, (d.max.y - d.min.y) * sy};
        SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        copy(tex, from, dst, tint, angle, centre, flip);
    };
    if (sr.drawMode != "tiled") return quad(base, src);

    // Whole tiles from the top-left corner; the last column and row are cut short, so
    // the top edge of ground art (its grass) stays whole.
    // Neighbours compute their shared edge the same way, so no seam opens between them.
    Vec2 tile = sheet.frameSize();
    if (tile.x <= 0 || tile.y <= 0) return;
    auto count = [](double n) { return static_cast<int>(std::clamp(n, 0.0, 1e9)); };
    int columns = count(std::ceil((base.max.x - base.min.x) / tile.x - 1e-4f));
    int rows = count(std::ceil((base.max.y - base.min.y) / tile.y - 1e-4f));
    // Only the rows and columns the view can show: a run of ground may be as long as the
    // level, and a broken one longer than any loop should go. The view is taken into the
    // sprite's own units (a tile of base lies mirrored like the sprite in the object).
    const WorldRect seen = p.view.mapped(m.inverse()).mirrored(sr.flipX, sr.flipY);
    const int c0 = std::min(columns, count(std::floor((seen.min.x - base.min.x) / tile.x)));
    const int c1 = std::min(columns, count(std::ceil((seen.max.x - base.min.x) / tile.x)));
    const int r0 = std::min(rows, count(std::floor((base.max.y - seen.max.y) / tile.y)));
    const int r1 = std::min(rows, count(std::ceil((base.max.y - seen.min.y) / tile.y)));
    auto edge = [](float from, float step, int i) { return from + step * static_cast<float>(i); };
    for (int r = r0; r < r1; ++r) {
        float top = edge(base.max.y, -tile.y, r), bottom = std::max(edge(base.max.y, -tile.y, r + 1), base.min.y);
        for (int c = c0; c < c1; ++c) {
            float left = edge(base.min.x, tile.x, c), right = std::min(edge(base.min.x, tile.x, c + 1), base.max.x);
            SDL_Rect from = src;
            from.w = std::max(1, static_cast<int>(std::lround(src.w * (right - left) / tile.x)));
            from.h = std::max(1, static_cast<int>(std::lround(src.h * (top - bottom) / tile.y)));
            quad({{left, bottom}, {right, top}}, from);
        }
    }
}

}  // namespace rt

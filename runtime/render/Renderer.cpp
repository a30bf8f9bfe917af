#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "runtime/content/Content.h"
#include "runtime/physics/Body.h"
#include "runtime/render/Camera.h"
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

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {}

Renderer::~Renderer() {
    for (auto& [file, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* Renderer::texture(World& world, const SpriteSheet& sheet) {
    if (auto it = textures_.find(sheet.file); it != textures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    // A sheet the catalog could not read was reported there already.
    if (!sheet.broken) {
        std::string path = world.content().resolve(sheet.file);
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            t = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
        }
        if (!t) world.log().warn(sheet.file + ": cannot be loaded (" + SDL_GetError() + "); drawing a checkerboard");
    }
    if (!t) {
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
    if (t) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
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
    SpriteCatalog& catalog = world.service<SpriteCatalog>();
    float fraction = world.stepFraction();
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (Component* c : o->components()) {
            auto* sr = dynamic_cast<SpriteRenderer*>(c);
            if (!sr || !sr->alive() || !sr->visible()) continue;
            SpriteFrame frame = catalog.frame(sr->sprite());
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

Vec2 Renderer::cameraCentre(World& world, const Camera& camera) {
    Vec2 now = camera.object().position().xy();
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [&](const CameraTrack& t) { return t.camera == camera.selfRef(); });
    if (it == tracks_.end()) it = tracks_.insert(tracks_.end(), {camera.selfRef(), world.stepCount(), now, now, 0});
    if (it->steps != world.stepCount()) {
        it->previous = it->current;
        it->current = now;
        it->steps = world.stepCount();
    } else if (!(now == it->current)) {
        it->previous = it->current = now;
    }
    it->drawn = draws_;
    return it->previous + (it->current - it->previous) * world.stepFraction();
}

void Renderer::drawWorld(World& world) {
    ++draws_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    activeCameras(world, cameras_);
    if (cameras_.empty() || w <= 0 || h <= 0) {
        tracks_.clear();
        return;
    }
    collect(world);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (Camera* camera : cameras_) {
        const Color& bg = camera->backgroundColor;
        SDL_SetRenderDrawColor(sdl_, channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a));
        SDL_RenderFillRect(sdl_, nullptr);
        Vec2 centre = cameraCentre(world, *camera);
        Projection p{camera->view(centre, w, h), static_cast<float>(h) / camera->viewHeight};
        for (const Item& item : items_)
            if (item.local.mapped(item.matrix).intersects(p.view)) drawItem(world, item, p);
    }
    std::erase_if(tracks_, [this](const CameraTrack& t) { return t.drawn != draws_; });
}

void Renderer::drawItem(World& world, const Item& item, const Projection& p) {
    const Affine2& m = item.matrix;
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return;  // scaled flat
    SDL_Texture* tex = texture(world, *item.frame.sheet);
    if (!tex) return;
    const SpriteRenderer& sr = *item.sprite;
    SDL_SetTextureColorMod(tex, channel(sr.color.r), channel(sr.color.g), channel(sr.color.b));
    SDL_SetTextureAlphaMod(tex, channel(sr.color.a));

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
        SDL_RenderCopyExF(sdl_, tex, &from, &dst, angle, &centre, flip);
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

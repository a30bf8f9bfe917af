// Draws the world's sprites through SDL's renderer, once per active camera.
//
// Order, back to front: sorting layer (runtime.json "sortingLayers"), then `order`,
// then z (larger z further back), then creation order. Each sprite is placed at its
// object's drawn transform with the sheet's pivot, mirrored by a negative x scale and
// by flipX/flipY, turned by the object's angle and tinted by its colour; "tiled" repeats
// it over `size`. Moving bodies, and everything under them, are drawn between their
// last two physics poses (drawnMatrix), so motion is smooth whatever the display rate;
// so are cameras that code moves at physics steps (a camera following the player).
//
// Textures are kept per sprite file with nearest-pixel sampling. A PNG that cannot be
// loaded is reported once and drawn as a magenta and black checkerboard of its size; one
// larger than the renderer's largest texture is not decoded, and draws nothing.
// When the scene changes, the textures no sprite of the new scene shows (the
// interface's aside) are released before it is first drawn, so a run through levels
// of other themes does not keep every theme's pictures (and their stretched copies).
//
// Everything is drawn in the world's screen pixels (World::screen), which the cameras and
// the interface's layout read. The picture itself may be drawn into fewer pixels
// (setDivisor, DrawScale.h): the calls are scaled down as they are made, and the smaller
// picture is scaled up to the output by whole pixels, nearest-neighbour. Where the
// output itself is smaller than the screen (a browser's canvas the page scales up), the
// calls go straight to it; elsewhere into a texture of the drawn size, copied up at show().
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL_render.h>

#include "runtime/render/PictureHeader.h"
#include "runtime/render/SpriteCatalog.h"

namespace rt {

class Camera;
class SpriteRenderer;

// Where an object is drawn this frame: its world matrix, moved along with the nearest
// moving body at or above it by RigidBody::drawOffset(stepFraction).
Affine2 drawnMatrix(const GameObject& object, float stepFraction);

// One drawing call of a frame: what SDL is asked to draw, with the colour it draws in
// (the draw colour, or a texture's colour and alpha modulation).
struct DrawOp {
    enum class Kind : Uint8 { Clear, Fill, FillAll, Outline, Copy, CopyEx };
    Kind kind = Kind::Clear;
    SDL_Color color{0, 0, 0, 255};
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};
bool operator==(const DrawOp& a, const DrawOp& b);

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Fills the whole output (black when no camera is active) and draws every camera's
    // view of the world over it.
    void drawWorld(World& world);

    SDL_Renderer* sdl() const { return sdl_; }

    // The screen everything is drawn in: the world's, as of the last drawWorld (before
    // the first, the output's).
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Screen pixels per drawn pixel from the next drawWorld on (1: every pixel drawn).
    void setDivisor(int divisor) { divisor_ = divisor < 1 ? 1 : divisor; }
    // The size of the picture as drawn, before it is scaled up to the output.
    int drawnWidth() const { return drawnW_; }
    int drawnHeight() const { return drawnH_; }

    // What the world and the painter draw goes through these, so that a frame's drawing
    // can be held back (below). A fill whose alpha is 255 is copied, not blended.
    void clear();
    void fill(const SDL_FRect* rect, SDL_Color color);  // nullptr: the whole output
    void outline(const SDL_FRect& rect, SDL_Color color);
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, double angle,
              SDL_FPoint centre, SDL_RendererFlip flip);

    // Held back, a frame's calls (from the start of drawWorld) are kept instead of drawn,
    // and show() draws them only when they differ from the last frame it drew: a screen
    // whose picture does not change (the pause menu over a frozen world) costs no
    // drawing. Off by default: every call draws at once.
    void setHeldBack(bool on) { heldBack_ = on; }
    // Draws the frame's held calls unless they repeat the last frame drawn (or `force`:
    // the window was exposed or resized, or its picture is to be read); true when it drew
    // (always when nothing is held back), so the picture is worth presenting.
    bool show(bool force);

    // Copies from one texture in a row are gathered into one call to SDL, so a GPU
    // renderer gets few draw calls (a run of ground is one call, not one per tile). Only
    // neighbours in drawing order join, so the picture is the same. On by default for
    // every renderer but SDL's software one, whose per-copy pictures are kept pixel for
    // pixel. What is gathered reaches SDL at the next other call or at show().
    void setBatching(bool on);
    bool batching() const { return batching_; }

    // Draw calls sent to SDL since the renderer was made (world and interface alike), so
    // the window can tell how many a frame took. A held-back call counts when show()
    // draws it, so a frame that repeats the last one drawn counts none; a gathered run
    // of copies counts once.
    long drawCalls() const { return drawCalls_; }
    // Stretched copies kept for the software renderer (copyStretched), for tests.
    size_t keptStretches() const { return stretched_.size(); }
    // Textures kept for sprite files (loaded on use, not those decoded ahead), for tests.
    size_t keptTextures() const { return textures_.size(); }
    // The world's scene was replaced. The next drawWorld first releases the textures of
    // sheets that no sprite renderer of the new scene names (active or not), with their
    // stretched copies; a sheet the new scene shows, or the interface drew, keeps its
    // texture. What a sprite spawned later needs is loaded again on its first draw. A
    // renderer that decodes pictures ahead (loadAhead) keeps all of them: it decodes
    // ahead so that no frame waits for a picture.
    void sceneChanged() { releasePending_ = true; }
    // The texture of a sheet, loaded on first use; the checkerboard when it cannot be.
    SDL_Texture* texture(World& world, const SpriteSheet& sheet);
    // The same for a picture of the interface (the painter's images): those are few and
    // shared by every scene, so a scene change keeps them.
    SDL_Texture* interfaceTexture(World& world, const SpriteSheet& sheet);
    // A texture of the PNG at `path` (nearest-pixel sampling, blended), or null with the
    // reason. The header is checked first against the pixel budget and this renderer's
    // largest texture, so a picture too large is never decoded.
    SDL_Texture* decode(const std::string& path, std::string& why);
    // Decodes one more picture under content/sprites that has no texture yet (in file
    // order), so a scene's first frame finds its textures made; false once none is left.
    // What is drawn stays the same: a picture that cannot be read is left to texture(),
    // which reports it. For a platform where decoding on first use costs a visible frame.
    bool loadAhead(World& world);
    // Files have arrived in content/sprites since the list was made (content that comes
    // after start-up): the next loadAhead lists the folder again.
    void listAheadAgain() { relist_ = true; }

private:
    struct Item {
        const SpriteRenderer* sprite;
        SpriteFrame frame;
        Affine2 matrix;
        WorldRect local;
        int layer;
        float z;
    };
    // The world-to-pixels mapping of one camera.
    struct Projection {
        WorldRect view;
        float pixelsPerUnit;
    };

    // Where this frame's calls are drawn and how they are scaled there.
    void placeDrawing();
    void bindBuffer();   // the calls go to the buffer texture, when there is one
    void showBuffer();   // the buffer scaled up to the output
    void collect(World& world);
    int layerOf(World& world, const std::string& name);
    void drawItem(World& world, const Item& item, const Projection& p);
    void add(const DrawOp& op);
    void run(const DrawOp& op);
    void gather(const DrawOp& op);
    void flushBatch();
    // On SDL's software renderer, a stretched copy (neither turned nor flipped) is drawn
    // from a copy of its source stretched once to the drawn size, kept while frames draw it.
    struct StretchKey;
    static bool stretchKey(const DrawOp& op, StretchKey& key);  // false: not a copy drawn so
    bool copyStretched(const DrawOp& op);
    struct Stretched;
    // `src` of `texture` stretched to w x h as SDL's software renderer stretches it, only
    // the rectangle `into.part` of it, into `into`; false when it cannot be made.
    bool stretch(SDL_Texture* texture, const SDL_Rect& src, int w, int h, Stretched& into);
    Uint32 stretchFormat(Uint32 source) const;  // the pixel format stretched copies are made in
    void keepStretchesFor(const std::vector<DrawOp>& ops);  // drops those `ops` will not draw
    void dropUnusedStretches();  // those not drawn since the last drop
    void releaseUnused(World& world);  // what the new scene shows no more (sceneChanged)

    SDL_Renderer* sdl_;
    PictureLimits limits_;  // this renderer's largest texture
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::unordered_map<std::string, SDL_Texture*> loadedAhead_;  // until a sheet asks for one
    std::vector<std::string> aheadQueue_;                        // files, the next one last
    bool aheadListed_ = false;
    bool relist_ = false;
    bool releasePending_ = false;  // the scene changed since the last drawWorld
    std::unordered_set<std::string> interfaceFiles_;  // kept across scenes
    std::unordered_set<std::string> unknownLayers_;  // reported once each
    std::vector<Item> items_;
    std::vector<Camera*> cameras_;
    bool heldBack_ = false;
    std::vector<DrawOp> ops_;    // this frame's, while held back
    std::vector<DrawOp> shown_;  // the last frame drawn
    bool anyShown_ = false;
    long drawCalls_ = 0;
    bool batching_ = false;
    bool software_ = false;
    struct StretchKey {
        SDL_Texture* from;
        SDL_Rect src;
        int w, h;
        bool operator==(const StretchKey& o) const {
            return from == o.from && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
                   w == o.w && h == o.h;
        }
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const;
    };
    struct Stretched {
        SDL_Texture* made;  // none until a second frame draws it
        SDL_Rect part;      // the part of the stretched picture it holds
        bool used = false;  // by the frame being drawn
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // the source's
        bool opaque = false;                       // every pixel of full alpha
    };
    std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched_;
    int screenW_ = 0, screenH_ = 0;
    int divisor_ = 1;
    int drawnW_ = 0, drawnH_ = 0;
    float scaleX_ = 1, scaleY_ = 1;  // drawn pixels per screen pixel
    SDL_Texture* buffer_ = nullptr;  // the smaller picture, when the output is not it
    SDL_Texture* batchTexture_ = nullptr;  // the texture of the copies gathered so far
    float batchWidth_ = 1, batchHeight_ = 1;  // its size in pixels
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace rt

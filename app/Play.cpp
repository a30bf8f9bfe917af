// The window loop. Until the sprite renderer lands this draws the physics shapes of the
// scene (solid green, triggers yellow) around the camera, so scenes can be played and
// checked by hand with the keyboard.
#include "app/Play.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/World.h"
#include "runtime/host/Engine.h"
#include "runtime/physics/Body.h"

namespace mirage {

namespace {

std::string defaultStorePath() {
    char* dir = SDL_GetPrefPath("mirage", "mirage-run");
    if (!dir) return {};
    std::string path = std::string(dir) + "progress.save";
    SDL_free(dir);
    return path;
}

const char* keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: case SDLK_a: return "Left";
        case SDLK_RIGHT: case SDLK_d: return "Right";
        case SDLK_UP: case SDLK_w: return "Up";
        case SDLK_DOWN: case SDLK_s: return "Down";
        default: return nullptr;
    }
}

struct View {
    rt::Vec2 centre;
    float pixelsPerUnit = 72;
    int w = 1280, h = 720;
    SDL_FPoint toScreen(rt::Vec2 p) const {
        return {w * 0.5f + (p.x - centre.x) * pixelsPerUnit, h * 0.5f - (p.y - centre.y) * pixelsPerUnit};
    }
};

void drawShapes(SDL_Renderer* r, rt::World& world, const View& view) {
    for (rt::GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        rt::Affine2 m = o->worldMatrix();
        for (rt::Component* c : o->components()) {
            auto* col = dynamic_cast<rt::Collider*>(c);
            if (!col || !col->alive()) continue;
            if (col->isTrigger()) SDL_SetRenderDrawColor(r, 240, 210, 60, 255);
            else SDL_SetRenderDrawColor(r, 90, 220, 120, 255);
            std::vector<rt::Vec2> pts;
            if (auto* b = dynamic_cast<rt::BoxCollider*>(col)) {
                rt::Vec2 h{b->size.x / 2, b->size.y / 2};
                for (rt::Vec2 corner : {rt::Vec2{-h.x, -h.y}, rt::Vec2{h.x, -h.y}, rt::Vec2{h.x, h.y},
                                        rt::Vec2{-h.x, h.y}, rt::Vec2{-h.x, -h.y}})
                    pts.push_back(m.apply(col->offset + corner));
            } else if (auto* cc = dynamic_cast<rt::CircleCollider*>(col)) {
                for (int i = 0; i <= 16; ++i) {
                    float t = static_cast<float>(i) / 16 * 2 * rt::kPi;
                    pts.push_back(m.apply(col->offset + rt::Vec2{std::cos(t) * cc->radius, std::sin(t) * cc->radius}));
                }
            } else if (auto* cap = dynamic_cast<rt::CapsuleCollider*>(col)) {
                rt::Vec2 h{cap->size.x / 2, cap->size.y / 2};
                for (rt::Vec2 corner : {rt::Vec2{-h.x, -h.y}, rt::Vec2{h.x, -h.y}, rt::Vec2{h.x, h.y},
                                        rt::Vec2{-h.x, h.y}, rt::Vec2{-h.x, -h.y}})
                    pts.push_back(m.apply(col->offset + corner));
            } else if (auto* e = dynamic_cast<rt::EdgeCollider*>(col)) {
                for (rt::Vec2 p : e->points) pts.push_back(m.apply(col->offset + p));
                if (e->loop && !e->points.empty()) pts.push_back(m.apply(col->offset + e->points.front()));
            } else if (auto* poly = dynamic_cast<rt::PolygonCollider*>(col)) {
                for (rt::Vec2 p : poly->points) pts.push_back(m.apply(col->offset + p));
                if (!poly->points.empty()) pts.push_back(m.apply(col->offset + poly->points.front()));
            }
            std::vector<SDL_FPoint> screen;
            for (rt::Vec2 p : pts) screen.push_back(view.toScreen(p));
            if (screen.size() > 1) SDL_RenderDrawLinesF(r, screen.data(), static_cast<int>(screen.size()));
        }
    }
}

}  // namespace

int play(const rt::Registry& registry, const PlayOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "mirage: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    rt::EngineOptions eo;
    eo.contentDir = options.contentDir;
    eo.storePath = options.storeFile.empty() ? defaultStorePath() : options.storeFile;
    eo.loadMode = rt::SceneManager::LoadMode::Background;
    eo.seed = SDL_GetPerformanceCounter();
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    if (!engine.boot(problems)) {
        for (const rt::Problem& p : problems.list()) std::fprintf(stderr, "%s\n", p.text().c_str());
        SDL_Quit();
        return 1;
    }
    std::string first = options.scene;
    if (first.empty() && !engine.content().scenes().empty()) first = engine.content().scenes().front().name;
    if (!engine.scenes().loadNow(engine.world(), first)) {
        SDL_Quit();
        return 1;
    }

    SDL_Window* window = SDL_CreateWindow("Mirage Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) {
        std::fprintf(stderr, "mirage: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    rt::World& world = engine.world();
    float left = 0, right = 0, up = 0, down = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running && !engine.scenes().quitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.saveNow();
                    break;
                case SDL_APP_WILLENTERBACKGROUND: engine.saveNow(); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down_ = ev.type == SDL_KEYDOWN;
                    SDL_Keycode k = ev.key.keysym.sym;
                    if (down_ && k == SDLK_ESCAPE) running = false;
                    if (down_ && k == SDLK_F11) {
                        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    if (const char* dir = keyName(k)) {
                        float v = down_ ? 1.0f : 0.0f;
                        std::string d = dir;
                        if (d == "Left") left = v;
                        if (d == "Right") right = v;
                        if (d == "Up") up = v;
                        if (d == "Down") down = v;
                    }
                    if (ev.key.repeat) break;
                    std::string name = SDL_GetKeyName(k);
                    if (down_) world.input().keyDown(name);
                    else world.input().keyUp(name);
                    break;
                }
                default: break;
            }
        }
        world.input().setAxis("Horizontal", right - left, rt::Input::Source::Keyboard);
        world.input().setAxis("Vertical", up - down, rt::Input::Source::Keyboard);

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        engine.frame(dt);

        View view;
        SDL_GetRendererOutputSize(renderer, &view.w, &view.h);
        view.pixelsPerUnit = static_cast<float>(view.h) / 10.0f;  // ten world units of height
        if (rt::ObjectRef cam = engine.world().findByName("Main Camera")) view.centre = cam->position().xy();
        SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
        SDL_RenderClear(renderer);
        drawShapes(renderer, engine.world(), view);
        SDL_RenderPresent(renderer);
    }
    engine.saveNow();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace mirage

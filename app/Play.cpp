// The game in a window: a resizable, high-DPI aware window with vsync, the frame loop
// on real time, the world drawn by the sprite renderer and the interface layers over it
// at the window's size in pixels, touches and clicks to the interface, keyboards and
// gamepads into Input, sound through the mixer, and the progress store written whenever
// the game may be closed from outside (focus lost, sent to the background) and on
// quitting. While it records the player's input or plays a script it runs like the
// headless runner (fixed frame time, seeded, stepped loading), so a replay agrees.
#include "app/Play.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ads/TestAds.h"
#include "runtime/audio/MixerBackend.h"
#include "runtime/core/World.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/InputScript.h"
#include "runtime/input/Devices.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SdlPainter.h"
#include "runtime/store/SaveFolder.h"
#include "runtime/ui/UiSystem.h"

namespace mirage {

namespace {

void toggleFullscreen(SDL_Window* window) {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Must run before the frame is presented: afterwards the back buffer is undefined.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "mirage: cannot save the screenshot '%s': %s\n", file.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// The keys the game's own code reads (game/player/PlayerScript.cpp); the interface's
// keys the recorder knows itself.
const std::vector<std::string> kGameKeys = {"B"};

// How to replay the recording, as its first lines.
std::string recordingHeader(const PlayOptions& o, const std::string& scene, int frames, const rt::World::Screen& screen) {
    std::ostringstream s;
    s << "# played in a window; replay: mirage --headless --scene " << scene << " --frames " << frames << " --window "
      << screen.width << "x" << screen.height;
    if (o.frameTime != 1.0 / 60.0) {
        s.precision(17);
        s << " --dt " << o.frameTime;
    }
    if (o.seed != 1) s << " --seed " << o.seed;
    s << " --input FILE\n";
    if (!o.storeFile.empty())
        s << "# it started from the progress in " << o.storeFile
          << ": give the replay --store with a copy of that file as it was\n";
    return s.str();
}

bool readScript(const std::string& file, rt::InputScript& script) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    std::string error;
    if (!in || !(text << in.rdbuf())) error = "cannot read the input script '" + file + "'";
    else script.parse(text.str(), file, error);
    if (!error.empty()) std::fprintf(stderr, "mirage: %s\n", error.c_str());
    return error.empty();
}

}  // namespace

int play(const rt::Registry& registry, const PlayOptions& options) {
    // A phone's back key comes to the game (it pauses) instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    bool replayable = !options.recordFile.empty() || !options.inputFile.empty();
    rt::InputScript script;
    if (!options.inputFile.empty() && !readScript(options.inputFile, script)) return 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "mirage: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    rt::EngineOptions eo;
    eo.contentDir = options.contentDir;
    eo.storePath = !options.storeFile.empty() ? options.storeFile : replayable ? "" : rt::defaultStorePath();
    eo.loadMode = replayable ? rt::SceneManager::LoadMode::Stepped : rt::SceneManager::LoadMode::Background;
    eo.seed = replayable ? options.seed : SDL_GetPerformanceCounter();
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    if (!engine.boot(problems)) {
        for (const rt::Problem& p : problems.list()) std::fprintf(stderr, "%s\n", p.text().c_str());
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Mirage Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdl =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!sdl && window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!window || !sdl) {
        std::fprintf(stderr, "mirage: cannot open a window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The scene starts on the screen it is drawn on: layouts and the world's ratio read it.
    int pixelsWide = 0, pixelsHigh = 0;
    SDL_GetRendererOutputSize(sdl, &pixelsWide, &pixelsHigh);
    engine.world().setScreen(pixelsWide, pixelsHigh);
    std::string first = options.scene;
    if (first.empty() && !engine.content().scenes().empty()) first = engine.content().scenes().front().name;
    if (!engine.scenes().loadNow(engine.world(), first)) {
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    int status = 0;
    {
        rt::World& world = engine.world();
        rt::Renderer renderer(sdl);
        rt::SdlPainter painter(renderer, world);
        rt::UiSystem& ui = world.service<rt::UiSystem>();
        rt::TestAds& ads = world.service<rt::TestAds>();
        if (replayable) ads.setFrameTime(options.frameTime);
        world.draw = [&renderer, &painter, &ui, &ads](rt::World& w) {
            renderer.drawWorld(w);
            ui.draw(painter);
            ads.draw(painter);  // ads cover everything, as a real ad view would
        };
        rt::MixerBackend sound(world);
        world.audio().setBackend(&sound);
        world.audio().setRecording(false);  // the record is for headless runs
        rt::Devices devices(world, [&engine] { engine.saveNow(); });
        std::optional<rt::InputRecorder> recorder;
        if (!options.recordFile.empty()) recorder.emplace(world, kGameKeys);
        Uint64 last = SDL_GetPerformanceCounter();
        const rt::World::Screen startScreen = world.screen();
        bool running = true;
        for (int frame = 1; running && !engine.scenes().quitRequested(); ++frame) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) running = false;
                if (ev.type == SDL_KEYDOWN) {
                    SDL_Keycode k = ev.key.keysym.sym;
                    bool altEnter = k == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT);
                    // The window's own keys: Alt+Enter must not also press a menu button.
                    if (k == SDLK_F11 || altEnter) {
                        if (!ev.key.repeat) toggleFullscreen(window);
                        continue;
                    }
                }
                // A full-screen ad takes every press (its close and skip buttons).
                if (ev.type == SDL_FINGERDOWN &&
                    ads.handlePointer(ev.tfinger.x * static_cast<float>(world.screen().width),
                                      ev.tfinger.y * static_cast<float>(world.screen().height)))
                    continue;
                if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT &&
                    ev.button.which != SDL_TOUCH_MOUSEID) {
                    int ww = 1, wh = 1;
                    SDL_GetWindowSize(window, &ww, &wh);
                    float pixelsPerPoint = static_cast<float>(world.screen().width) / static_cast<float>(ww);
                    if (ads.handlePointer(static_cast<float>(ev.button.x) * pixelsPerPoint,
                                          static_cast<float>(ev.button.y) * pixelsPerPoint))
                        continue;
                }
                if (ui.handle(ev)) continue;
                devices.handle(ev);
            }

            // The drawable size in pixels, which on high-DPI screens exceeds the window's.
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdl, &w, &h);
            world.setScreen(w, h);
            script.apply(world, frame - 1);
            if (recorder) recorder->frameStarts();
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            engine.frame(replayable ? options.frameTime : dt);  // draws through world.draw
            if (options.frames > 0 && frame >= options.frames) {
                if (!options.screenshot.empty() && !saveScreenshot(sdl, options.screenshot)) status = 1;
                running = false;
            }
            SDL_RenderPresent(sdl);
        }
        world.draw = nullptr;
        world.audio().setBackend(nullptr);
        if (recorder) {
            std::ofstream out(options.recordFile, std::ios::binary);
            if (!out || !(out << recordingHeader(options, first, recorder->frames(), startScreen) << recorder->text())) {
                std::fprintf(stderr, "mirage: cannot write the recording '%s'\n", options.recordFile.c_str());
                status = 1;
            }
        }
    }
    engine.saveNow();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace mirage

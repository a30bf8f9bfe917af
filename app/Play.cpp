// The game in a window: a resizable, high-DPI aware window with vsync (paced to the
// display's refresh by sleeping where vsync is not real), the frame loop
// on real time, the world drawn by the sprite renderer and the interface layers over it
// at the window's size in pixels, touches and clicks to the interface, keyboards and
// gamepads into Input, sound through the mixer, and the progress store written whenever
// the game may be closed from outside (focus lost, sent to the background) and on
// quitting. While it records the player's input or plays a script it runs like the
// headless runner (seeded, stepped loading), so a replay agrees; its world frames count
// the fixed frame time always (rt::FrameDriver). The runs of levels are kept beside the
// progress (app/PlayRuns.h), their replays a slice per display frame.
#include "app/Play.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LevelOutcome.h"
#include "app/ProgressFiles.h"
#include "app/PlayRuns.h"
#include "app/Runs.h"
#include "game/frame/Vocabulary.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/LevelRuns.h"
#include "game/pause/TurnPhoneHint.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/audio/MixerBackend.h"
#include "runtime/content/ContentArrival.h"
#include "runtime/core/World.h"
#include "runtime/host/Engine.h"
#include "runtime/host/FrameDriver.h"
#include "runtime/host/FramePacer.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/TextFile.h"
#include "runtime/host/Devices.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/DrawScale.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SdlPainter.h"
#include "runtime/store/Store.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace mirage {

namespace {

void toggleFullscreen(SDL_Window* window) {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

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

// The keys the game's own code reads (game/player/Hero.cpp); the interface's
// keys the recorder knows itself.
const std::vector<std::string> kGameKeys = {"B"};

// How to replay the recording, as its first lines.
std::string recordingHeader(const PlayOptions& o, const std::string& scene, int frames, const rt::World::Screen& screen) {
    std::ostringstream s;
    s << "# replay: mirage --headless --scene " << scene << " --frames " << frames << " --window "
      << screen.width << "x" << screen.height;
    if (o.dt != 1.0 / 60.0) {
        s.precision(17);
        s << " --dt " << o.dt;
    }
    if (o.seed != 1) s << " --seed " << o.seed;
    s << " --input FILE\n";
    if (!o.storeFile.empty())
        s << "# it started from the progress in " << o.storeFile
          << ": give the replay --store with a copy of that file as it was\n";
    return s.str();
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Paces to the refresh of the display the window is on; the software renderer's
// presents never wait for it.
std::unique_ptr<rt::FramePacer> makePacer(SDL_Window* window, SDL_Renderer* sdl) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    double refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    SDL_RendererInfo info{};
    bool vsync = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
                 !(info.flags & SDL_RENDERER_SOFTWARE);
    rt::FramePacer::Clock clock;
    clock.now = secondsNow;
    clock.sleep = [](double seconds) { SDL_Delay(static_cast<Uint32>(seconds * 1000.0)); };
    return std::make_unique<rt::FramePacer>(refresh, vsync, std::move(clock));
}

bool readScript(const std::string& file, rt::InputScript& script) {
    std::string text, error;
    if (!rt::readTextFile(file, rt::kMaxScriptBytes, text, error))
        error = "cannot read the input script '" + file + "': " + error;
    else script.parse(text, file, error);
    if (!error.empty()) std::fprintf(stderr, "mirage: %s\n", error.c_str());
    return error.empty();
}

// Once the player has left a level for another scene (a menu, the result screen), it is
// no longer in play: the main menu offers CONTINUE only for a level the game was closed
// in (game/levels/ContinueButton.h). A reload or a closed window never gets here.
void forgetLeftLevel(rt::Store& store, const std::string& before, const std::string& now) {
    if (now != before && scene::isLevel(before) && !scene::isLevel(now) && store.getString(key::resumeLevel) == before)
        store.setString(key::resumeLevel, "");
}

// The game open now, for the page's calls.
WindowGame* openGame = nullptr;

// The game's art: ten units of 32 pixels from the bottom of the view to the top.
constexpr rt::DrawScale kArtScale{.artLines = 10 * 32};

// Wall time each display frame gives the replays of runs: a small part of a 60 Hz frame.
constexpr double kReplaySeconds = 0.002;

}  // namespace

struct WindowGame::Session {
    Session(const rt::Registry& registry, PlayOptions options) : registry(registry), options(std::move(options)) {}

    const rt::Registry& registry;
    const PlayOptions options;
    bool replayable = !options.recordFile.empty() || !options.inputFile.empty() || !options.inputText.empty();
    rt::InputScript script;
    bool sdlStarted = false;
    std::unique_ptr<rt::Engine> engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::string first;  // the scene it started in
    std::unique_ptr<rt::Renderer> renderer;
    std::unique_ptr<rt::SdlPainter> painter;
    std::unique_ptr<rt::MixerBackend> sound;
    std::unique_ptr<rt::Devices> devices;
    std::optional<rt::InputRecorder> recorder;
    std::unique_ptr<PlayRuns> runs;
    std::unique_ptr<rt::FrameDriver> driver;
    std::unique_ptr<ProgressFiles> transfer;  // EXPORT and IMPORT of the settings' PROGRESS screen
    std::unique_ptr<rt::FramePacer> pacer;  // none where the platform paces the frames itself
    bool redraw = true;                       // the window was exposed or resized: draw the frame whatever it holds
    long framesDrawn = 0;                     // frames whose picture was drawn and shown
    int drawDivisor = 1;                      // screen pixels per drawn pixel
    rt::World::Screen startScreen;
    Uint64 last = 0;
    std::FILE* frameLog = nullptr;
    int status = 0;
    bool closed = false;
    bool loadAhead = rt::platform::loadsPicturesAhead();  // pictures left to decode ahead
    std::string scene;  // the scene of the last frame
    uint64_t arrivalsSeen = 0;                           // of content that comes after start-up
    // A test's level (playLevel) and its script, which waits for the level's run to start.
    std::string levelScene;
    rt::InputScript levelScript;
    bool levelScriptWaits = false;

    // Plays the test's script from the first frame of its level's run, if that is next.
    void startLevelScript();
    // The runs' watcher, and after each world frame a look for the test's run starting:
    // between world frames, so a display frame that catches up on several starts no
    // script late.
    struct Watcher final : rt::FrameDriver::Watcher {
        explicit Watcher(Session& s) : s(s) {}
        void frameStarts() override { s.runs->watcher().frameStarts(); }
        void frameEnded() override {
            s.runs->watcher().frameEnded();
            s.startLevelScript();
        }
        Session& s;
    };
    Watcher watcher{*this};

    // One frame, with a line of its costs in the frame log.
    bool loggedFrame();
    // Screen pixels per window coordinate.
    float pixelsPerPoint() const;
    // The screen's size for this frame; the picture's drawn size follows it and the
    // player's resolution setting.
    rt::World::Screen followScreen();
};

void WindowGame::Session::startLevelScript() {
    if (!levelScriptWaits || !runs->runStarting() || engine->scenes().currentName() != levelScene) return;
    levelScriptWaits = false;
    driver->setScript(&levelScript, driver->frames());
}

float WindowGame::Session::pixelsPerPoint() const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    return static_cast<float>(engine->world().screen().width) / static_cast<float>(ww > 0 ? ww : 1);
}

rt::World::Screen WindowGame::Session::followScreen() {
    const rt::platform::ScreenPixels pixels = rt::platform::screenPixels(sdl);
    const rt::World::Screen screen{pixels.width, pixels.height};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float perPoint = static_cast<float>(screen.width) / static_cast<float>(ww > 0 ? ww : 1);
    const bool full = engine->world().store().getFloat(key::resolution) == 1;
    const int divisor = full ? 1 : rt::drawDivisor(screen.width, screen.height, perPoint, kArtScale);
    if (divisor != drawDivisor) {
        drawDivisor = divisor;
        rt::platform::setDrawDivisor(divisor);
        renderer->setDivisor(divisor);
        redraw = true;
    }
    return screen;
}

WindowGame::WindowGame(const rt::Registry& registry, PlayOptions options)
    : s_(std::make_unique<Session>(registry, std::move(options))) {}

WindowGame::~WindowGame() { close(); }

bool WindowGame::open() {
    Session& s = *s_;
    const PlayOptions& options = s.options;
    // A phone's back key comes to the game (it pauses) instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Pixel art scales by whole pixels, never blurred, on every screen.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (!options.inputFile.empty() && !readScript(options.inputFile, s.script)) return false;
    if (std::string error; !options.inputText.empty() && !s.script.parse(options.inputText, options.inputName, error)) {
        std::fprintf(stderr, "mirage: %s\n", error.c_str());
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "mirage: cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    s.sdlStarted = true;
    // Only SDL's software renderer draws to the window's surface. On X11, left to itself,
    // SDL puts that surface on a texture of a second, GPU renderer (on a machine without a
    // GPU, OpenGL on the processor: four times the frame cost and 80 MB more), where the
    // X server's own buffer shows it directly. (Other systems either choose that already
    // or have no such buffer.) An environment setting still wins.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && std::strcmp(video, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rt::EngineOptions eo;
    eo.contentDir = options.contentDir;
    eo.storePath = !options.storeFile.empty() ? options.storeFile : s.replayable ? "" : rt::platform::progressFile();
    eo.loadMode = s.replayable ? rt::SceneManager::LoadMode::Stepped : rt::platform::windowLoadMode();
    eo.seed = s.replayable ? options.seed : SDL_GetPerformanceCounter();
    s.engine = std::make_unique<rt::Engine>(s.registry, eo);
    rt::Engine& engine = *s.engine;
    engine.content().setArrival(rt::platform::contentArrival());
    rt::Problems problems;
    if (!engine.boot(problems)) {
        for (const rt::Problem& p : problems.list()) std::fprintf(stderr, "%s\n", p.text().c_str());
        return false;
    }
    // Before the first scene: a level started first is a run too.
    if (options.keepRuns && options.recordFile.empty()) {
        PlayRuns::Options ro;
        ro.contentDir = options.contentDir;
        ro.saveFolder = folderOf(eo.storePath);
        if (!ro.saveFolder.empty()) ro.saveFolder.pop_back();  // its '/'

#ifndef __EMSCRIPTEN__
        ro.shareFolder = (ro.saveFolder.empty() ? std::string(".") : ro.saveFolder) + "/shared";
#endif
        s.runs = std::make_unique<PlayRuns>(s.registry, engine, ro);
        LevelRuns::install(s.runs.get());
        if (std::string why; options.race && !s.runs->raceNext(*options.race, why)) {
            std::fprintf(stderr, "mirage: the run cannot be raced: %s\n", why.c_str());
            return false;
        }
    }
    const bool sized = options.screenWidth > 0 && options.screenHeight > 0;
    s.window = SDL_CreateWindow("Mirage Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                sized ? options.screenWidth : 1280, sized ? options.screenHeight : 720,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    s.sdl = s.window ? SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!s.sdl && s.window) s.sdl = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!s.window || !s.sdl) {
        std::fprintf(stderr, "mirage: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // The scene starts on the screen it is drawn on: layouts and the world's ratio read it.
    const rt::platform::ScreenPixels pixels = rt::platform::screenPixels(s.sdl);
    rt::World& world = engine.world();
    world.setScreen(pixels.width, pixels.height);
    world.setSafeArea(options.safeArea);
    for (const auto& [key, value] : options.storeFloats) world.store().setFloat(key, value);
    s.first = options.scene;
    if (s.first.empty() && !engine.content().scenes().empty()) s.first = engine.content().scenes().front().name;
    if (!engine.scenes().loadNow(world, s.first)) return false;

    s.renderer = std::make_unique<rt::Renderer>(s.sdl);
    s.painter = std::make_unique<rt::SdlPainter>(*s.renderer, world);
    world.system<rt::Drawing>().setTarget(s.renderer.get(), s.painter.get());
    if (s.replayable) world.system<rt::TestAdProvider>().setFrameTime(options.dt);
    s.sound = std::make_unique<rt::MixerBackend>(world, false);  // opened once the first picture is up
    world.audio().setBackend(s.sound.get());
    world.audio().setRecording(false);  // the record is for headless runs
    s.devices = std::make_unique<rt::Devices>(world, [&engine] { engine.saveNow(); });
    s.devices->bindFromStore(std::string(key::keyBindingPrefix), std::string(key::padBindingPrefix));
    if (!options.recordFile.empty()) s.recorder.emplace(world, kGameKeys);

    rt::FrameDriver::Platform platform;
    // A replay's progress is its own, kept in memory: nothing to move between devices.
    if (!s.replayable) {
        const std::string progress = world.store().path();
        s.transfer = std::make_unique<ProgressFiles>(world.store(), rt::platform::saveFileOps(), folderOf(progress),
                                                     raceableHere(s.registry, options.contentDir));
        ProgressTransfer::install(s.transfer.get());
        if (s.runs) s.transfer->onRunsImported([runs = s.runs.get()] { runs->reloadBests(); });
        if (!options.importFile.empty()) s.transfer->giveFile(options.importFile);
    }
    platform.nextEvent = [&s](SDL_Event& ev) {
        // A file dropped on the window is a progress file to import; the game sees no event.
        for (;;) {
            if (SDL_PollEvent(&ev) == 0) return false;
            if (ev.type != SDL_DROPFILE) break;
            if (s.transfer) s.transfer->giveFile(ev.drop.file);
            SDL_free(ev.drop.file);
        }
        if (ev.type == SDL_WINDOWEVENT || ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET)
            s.redraw = true;
        return true;
    };
    // The screen in pixels, which on high-DPI screens exceeds the window's coordinates.
    platform.screen = [&s] { return s.followScreen(); };
    platform.pixelsPerPoint = [&s] { return s.pixelsPerPoint(); };
    platform.toggleFullscreen = [window = s.window] { toggleFullscreen(window); };
    platform.clock = [&s] {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - s.last) / static_cast<double>(SDL_GetPerformanceFrequency());
        s.last = now;
        return dt;
    };
    platform.present = [&s] {
        bool shot = s.options.frames > 0 && s.driver->frames() >= s.options.frames && !s.options.screenshot.empty();
        // A frame that draws just what the last one drew is not drawn or shown again.
        bool shown = s.renderer->show(s.redraw || shot);
        s.redraw = false;
        if (shown) {
            ++s.framesDrawn;
            // The picture is saved before it is shown: afterwards the back buffer is undefined.
            if (shot && !saveScreenshot(s.sdl, s.options.screenshot)) s.status = 1;
            SDL_RenderPresent(s.sdl);
        }
        if (s.pacer) s.pacer->presented(shown);
        s.sound->open();
    };
    s.renderer->setHeldBack(true);
    if (!rt::platform::pacesFrames()) s.pacer = makePacer(s.window, s.sdl);
    s.driver = std::make_unique<rt::FrameDriver>(engine, std::move(platform));
    s.driver->setFrameTime(options.dt);
    if (options.frames > 0) s.driver->stopAfter(options.frames);
    s.driver->setScript(&s.script);
    s.driver->setDevices(s.devices.get());
    if (s.recorder) s.driver->setRecorder(&*s.recorder);
    if (s.runs) s.driver->setWatcher(&s.watcher);
    s.last = SDL_GetPerformanceCounter();
    s.startScreen = world.screen();
    if (!options.frameLog.empty()) {
        if (!(s.frameLog = std::fopen(options.frameLog.c_str(), "w"))) {
            std::fprintf(stderr, "mirage: cannot write the frame log '%s'\n", options.frameLog.c_str());
            return false;
        }
        // Whole lines as they happen, so a reader can follow the run while it plays.
        std::setvbuf(s.frameLog, nullptr, _IOLBF, 1024);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(s.sdl, &info);
        std::fprintf(s.frameLog, "# renderer %s\n", info.name ? info.name : "?");
    }
    openGame = this;
    return true;
}

bool WindowGame::runOneFrame() {
    Session& s = *s_;
    if (!s.driver) return false;
    // A finger's size on this screen, which follows the window to another display.
    s.engine->world().system<rt::UiSystem>().setTouchMinimum(rt::platform::touchTargetPixels(s.window));
    const bool more = s.frameLog ? s.loggedFrame() : s.driver->runOneFrame();
    const std::string& now = s.engine->scenes().currentName();
    forgetLeftLevel(s.engine->store(), s.scene, now);
    s.scene = now;
    s.sound->followArrivals();
    if (const rt::ContentArrival* arrival = s.engine->content().arrival();
        arrival && arrival->arrivals() != s.arrivalsSeen) {
        s.arrivalsSeen = arrival->arrivals();
        s.renderer->listAheadAgain();
        s.loadAhead = rt::platform::loadsPicturesAhead();
    }
    if (s.runs) s.runs->slice(kReplaySeconds);
    // A run watched from the page has ended: the game goes on as it was started.
    if (!more && afterWatch_) {
        close();
        s_ = std::make_unique<Session>(s.registry, std::move(*afterWatch_));
        afterWatch_.reset();
        return open();
    }
    // After the frame, so that decoding ahead never holds back the picture being shown.
    if (more && s.loadAhead) s.loadAhead = s.renderer->loadAhead(s.engine->world());
    return more;
}

bool WindowGame::Session::loggedFrame() {
    Session& s = *this;
    const std::clock_t cpu = std::clock();
    const Uint64 start = SDL_GetPerformanceCounter();
    const long draws = s.renderer->drawCalls();
    const int framesBefore = s.driver->frames();
    const std::string scene = s.engine->scenes().currentName();
    const bool more = s.driver->runOneFrame();
    if (s.driver->frames() > framesBefore) {
        double cpuMicros = static_cast<double>(std::clock() - cpu) * 1e6 / CLOCKS_PER_SEC;
        double wallMicros = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1e6 /
                            static_cast<double>(SDL_GetPerformanceFrequency());
        std::fprintf(s.frameLog, "%s %.0f %.0f %ld\n", scene.c_str(), cpuMicros, wallMicros,
                     s.renderer->drawCalls() - draws);
    }
    return more;
}

WindowGame* WindowGame::current() { return openGame; }

void WindowGame::writeState(std::string& out) const {
    nlohmann::json state = nlohmann::json::object();
    if (s_->driver) {
        rt::World& world = s_->engine->world();
        state["scene"] = s_->engine->scenes().currentName();
        state["frames"] = s_->driver->frames();
        state["framesDrawn"] = s_->framesDrawn;
        state["screen"] = {world.screen().width, world.screen().height};
        state["drawn"] = {s_->renderer->drawnWidth(), s_->renderer->drawnHeight()};
        state["timeScale"] = world.timeScale();
        const rt::World::Insets& safe = world.safeArea();
        state["safeArea"] = {safe.left, safe.top, safe.right, safe.bottom};
        // Each value as itself: the file's {"int": 3} is 3 here.
        const nlohmann::json saved = s_->engine->store().toJson();
        nlohmann::json store = nlohmann::json::object();
        for (const auto& [key, typed] : saved.items())
            if (typed.is_object() && !typed.empty()) store[key] = typed.begin().value();
        state["store"] = std::move(store);
        state["unsaved"] = s_->engine->store().dirty();  // changes not yet written out
        // What a finger can press now, in pixels: x, y, width, height as drawn.
        nlohmann::json widgets = nlohmann::json::array();
        for (const rt::UiSystem::Touchable& t : world.system<rt::UiSystem>().touchables())
            widgets.push_back({{"id", t.widget->object().name()}, {"rect", {t.rect.x, t.rect.y, t.rect.w, t.rect.h}}});
        state["widgets"] = std::move(widgets);
        bool hint = false;
        for (const rt::GameObject* o : world.objects())
            if (rt::Ref<TurnPhoneHint> h = o->getComponent<TurnPhoneHint>(); h && h->shown) hint = true;
        state["turnHint"] = hint;
        // The interface layers on the screen, by object name, front last.
        nlohmann::json layers = nlohmann::json::array();
        for (const rt::GameObject* object : world.objects())
            if (object->activeInHierarchy() && object->getComponent<rt::Canvas>()) layers.push_back(object->name());
        state["layers"] = std::move(layers);
        // Whether the level being played has a ghost to race (the runs the app keeps).
        const auto& levels = scene::kLevelScenes;
        const auto level = std::find(levels.begin(), levels.end(), s_->engine->scenes().currentName());
        if (LevelRuns* runs = LevelRuns::current(); runs && level != levels.end()) {
            state["ghost"] = runs->ghost(static_cast<int>(level - levels.begin()) + 1) != nullptr;
            int parts = 0;  // the ghost's, drawn in the last frame
            for (const rt::GameObject* object : world.objects())
                if (const GhostRunner* ghost = object->getComponent<GhostRunner>().get(); ghost && object->activeInHierarchy())
                    parts += ghost->partsShown();
            state["ghostParts"] = parts;
        }
        // No replay of a run under way or waiting: each run that ended is checked, and kept
        // or reported.
        if (s_->runs) state["runsIdle"] = s_->runs->idle();
        // What the interface shows, by object name; a name several texts share is left out,
        // as it names none of them.
        nlohmann::json texts = nlohmann::json::object();
        std::vector<std::string> shared;
        for (const rt::GameObject* object : world.objects()) {
            const rt::Text* text = object->getComponent<rt::Text>().get();
            if (!text || !object->activeInHierarchy() || text->text().empty()) continue;
            if (texts.contains(object->name())) shared.push_back(object->name());
            else texts[object->name()] = text->text();
        }
        for (const std::string& name : shared) texts.erase(name);
        state["texts"] = std::move(texts);
        if (const ProgressFiles* transfer = s_->transfer.get()) {
            state["transfer"] = {{"filesGiven", transfer->filesGiven()},
                                 {"waiting", transfer->waiting() != nullptr},
                                 {"refusal", transfer->refusal()}};
        }
        if (rt::ObjectRef player = world.findWithTag("Player")) {
            const rt::Vec3 p = player->position();
            state["x"] = p.x;
            state["y"] = p.y;
        }
    }
    out = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WindowGame::setFocus(bool focused) {
    if (!s_->devices) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // At once rather than with the next frame's events: a hidden page gets no more frames.
    s_->devices->handle(event);
}

bool WindowGame::upright() const { return s_->engine && TurnPhoneHint::upright(s_->engine->world()); }

void WindowGame::setSafeArea(float left, float top, float right, float bottom) {
    if (!s_->engine || !s_->window) return;
    const float k = s_->pixelsPerPoint();
    s_->engine->world().setSafeArea({left * k, top * k, right * k, bottom * k});
}

void WindowGame::keepProgress() {
    if (s_->engine) s_->engine->saveNow();
    rt::platform::keepProgress();
}

bool WindowGame::back() {
    if (!s_->engine) return false;
    rt::World& world = s_->engine->world();
    rt::UiSystem& ui = world.system<rt::UiSystem>();
    const bool inLevel = static_cast<bool>(world.findWithTag(tag::Player));
    // Over a paused level the back gesture pauses no further, and never resumes.
    if (inLevel && ui.takesKeys()) return true;
    if (ui.clickPauseControl()) return true;
    // A scene without a back control that is not the first one still is the game's.
    return s_->engine->scenes().currentName() != s_->first;
}
ProgressFiles* WindowGame::progressFiles() const { return s_->transfer.get(); }

int WindowGame::close() {
    Session& s = *s_;
    if (s.closed) return s.status;
    s.closed = true;
    if (openGame == this) openGame = nullptr;
    if (s.transfer && ProgressTransfer::current() == s.transfer.get()) ProgressTransfer::install(nullptr);
    if (s.driver) {
        rt::World& world = s.engine->world();
        world.system<rt::Drawing>().setTarget(nullptr, nullptr);
        world.audio().setBackend(nullptr);
        if (s.recorder) {
            const std::string text =
                s.recorder->recording(recordingHeader(s.options, s.first, s.recorder->frames(), s.startScreen));
            if (std::string error; !rt::writeTextFile(s.options.recordFile, text, error)) {
                std::fprintf(stderr, "mirage: cannot write the recording '%s': %s\n", s.options.recordFile.c_str(),
                             error.c_str());
                s.status = 1;
            }
        }
    } else {
        s.status = 1;  // it never started
    }
    if (s.frameLog) std::fclose(s.frameLog);
    s.frameLog = nullptr;
    s.driver.reset();
    s.recorder.reset();
    if (LevelRuns::current() == s.runs.get()) LevelRuns::install(nullptr);
    s.runs.reset();
    s.devices.reset();
    s.sound.reset();
    s.painter.reset();
    s.renderer.reset();
    if (s.engine) s.engine->saveNow();
    if (s.sdl) SDL_DestroyRenderer(s.sdl);
    if (s.window) SDL_DestroyWindow(s.window);
    s.sdl = nullptr;
    s.window = nullptr;
    if (s.sdlStarted) SDL_Quit();
    return s.status;
}

std::string WindowGame::lastRunText() const { return s_->runs ? s_->runs->lastRunText() : std::string(); }

namespace {
bool parseShared(const std::string& text, rt::Run& run, std::string& why) {
    if (rt::parseRun(text, "the run", run, why)) return true;
    why = "it is not a run: " + why;
    return false;
}
}  // namespace

std::string WindowGame::raceRun(const std::string& text) {
    Session& s = *s_;
    rt::Run run;
    std::string why;
    if (!s.runs) return "runs are not kept here";
    if (!parseShared(text, run, why) || !s.runs->raceNext(run, why)) return why;
    s.engine->scenes().load(run.scene);
    return "";
}

std::string WindowGame::playLevel(const std::string& scene, const std::string& script) {
    Session& s = *s_;
    if (!s.runs || !s.driver || s.replayable) return "runs are not kept here";
    const int level = levelOf(scene);
    if (level == 0) return "'" + scene + "' is no level";
    rt::Store& store = s.engine->world().store();
    if (level >= key::kFirstLocked && store.getFloat(key::unlock(level)) != 1)
        return "level " + std::to_string(level) + " is not open yet";
    rt::InputScript parsed;
    if (std::string error; !parsed.parse(script, "the level's script", error)) return error;
    // The script playing now goes first: the new one's frames count from its own run.
    s.driver->setScript(&s.script);
    s.levelScript = std::move(parsed);
    s.levelScene = scene;
    s.levelScriptWaits = true;
    // As the quick restart starts a level: afresh, not at a checkpoint, unpaused.
    store.setFloat(key::adson, 0);
    s.engine->world().setTimeScale(1);
    s.engine->scenes().load(scene);
    return "";
}

std::string WindowGame::watchRun(const std::string& text) {
    Session& s = *s_;
    rt::Run run;
    std::string why;
    if (!s.runs) return "runs are not kept here";
    if (!parseShared(text, run, why) || !s.runs->playable(run, why)) return why;
    // The game as it was started comes back after the run's last frame.
    afterWatch_ = s.options;
    PlayOptions watching = watchOptions(run, s.options.contentDir, "the run watched");
    close();
    s_ = std::make_unique<Session>(s.registry, std::move(watching));
    if (!open()) return "the run could not be started";
    return "";
}

PlayOptions watchOptions(const rt::Run& run, const std::string& contentDir, const std::string& name) {
    PlayOptions p;
    p.contentDir = contentDir;
    startAsRun(run, p);
    p.frames = run.frames;
    p.inputText = run.script();
    p.inputName = name;
    p.keepRuns = false;
    for (const rt::RunSetting& setting : run.settings) p.storeFloats.emplace_back(setting.key, setting.value);
    return p;
}

int play(const rt::Registry& registry, const PlayOptions& options) {
    // Shared with the frames, which a browser runs after this returns.
    auto game = std::make_shared<WindowGame>(registry, options);
    if (!game->open()) return game->close();
    return rt::platform::runFrames([game] { return game->runOneFrame(); }, [game] { return game->close(); });
}

}  // namespace mirage

// The browser: no threads, an IndexedDB-backed save folder, frames on the display's
// schedule.
//
// The save folder is mounted and filled from IndexedDB by web/pre.js (next to this
// file) before main() runs (a run dependency holds main back until IndexedDB has
// answered), so the store's first read sees what an earlier visit wrote. The store
// writes as everywhere (temp file, rename, backup) into the in-memory folder; its last
// step, making the folder durable, is where the browser copies the folder to IndexedDB.
// pre.js knows neither the folder nor the file's format: it asks the functions at the
// end of this file.
//
// Content comes in packs the page downloads (web/content.js): the menus' before main()
// runs, a scene's when the scene is first asked for. The page answers for the files;
// this file only asks it (WebContentArrival).
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/content/ContentArrival.h"
#include "runtime/platform/Platform.h"
#include "runtime/store/FileOps.h"
#include "runtime/store/StoreFile.h"

namespace rt::platform {
namespace {

constexpr std::string_view kSaveFolder = "/save/";

// Constant data, whole at the module's start: pre.js asks for it to mount the folder,
// before the module's constructors have run.
constexpr auto kProgressFile = [] {
    std::array<char, kSaveFolder.size() + kProgressFileName.size() + 1> path{};
    std::copy(kProgressFileName.begin(), kProgressFileName.end(),
              std::copy(kSaveFolder.begin(), kSaveFolder.end(), path.begin()));
    return path;
}();

class BrowserSaveOps final : public PosixFileOps {
public:
    int syncDir(const std::string& dir) override {
        const int err = PosixFileOps::syncDir(dir);
        if (err == 0) keepProgress();
        return err;
    }
};

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
};

// The device's own pixels per CSS pixel (emscripten_get_device_pixel_ratio gives SDL
// the canvas's: runtime/platform/web/library.js).
double devicePixelRatio() {
    return EM_ASM_DOUBLE({ return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0; });
}

// SDL sizes the canvas at the canvas's pixel ratio when the page is resized; a change of
// the ratio alone (browser zoom, a window moved to another screen, another draw divisor)
// resizes nothing and is not always announced, so each frame compares it and passes a
// change on as a resize.
void followPixelRatio() {
    static double ratio = 0;
    const double now = emscripten_get_device_pixel_ratio();
    if (now == ratio) return;
    const bool first = ratio == 0;
    ratio = now;
    if (!first) EM_ASM({ window.dispatchEvent(new Event('resize')); });
}

// Asks the page's content loader, Module.mirageContent; a page without one (a test's
// page of its own) put every file in before main(), so everything is here.
class WebContentArrival final : public ContentArrival {
public:
    bool willCome(std::string_view file) const override {
        const std::string path(file);
        return EM_ASM_INT({ return Module.mirageContent ? (Module.mirageContent.willCome(UTF8ToString($0)) ? 1 : 0) : 0; },
                          path.c_str()) != 0;
    }
    Status need(std::string_view scene) override {
        const std::string name(scene);
        // The page's answer: 2 here, -1 failed, else the fraction downloaded so far.
        const double answer = EM_ASM_DOUBLE({ return Module.mirageContent ? Module.mirageContent.need(UTF8ToString($0)) : 2; },
                                            name.c_str());
        if (answer >= 2) return {State::Here, 1};
        if (answer < 0) return {State::Failed, 0};
        return {State::Coming, static_cast<float>(answer)};
    }
    uint64_t arrivals() const override {
        return static_cast<uint64_t>(EM_ASM_DOUBLE({ return Module.mirageContent ? Module.mirageContent.arrivals() : 0; }));
    }
};

void runFrame(void* arg) {
    Frames& f = *static_cast<Frames*>(arg);
    followPixelRatio();
    if (f.frame()) return;
    emscripten_cancel_main_loop();
    f.finish();
}

}  // namespace

SceneManager::LoadMode windowLoadMode() { return SceneManager::LoadMode::Sliced; }

std::string progressFile() { return kProgressFile.data(); }

FileOps& saveFileOps() {
    static BrowserSaveOps ops;
    return ops;
}

bool loadsPicturesAhead() { return true; }

bool pacesFrames() { return true; }

ScreenPixels screenPixels(SDL_Renderer* renderer) {
    ScreenPixels s;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return s;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // As SDL multiplies them for a canvas of every device pixel (in float, then cut).
    const auto ratio = static_cast<float>(devicePixelRatio());
    s.width = static_cast<int>(static_cast<float>(w) * ratio);
    s.height = static_cast<int>(static_cast<float>(h) * ratio);
    return s;
}

void setDrawDivisor(int divisor) {
    // library.js (next to this file) gives SDL the canvas's pixels per CSS pixel by it; the next frame's
    // followPixelRatio sees the change and has SDL size the canvas again.
    EM_ASM({ Module.mirageDrawDivisor = $0; }, divisor < 1 ? 1 : divisor);
}

void returnFreedMemory() {}

// 44 CSS pixels: what browsers and phone makers ask of a control a finger presses.
float touchTargetPixels(SDL_Window*) {
    constexpr double kCssPixels = 44;
    return static_cast<float>(kCssPixels * devicePixelRatio());
}

ContentArrival* contentArrival() {
    static WebContentArrival arrival;
    return &arrival;
}

void keepProgress() {
    EM_ASM({
        if (Module.mirageKeepProgress) Module.mirageKeepProgress();
    });
}

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    // The page lives on after this call, and so must the frames.
    static Frames frames;
    frames = {std::move(frame), std::move(finish)};
    // 0: on the display's own schedule (requestAnimationFrame), one game frame per
    // picture; 1: this call does not return, as the desktop's loop would not.
    emscripten_set_main_loop_arg(runFrame, &frames, 0, 1);
    return 0;
}

}  // namespace rt::platform

extern "C" {

// The progress file's path, for pre.js.
EMSCRIPTEN_KEEPALIVE const char* mirage_progress_file() { return rt::platform::kProgressFile.data(); }

// 1 when the `size` bytes at `bytes` are a progress file the store would load, else 0.
EMSCRIPTEN_KEEPALIVE int mirage_is_progress_file(const char* bytes, int size) {
    const auto length = static_cast<std::size_t>(size);
    rt::StoreValues values;
    std::string problem;
    return length <= rt::storefile::kMaxFileBytes && rt::storefile::decode({bytes, length}, values, problem) ? 1 : 0;
}

}

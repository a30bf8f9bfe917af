// The browser: no threads, an IndexedDB-backed save folder, frames on the display's
// schedule.
//
// The save folder is mounted and filled from IndexedDB by web/pre.js (next to this
// file) before main() runs (a run dependency holds main back until IndexedDB has
// answered), so the store's first read sees what an earlier visit wrote. The store
// writes as everywhere (temp file, rename, backup) into the in-memory folder; its last
// step, making the folder durable, is where the browser copies the folder to IndexedDB.
#include <emscripten.h>

#include "runtime/platform/Platform.h"
#include "runtime/store/FileOps.h"

namespace rt::platform {
namespace {

// The folder runtime/platform/web/pre.js mounts.
constexpr const char* kSaveFolder = "/save/";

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

// SDL sizes the canvas at the device pixel ratio when the page is resized; a change of
// the ratio alone (browser zoom, a window moved to another screen) resizes nothing and
// is not always announced, so each frame compares it and passes a change on as a resize.
void followPixelRatio() {
    static double ratio = 0;
    const double now = emscripten_get_device_pixel_ratio();
    if (now == ratio) return;
    const bool first = ratio == 0;
    ratio = now;
    if (!first) EM_ASM({ window.dispatchEvent(new Event('resize')); });
}

void runFrame(void* arg) {
    Frames& f = *static_cast<Frames*>(arg);
    followPixelRatio();
    if (f.frame()) return;
    emscripten_cancel_main_loop();
    f.finish();
}

}  // namespace

SceneManager::LoadMode windowLoadMode() { return SceneManager::LoadMode::Sliced; }

std::string saveFolder() { return kSaveFolder; }

FileOps& saveFileOps() {
    static BrowserSaveOps ops;
    return ops;
}

bool loadsPicturesAhead() { return true; }

bool pacesFrames() { return true; }

bool keepsShownPicture() { return false; }

void returnFreedMemory() {}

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

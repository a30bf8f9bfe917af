// The desktop: threads for loading, SDL's per-user folder for progress, a plain loop.
#include <SDL.h>

#include "runtime/platform/Platform.h"
#include "runtime/store/FileOps.h"

namespace rt::platform {

SceneManager::LoadMode windowLoadMode() { return SceneManager::LoadMode::Background; }

std::string saveFolder() {
    char* dir = SDL_GetPrefPath("mirage", "mirage-run");
    if (!dir) return {};
    std::string folder(dir);
    SDL_free(dir);
    return folder;
}

FileOps& saveFileOps() { return systemFileOps(); }

bool loadsPicturesAhead() { return false; }

void keepProgress() {}

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

}  // namespace rt::platform

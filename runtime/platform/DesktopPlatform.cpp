// The desktop: threads for loading, the user's data folder for progress, a plain loop.
#include <SDL.h>

#include <cstdlib>  // defines __GLIBC__ where it applies

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "runtime/platform/Platform.h"
#include "runtime/store/FileOps.h"
#include "runtime/store/SaveFolder.h"

namespace rt::platform {

SceneManager::LoadMode windowLoadMode() { return SceneManager::LoadMode::Background; }

namespace {

std::string saveFolder() {
#ifdef _WIN32
    // Windows has no XDG folders; SDL knows its per-user application data folder.
    char* dir = SDL_GetPrefPath("mirage", "mirage-run");
    if (!dir) return {};
    std::string folder(dir);
    SDL_free(dir);
    return folder;
#else
    return userSaveFolder();
#endif
}

}  // namespace

std::string progressFile() {
    const std::string folder = saveFolder();
    return folder.empty() ? std::string() : folder + std::string(kProgressFileName);
}

FileOps& saveFileOps() { return systemFileOps(); }

bool loadsPicturesAhead() { return false; }

bool pacesFrames() { return false; }

ScreenPixels screenPixels(SDL_Renderer* renderer) {
    ScreenPixels s;
    SDL_GetRendererOutputSize(renderer, &s.width, &s.height);
    return s;
}

// The renderer's own buffer does it all (Renderer::setDivisor).
void setDrawDivisor(int) {}

void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keepProgress() {}

ContentArrival* contentArrival() { return nullptr; }

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

}  // namespace rt::platform

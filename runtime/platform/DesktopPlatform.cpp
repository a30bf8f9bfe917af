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

float touchTargetPixels(SDL_Window* window) {
    // 7 mm, a fingertip's press. SDL gives the display's dots per inch in the window's
    // points; a high-DPI drawable has more pixels per point.
    constexpr float kMillimetres = 7.0f, kPerInch = 25.4f;
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0, across = 0, down = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &across, &down) != 0 || down <= 0) return 0;
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window, &unused, &points);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &unused, &pixels);
    const float pixelsPerPoint = points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1;
    return down * kMillimetres / kPerInch * pixelsPerPoint;
}

ContentArrival* contentArrival() { return nullptr; }

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

}  // namespace rt::platform

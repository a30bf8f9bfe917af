// Preloaded into a game (LD_PRELOAD) to note when its first frame is shown: the first
// SDL_RenderPresent or SDL_GL_SwapWindow writes the system's monotonic clock, in
// seconds, to the file named by MIRAGE_FIRST_FRAME_FILE. It works the same for our
// game and for any other SDL2 game, so their launch times compare.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;

namespace {

void noteFirstFrame() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("MIRAGE_FIRST_FRAME_FILE");
    if (!file) return;
    if (std::FILE* f = std::fopen(file, "w")) {
        std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(f);
    }
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    noteFirstFrame();
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto real = next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    noteFirstFrame();
}

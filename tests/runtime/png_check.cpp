// png_check FILE WIDTH HEIGHT: succeeds when FILE is a PNG of that size whose pixels are
// not all one colour (a window that drew nothing, or only its background, fails).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!s) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    if (s->w != std::atoi(argv[2]) || s->h != std::atoi(argv[3])) {
        std::fprintf(stderr, "png_check: %s is %d x %d, expected %s x %s\n", argv[1], s->w, s->h, argv[2], argv[3]);
        status = 1;
    } else {
        const auto* first = static_cast<const Uint32*>(s->pixels);
        bool flat = true;
        for (int y = 0; flat && y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; flat && x < s->w; ++x) flat = row[x] == *first;
        }
        if (flat) {
            std::fprintf(stderr, "png_check: %s is one flat colour\n", argv[1]);
            status = 1;
        }
    }
    SDL_FreeSurface(s);
    return status;
}

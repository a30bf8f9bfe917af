// png_check FILE WIDTH HEIGHT: succeeds when FILE is a PNG of that size whose pixels are
// not all one colour (a window that drew nothing, or only its background, fails), whose
// top tenth is sky (bluer than red on average) and whose bottom tenth is sand (redder
// than blue): the demo scene's sky and tiled ground were drawn where they belong.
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
        // Average red and blue of a band of rows.
        auto band = [s](int from, int to, double& red, double& blue) {
            red = blue = 0;
            long n = 0;
            for (int y = from; y < to; ++y) {
                const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < s->w; ++x, ++n) {
                    red += row[4 * x];
                    blue += row[4 * x + 2];
                }
            }
            red /= static_cast<double>(n);
            blue /= static_cast<double>(n);
        };
        double r = 0, b = 0;
        band(0, s->h / 10, r, b);
        if (!(b > r + 20)) {
            std::fprintf(stderr, "png_check: the top of %s is not sky (red %.0f, blue %.0f)\n", argv[1], r, b);
            status = 1;
        }
        band(s->h - s->h / 10, s->h, r, b);
        if (!(r > b + 20)) {
            std::fprintf(stderr, "png_check: the bottom of %s is not sand (red %.0f, blue %.0f)\n", argv[1], r, b);
            status = 1;
        }
    }
    SDL_FreeSurface(s);
    return status;
}

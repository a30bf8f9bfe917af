// A PNG's header, read and checked before any decoder sees the file: the signature and
// the IHDR chunk (size, bit depth, colour type), and the size against what the game is
// willing to decode. A header can lie: 74 bytes may claim 20000 x 20000 pixels, and a
// decoder allocates the 1.6 GB that takes before it finds the pixels missing, so the size
// is refused first (docs/art-conventions.md lists the limits).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

struct PictureHeader {
    int width = 0;  // pixels
    int height = 0;
    int bitDepth = 0;    // bits per channel (or per palette index)
    int colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
};

// How large a picture may be.
struct PictureLimits {
    // Always: 4096 x 4096 pixels (64 MiB decoded as RGBA), room for a 4K background and
    // about ninety times the game's largest picture (a 512 x 360 sky).
    static constexpr long long kPixelBudget = 4096LL * 4096;
    // The largest texture of the renderer that will draw it; 0 where none is known (the
    // headless runner, the validator, a renderer that sets no limit).
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
};

// The bytes a header takes: the 8-byte signature and the 25-byte IHDR chunk.
constexpr size_t kPngHeaderBytes = 33;

// False, with the reason, when a picture of this size is over `limits`.
bool checkPictureSize(long long width, long long height, const PictureLimits& limits, std::string& why);
// Reads the header from a file's first bytes. False, with the reason (for a message that
// names the file), when they are not a whole and sane PNG header or the size is over
// `limits`.
bool readPictureHeader(std::string_view start, const PictureLimits& limits, PictureHeader& out, std::string& why);
// The same from the file at `path`; also false when it is missing or cannot be read.
bool readPictureFile(const std::string& path, const PictureLimits& limits, PictureHeader& out, std::string& why);

}  // namespace rt

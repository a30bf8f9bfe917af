/*
 * Decides from the first 33 bytes of a PNG whether a decoder should see the picture at all. The
 * file form fetches those bytes and passes them to the byte form, which checks signature, length,
 * IHDR and field values in that order, then the size against the limits. The first check that
 * fails writes its reason and ends the run, so later checks rely on what earlier ones proved.
 */
#include "runtime/render/PictureHeader.h"

#include <algorithm>
#include <cstdint>

#include "runtime/content/FileStart.h"

namespace rt {

namespace {

// Big-endian, as PNG stores numbers: bytes 00 00 02 00 give 512. The length is not checked here,
// so the caller must hold at least at + 4 bytes. Going through unsigned char keeps a byte such as
// 0x89 from turning negative where char is signed.
uint32_t be32(std::string_view b, size_t at) {
    auto u = [&](size_t i) { return uint32_t{static_cast<unsigned char>(b[at + i])}; };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// The bit depths the PNG format allows for each colour type.
bool saneDepth(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

std::string size(long long w, long long h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

bool checkPictureSize(long long width, long long height, const PictureLimits& limits, std::string& why) {
    // Sides up to 2^31 - 1 multiply to less than 2^62, which long long holds. Exactly 4096 x 4096
    // still passes.
    if (width * height > PictureLimits::kPixelBudget) {
        why = size(width, height) + " pixels is more than the " + std::to_string(PictureLimits::kPixelBudget) +
              " (4096 x 4096) a picture may have";
        return false;
    }
    const bool wide = limits.maxTextureWidth > 0 && width > limits.maxTextureWidth;
    const bool tall = limits.maxTextureHeight > 0 && height > limits.maxTextureHeight;
    if (wide || tall) {
        why = size(width, height) + " pixels is more than the largest texture this renderer takes (" +
              size(limits.maxTextureWidth, limits.maxTextureHeight) + ")";
        return false;
    }
    return true;
}

bool readPictureHeader(std::string_view start, const PictureLimits& limits, PictureHeader& out, std::string& why) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (start.empty()) {
        why = "the file is empty";
        return false;
    }
    // Compares only as many bytes as the file has, so a 3-byte file that starts like a PNG is
    // reported below as cut short.
    if (start.substr(0, signature.size()) != signature.substr(0, std::min(start.size(), signature.size()))) {
        why = "not a PNG file (it does not begin with the PNG signature)";
        return false;
    }
    if (start.size() < kPngHeaderBytes) {
        why = "the file ends after " + std::to_string(start.size()) + " bytes, inside the PNG header (" +
              std::to_string(kPngHeaderBytes) + " bytes)";
        return false;
    }
    // Bytes 8 to 11 hold the chunk's length, 12 to 15 its type.
    if (start.substr(12, 4) != "IHDR" || be32(start, 8) != 13) {
        why = "the PNG header is damaged (its first chunk is not a 13-byte IHDR)";
        return false;
    }
    const uint32_t w = be32(start, 16), h = be32(start, 20);
    const int depth = static_cast<unsigned char>(start[24]), colour = static_cast<unsigned char>(start[25]);
    const int compression = static_cast<unsigned char>(start[26]), filter = static_cast<unsigned char>(start[27]),
              interlace = static_cast<unsigned char>(start[28]);
    // The format caps each side at 2^31 - 1.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        why = "the PNG header gives an impossible size of " + size(w, h) + " pixels";
        return false;
    }
    if (!saneDepth(colour, depth) || compression != 0 || filter != 0 || interlace > 1) {
        why = "the PNG header is damaged (bit depth " + std::to_string(depth) + ", colour type " +
              std::to_string(colour) + ", compression " + std::to_string(compression) + ", filter " +
              std::to_string(filter) + ", interlace " + std::to_string(interlace) + ")";
        return false;
    }
    if (!checkPictureSize(w, h, limits, why)) return false;
    // Both sides fit an int after the 2^31 - 1 check; on failure out stays untouched.
    out = {static_cast<int>(w), static_cast<int>(h), depth, colour};
    return true;
}

bool readPictureFile(const std::string& path, const PictureLimits& limits, PictureHeader& out, std::string& why) {
    FileStart start;
    return readFileStart(path, kPngHeaderBytes, start, why) && readPictureHeader(start.bytes, limits, out, why);
}

}  // namespace rt

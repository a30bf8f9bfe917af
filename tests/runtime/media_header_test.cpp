// Picture and sound headers, read before anything is decoded: small crafted files of each
// kind of fault, and the shapes the game's own files take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/audio/SoundHeader.h"
#include "runtime/render/PictureHeader.h"

namespace {

// A header that passes (no refusal given), or is refused for a reason that says `refusal`.
void expectVerdict(bool ok, const std::string& why, const char* refusal) {
    // A null `refusal` has to return here, because the search below would otherwise be handed a
    // null pointer. A refused row is matched on a part of its message, so the reader's wording
    // around that part can change without breaking the row.
    if (!refusal) {
        EXPECT_TRUE(ok) << why;
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(why.find(refusal), std::string::npos) << why;
}

// PNG stores its integers high byte first, so 512 goes out as 00 00 02 00. The mask keeps one byte
// per step.
void be32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A PNG's signature and IHDR chunk (a zero checksum: the reader does not need it), then
// `rest` in place of the picture's data.
std::string png(uint32_t w, uint32_t h, int depth = 8, int colour = 6, std::string rest = "", uint32_t length = 13,
                const char* type = "IHDR") {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // `length` is only what the chunk claims. The thirteen bytes of fields (4 + 4 + 5) are written
    // whatever it says, so a row can falsify the length alone and leave the rest of the header
    // whole.
    be32(s, length);
    s += type;
    be32(s, w);
    be32(s, h);
    // Depth and colour type go in as raw bytes, not digits; the three zeros are the compression,
    // filter and interlace methods.
    s += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
    be32(s, 0);
    // Without `rest` the result is 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of fields
    // and 4 of checksum. The rows that cut the file count on this: 32 bytes is one short of a full
    // header.
    return s + rest;
}

struct PictureCase {
    const char* name;
    std::string bytes;
    rt::PictureLimits limits;
    const char* refusal;  // a part of the reason, or null for a header that passes
};

TEST(PictureHeader, RefusesWhatIsNotAWholeSanePngWithinTheLimits) {
    // `none` sets no texture size of its own, yet the pixel budget still holds under it: 4096 x
    // 4096 is exactly 16777216 and passes, while 4097 x 4096 is 16781312 and does not. The rows
    // under `gpu` stay far below that budget (8193 x 32 is 262176), so a refusal there can come
    // only from the side limits.
    const rt::PictureLimits none, gpu{8192, 4096};
    // The 74-byte file of a 20000 x 20000 picture: a header and a few bytes of "pixels".
    const std::string liar = png(20000, 20000, 8, 6, std::string(41, 'x'));
    // 33 bytes of header and 41 of filler.
    ASSERT_EQ(liar.size(), 74u);
    const PictureCase cases[] = {
        {"a picture of the game's own kind", png(512, 360), none, nullptr},
        {"a grey picture of one bit per pixel", png(3, 1, 1, 0), none, nullptr},
        {"exactly the pixel budget", png(4096, 4096), none, nullptr},
        {"within the renderer's largest texture", png(8192, 32), gpu, nullptr},
        {"a small file that says 20000 x 20000", liar, none, "20000 x 20000 pixels is more than the 16777216"},
        {"one pixel over the budget", png(4097, 4096), none, "is more than the 16777216"},
        {"wider than the renderer's largest texture", png(8193, 32), gpu, "largest texture this renderer takes (8192 x 4096)"},
        {"taller than it", png(32, 4097), gpu, "32 x 4097 pixels is more than the largest texture"},
        {"no width", png(0, 16), none, "impossible size of 0 x 16"},
        {"no height", png(16, 0), none, "impossible size of 16 x 0"},
        {"a side beyond what PNG allows", png(0x80000000u, 1), none, "impossible size"},
        {"empty", "", none, "the file is empty"},
        {"cut inside the signature", png(16, 16).substr(0, 5), none, "ends after 5 bytes, inside the PNG header"},
        {"cut inside the header", png(16, 16).substr(0, 32), none, "ends after 32 bytes, inside the PNG header"},
        {"another format", "GIF89a" + std::string(40, '\0'), none, "not a PNG file"},
        {"a damaged signature", "\x89PNG\r\n\x1a\r" + png(16, 16).substr(8), none, "not a PNG file"},
        {"a first chunk that is not IHDR", png(16, 16, 8, 6, "", 13, "IDAT"), none, "not a 13-byte IHDR"},
        {"an IHDR of the wrong length", png(16, 16, 8, 6, "", 12), none, "not a 13-byte IHDR"},
        {"a bit depth the colour type cannot have", png(16, 16, 4, 6), none, "bit depth 4, colour type 6"},
        {"an unknown colour type", png(16, 16, 8, 5), none, "colour type 5"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a reason left by one refusal cannot satisfy the next row's
        // search.
        rt::PictureHeader h;
        std::string why;
        // `why` is filled by the first argument and read through the second. This works in
        // whichever order the arguments are evaluated, because expectVerdict takes the string by
        // reference; taken by value, it could be copied while still empty.
        expectVerdict(rt::readPictureHeader(c.bytes, c.limits, h, why), why, c.refusal);
    }
    rt::PictureHeader h;
    std::string why;
    // The four values differ from one another, so fields read from the wrong place or swapped
    // would show up.
    ASSERT_TRUE(rt::readPictureHeader(png(96, 32, 16, 2), none, h, why)) << why;
    EXPECT_EQ(h.width, 96);
    EXPECT_EQ(h.height, 32);
    EXPECT_EQ(h.bitDepth, 16);
    EXPECT_EQ(h.colourType, 2);
}

// RIFF and Vorbis store integers low byte first: 44100 (0xAC44) in two bytes is 44 AC. Bits above
// the `bytes` asked for are dropped.
void le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The fields of a WAV file's fmt chunk, and what follows it.
struct Wav {
    // Both the length written in the chunk and, up to a cap, the size of its body.
    uint32_t fmtBytes = 16;
    uint16_t tag = 1, channels = 1;
    uint32_t rate = 44100;
    uint16_t blockAlign = 2, bits = 16;
    // Kept apart from `samples` so that a file can claim more than it holds.
    uint32_t dataBytes = 8;  // what the data chunk says
    size_t samples = 8;      // the bytes of samples the file holds
    // Inserted as is, so it must bring its own chunk header and, after an odd length, the pad
    // byte: the LIST row has 3 bytes of content and one of padding.
    std::string before;      // chunks ahead of fmt
    bool dataFirst = false;

    // With the defaults this gives 52 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header
    // and 8 of samples. The cut rows rely on these offsets; 36 is the end of fmt, and 30 falls
    // inside it.
    std::string bytes() const {
        std::string fmt = "fmt ";
        le(fmt, fmtBytes, 4);
        // The byte rate is derived, so changing the rate or block size in a row leaves it
        // consistent.
        le(fmt, tag, 2), le(fmt, channels, 2), le(fmt, rate, 4), le(fmt, rate * blockAlign, 4);
        le(fmt, blockAlign, 2), le(fmt, bits, 2);
        // The 8 is the chunk's id and length. A `fmtBytes` of 14 cuts off the bits field, a larger
        // one pads with zeros, and the cap keeps a huge claimed length from allocating that much.
        fmt.resize(8 + std::min<uint32_t>(fmtBytes, 64), '\0');
        std::string data = "data";
        le(data, dataBytes, 4);
        data += std::string(samples, '\0');
        std::string body = "WAVE" + before + (dataFirst ? data + fmt : fmt + data);
        std::string s = "RIFF";
        // RIFF's size leaves out its own first 8 bytes, so it is 44 for the default file of 52.
        le(s, static_cast<uint32_t>(body.size()), 4);
        return s + body;
    }
};

// An Ogg page holding a Vorbis identification header of these fields.
std::string ogg(int channels = 2, uint32_t rate = 44100, const char* codec = "\x01vorbis", int blocks = 0xb8,
                int flags = 0x02) {
    std::string s = "OggS";
    // Stream version 0, then the header type, where 0x02 marks the first page of a stream.
    s += {0, static_cast<char>(flags)};
    s += std::string(20, '\0');          // granule position, serial, sequence, checksum
    s += {1, 30};                        // one segment of 30 bytes
    // Exactly seven bytes are taken, so `codec` must have that many; a different length would
    // upset the 30 declared above.
    s += std::string(codec, 7);
    le(s, 0, 4);                          // version
    s += static_cast<char>(channels);
    le(s, rate, 4);
    s += std::string(12, '\0');           // bit rates
    // Each half of `blocks` is a power of two, the low half first: 0xb8 gives 2^8 and 2^11. The
    // row with 0x8b swaps them, so the first size exceeds the second.
    s += {static_cast<char>(blocks), 1};  // block sizes 256 and 2048, framing
    return s;
}

struct SoundCase {
    const char* name;
    std::string bytes;
    const char* refusal;  // a part of the reason, or null for a header that passes
    uint64_t fileSize = 0;  // 0: the size of `bytes`
};

TEST(SoundHeader, RefusesWhatIsNeitherASaneWavNorAnOggVorbisHeader) {
    // Every call starts from a default Wav, so a row states only what it changes and cannot affect
    // another row.
    auto wav = [](auto change) {
        Wav w;
        change(w);
        return w.bytes();
    };
    const std::string longWav = wav([](Wav&) {});
    // Strings with zero bytes inside are given an explicit length, since a plain literal would end
    // at the first zero.
    const SoundCase cases[] = {
        {"a WAV of the game's own kind", longWav, nullptr},
        {"a mono 8000 Hz WAV", wav([](Wav& w) { w.rate = 8000; }), nullptr},
        {"a stereo float WAV", wav([](Wav& w) { w.tag = 3, w.channels = 2, w.bits = 32, w.blockAlign = 8; }), nullptr},
        {"an IMA ADPCM WAV", wav([](Wav& w) { w.tag = 0x11, w.bits = 4, w.blockAlign = 256; }), nullptr},
        {"a WAV with a chunk ahead of fmt", wav([](Wav& w) { w.before = std::string("LIST\x03\0\0\0abc\0", 12); }),
         nullptr},
        {"an Ogg Vorbis stream", ogg(), nullptr},
        {"a data chunk larger than the file", wav([](Wav& w) { w.dataBytes = 2000000000; }),
         "data chunk says 2000000000 bytes, but only 8 follow it"},
        {"a file cut short inside its samples", longWav, "but only 4 follow it", longWav.size() - 4},
        {"no data chunk", longWav.substr(0, 36), "ends before its data chunk"},
        {"cut inside the fmt chunk", longWav.substr(0, 30), "ends inside its fmt chunk"},
        {"data before fmt", wav([](Wav& w) { w.dataFirst = true; }), "data chunk comes before any fmt chunk"},
        {"a short fmt chunk", wav([](Wav& w) { w.fmtBytes = 14; }), "fmt chunk is 14 bytes"},
        {"no channels", wav([](Wav& w) { w.channels = 0; }), "0 channels"},
        {"too many channels", wav([](Wav& w) { w.channels = 40; }), "40 channels"},
        {"a rate of one sample a second", wav([](Wav& w) { w.rate = 1; }), "a rate of 1 samples a second"},
        {"blocks that do not fit the samples", wav([](Wav& w) { w.blockAlign = 4; }), "16-bit samples in blocks of 4"},
        {"a sample size PCM does not have", wav([](Wav& w) { w.bits = 12, w.blockAlign = 1; }), "12-bit samples"},
        {"an encoding the game does not play", wav([](Wav& w) { w.tag = 0x55; }), "encoding 85 is none the game plays"},
        {"a RIFF file of another kind", std::string("RIFF\4\0\0\0AVI LIST", 16), "neither a WAV nor an Ogg Vorbis file"},
        {"empty", "", "the file is empty"},
        {"text", "not a sound", "neither a WAV nor an Ogg Vorbis file"},
        {"an Ogg stream of another codec", ogg(2, 48000, "OpusHea"), "holds no Vorbis stream"},
        {"an Ogg page that does not begin a stream", ogg(2, 44100, "\x01vorbis", 0xb8, 0), "first page is damaged"},
        {"an Ogg file cut inside its header", ogg().substr(0, 40), "holds no Vorbis stream"},
        {"a Vorbis stream with no channels", ogg(0), "Vorbis header gives 0 channels"},
        {"a Vorbis stream at 1 Hz", ogg(2, 1), "a rate of 1 samples a second"},
        {"Vorbis block sizes out of order", ogg(2, 44100, "\x01vorbis", 0x8b), "block sizes or framing"},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::SoundHeader h;
        std::string why;
        // The file size is passed separately from the bytes. The row cut short hands over all 52
        // bytes but says 48, which leaves 4 after the 44 bytes of headers. For the empty row both
        // readings of 0 agree.
        expectVerdict(rt::readSoundHeader(c.bytes, c.fileSize ? c.fileSize : c.bytes.size(), h, why), why, c.refusal);
    }
    rt::SoundHeader h;
    std::string why;
    // 58 is the full length of what ogg() builds: 28 bytes of page header and the 30-byte packet.
    // One channel at 22050 differs from the helper's defaults.
    ASSERT_TRUE(rt::readSoundHeader(ogg(1, 22050), 58, h, why)) << why;
    EXPECT_EQ(h.kind, rt::SoundHeader::Kind::Vorbis);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 22050);
}

}  // namespace

/*
 * Judges a sound by its first bytes and the file's size, and either fills a SoundHeader or gives a
 * reason for refusing it. readSoundFile fetches both and passes them to readSoundHeader, which
 * chooses the WAV or the Ogg reader by the magic bytes. Both readers put channels and rate through
 * saneLayout before they write `out`. A WAV fills `out` at its fmt chunk, before the data chunk is
 * judged, so the values count only when the result is true.
 */
#include "runtime/audio/SoundHeader.h"

#include "runtime/content/FileStart.h"

namespace rt {

namespace {

// Little-endian, taken from the highest byte down: the bytes 34 12 give 0x12 and then 0x1234. The
// cast keeps a byte of 0x80 or more from being sign-extended. Callers check beforehand that at +
// bytes lies within b.
uint32_t le(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The reason is taken by value, so a caller can build it from `why` itself (a prefix + why) before
// `why` is overwritten.
bool fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

bool saneLayout(int channels, uint32_t rate, std::string& why) {
    if (channels < 1 || channels > kMostSoundChannels)
        return fail(why, std::to_string(channels) + " channels (a sound has 1 to " +
                             std::to_string(kMostSoundChannels) + ")");
    if (rate < kLowestSoundRate || rate > kHighestSoundRate)
        return fail(why, "a rate of " + std::to_string(rate) + " samples a second (a sound has " +
                             std::to_string(kLowestSoundRate) + " to " + std::to_string(kHighestSoundRate) + ")");
    return true;
}

// The fmt chunk's body (16 bytes or more): the encodings SDL's WAV reader takes, with
// sane numbers.
bool readFmt(std::string_view fmt, SoundHeader& out, std::string& why) {
    uint32_t tag = le(fmt, 0, 2);
    const int channels = static_cast<int>(le(fmt, 2, 2));
    const uint32_t rate = le(fmt, 4, 4), blockAlign = le(fmt, 12, 2), bits = le(fmt, 14, 2);
    // Bytes 24 and 25 must be there to be read; a shorter body keeps 0xFFFE and is refused below
    // as an unknown encoding.
    if (tag == 0xFFFE && fmt.size() >= 26) tag = le(fmt, 24, 2);  // extensible: the sub-format's tag
    if (!saneLayout(channels, rate, why)) return fail(why, "the WAV fmt chunk gives " + why);
    const bool pcm = tag == 1, floating = tag == 3;
    if (pcm || floating) {
        const bool bitsOk = pcm ? bits == 8 || bits == 16 || bits == 24 || bits == 32 : bits == 32 || bits == 64;
        // A block holds one sample for each channel: 2 channels of 16 bits need blocks of 2 * 16 /
        // 8 = 4 bytes.
        if (!bitsOk || blockAlign != static_cast<uint32_t>(channels) * bits / 8)
            return fail(why, "the WAV fmt chunk gives " + std::to_string(bits) + "-bit samples in blocks of " +
                                 std::to_string(blockAlign) + " bytes for " + std::to_string(channels) + " channels");
    } else if (tag != 2 && tag != 6 && tag != 7 && tag != 0x11) {  // MS ADPCM, A-law, mu-law, IMA ADPCM
        return fail(why, "the WAV encoding " + std::to_string(tag) +
                             " is none the game plays (PCM, float, A-law, mu-law, ADPCM)");
    } else if (blockAlign == 0) {
        return fail(why, "the WAV fmt chunk gives blocks of 0 bytes");
    }
    out = {SoundHeader::Kind::Wav, channels, static_cast<int>(rate)};
    return true;
}

// RIFF chunks after "RIFFxxxxWAVE": fmt first, then data, whose size the file must hold.
// Offsets are 64-bit: a chunk's size may be anything, and a browser's size_t is 32 bits.
bool readWav(std::string_view start, uint64_t fileSize, SoundHeader& out, std::string& why) {
    bool haveFmt = false;
    for (uint64_t at = 12;;) {
        // Either the file itself ends here, or it goes on beyond the part that was read. Since
        // `at` grows by at least 8 a pass, this check also bounds the loop.
        if (at + 8 > start.size())
            return fail(why, at + 8 > fileSize ? "the WAV file ends before its data chunk"
                                               : "the WAV data chunk does not start in the first " +
                                                     std::to_string(kSoundHeaderBytes / 1024) + " KiB");
        const size_t body = static_cast<size_t>(at) + 8;
        const std::string_view id = start.substr(body - 8, 4);
        const uint32_t bytes = le(start, body - 4, 4);
        if (id == "fmt ") {
            if (bytes < 16)
                return fail(why, "the WAV fmt chunk is " + std::to_string(bytes) + " bytes, not 16 or more");
            if (body + 16 > start.size()) return fail(why, "the WAV file ends inside its fmt chunk");
            // substr clamps an oversized count to the bytes read; the two checks above guarantee
            // the 16 that readFmt needs.
            if (!readFmt(start.substr(body, bytes), out, why)) return false;
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) return fail(why, "the WAV data chunk comes before any fmt chunk");
            // Measured against the whole file, since samples normally run on past the bytes in
            // start.
            if (body + uint64_t{bytes} > fileSize)
                return fail(why, "the WAV data chunk says " + std::to_string(bytes) + " bytes, but only " +
                                     std::to_string(fileSize - body) + " follow it in the file");
            return true;
        }
        // A 17-byte chunk with its header at 12 has its body at 20, so the next header is at 20 +
        // 17 + 1 = 38.
        at = body + uint64_t{bytes} + (bytes & 1);  // chunks are padded to even lengths
    }
}

// The first Ogg page and its one packet, the 30-byte Vorbis identification header.
bool readVorbis(std::string_view start, SoundHeader& out, std::string& why) {
    if (start.size() < 28 || start[4] != 0 || (start[5] & 0x02) == 0)
        return fail(why, "the Ogg file's first page is damaged");
    // Byte 26 counts the entries of the segment table, and the packet follows that table: one
    // segment puts it at 28, so 58 bytes are needed. A first entry of 30, being below 255, means
    // the packet ends in that segment.
    const size_t segments = static_cast<unsigned char>(start[26]), packet = 27 + segments;
    if (segments == 0 || start.size() < packet + 30 || static_cast<unsigned char>(start[27]) != 30 ||
        start.substr(packet, 7) != "\x01vorbis")
        return fail(why, "the Ogg file holds no Vorbis stream (its first packet is no Vorbis identification header)");
    const std::string_view id = start.substr(packet, 30);
    if (le(id, 7, 4) != 0) return fail(why, "the Vorbis version " + std::to_string(le(id, 7, 4)) + " is not 0");
    const int channels = static_cast<unsigned char>(id[11]);
    const uint32_t rate = le(id, 12, 4);
    if (!saneLayout(channels, rate, why)) return fail(why, "the Vorbis header gives " + why);
    // Two exponents of 2 share a byte: 0xB8 gives small 8 and large 11, blocks of 256 and 2048
    // samples.
    const int small = static_cast<unsigned char>(id[28]) & 15, large = static_cast<unsigned char>(id[28]) >> 4;
    if (small < 6 || large > 13 || small > large || (id[29] & 1) == 0)
        return fail(why, "the Vorbis identification header is damaged (block sizes or framing)");
    out = {SoundHeader::Kind::Vorbis, channels, static_cast<int>(rate)};
    return true;
}

}  // namespace

bool readSoundHeader(std::string_view start, uint64_t fileSize, SoundHeader& out, std::string& why) {
    if (start.empty()) return fail(why, "the file is empty");
    if (start.starts_with("OggS")) return readVorbis(start, out, why);
    if (start.size() >= 12 && start.starts_with("RIFF") && start.substr(8, 4) == "WAVE")
        return readWav(start, fileSize, out, why);
    return fail(why, "neither a WAV nor an Ogg Vorbis file");
}

bool readSoundFile(const std::string& path, SoundHeader& out, std::string& why) {
    FileStart start;
    return readFileStart(path, kSoundHeaderBytes, start, why) && readSoundHeader(start.bytes, start.size, out, why);
}

}  // namespace rt

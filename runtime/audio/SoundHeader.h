// A sound file's header, read and checked before the mixer decodes it: a RIFF/WAVE file's
// fmt and data chunks, or an Ogg stream's Vorbis identification header. The kind follows
// the bytes, not the file's name, as the mixer's own decoders do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

struct SoundHeader {
    enum class Kind { Wav, Vorbis };
    Kind kind = Kind::Wav;
    int channels = 0;
    int rate = 0;  // samples per second
};

// How much of a file the check reads: a WAV's fmt and data chunks must start within it.
constexpr size_t kSoundHeaderBytes = 64 * 1024;
// Sample rates and channel counts outside these are no sound the game makes, and a low
// rate would swell when the mixer converts it to the device's 44100 Hz.
constexpr int kLowestSoundRate = 8000;
constexpr int kHighestSoundRate = 192000;
constexpr int kMostSoundChannels = 8;

// Reads the header from a file's first bytes (up to kSoundHeaderBytes) and the file's
// size. False, with the reason (for a message that names the file), when it is neither a
// sane WAV nor an Ogg Vorbis header.
bool readSoundHeader(std::string_view start, uint64_t fileSize, SoundHeader& out, std::string& why);
// The same from the file at `path`; also false when it is missing or cannot be read.
bool readSoundFile(const std::string& path, SoundHeader& out, std::string& why);

}  // namespace rt

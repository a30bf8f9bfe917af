// Plays the game's sounds through SDL_mixer: the window's audio backend.
//
// A clip named "X" is content/sounds/X.wav, content/sounds/X.ogg or content/music/X.ogg,
// looked for in that order, loaded on first use and kept. Sound effects are decoded
// into memory; music tracks (over a minute long) are streamed from their file instead,
// through the mixer's single music voice, so a track playing replaces the one before.
//
// One-shots take a free channel and never cut off what plays, panned by where their
// source is across the screen (the music track stays in the middle); with every
// channel busy the oldest one-shot makes room. Each sound player gets a channel of its own, so its
// play() restarts its own sound and stop() silences only that.
//
// Headroom: every voice, effect or music, plays at kVoiceGain of its volume, so the
// balance between them stays as the game sets it and two effects at their loudest over
// the music still meet below full scale; a limiter on the output (runtime/audio/
// Limiter.h) catches the rarer stacks, so the output never clips. The mix is made in
// floating point, where nothing clips on the way, so the voice gain is applied once to
// the sum, by the limiter, and each voice keeps the mixer volume the game gave it.
//
// With no audio device the backend says so once and stays silent; a clip that is
// missing or cannot be read is reported once, naming the file, and plays as silence. So
// does one whose header is not a sane WAV or Ogg Vorbis one (runtime/audio/SoundHeader.h):
// it is checked before the mixer decodes anything.
//
// Where content comes after start-up (runtime/content/ContentArrival.h), a clip whose
// file is on the way is not reported: it plays as silence until it is here, and a loop
// asked for meanwhile (a music track) starts then (followArrivals()).
//
// Opening the device can take a tenth of a second, so the window opens it after its
// first picture is up: until then the calls wait, in order, and play when it opens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/audio/Audio.h"
#include "runtime/audio/Limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace rt {

class Content;
class Log;
class World;

class MixerBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;
    // −6 dB on every voice: the effects peak at −3 dB and the music at −6 dB of full
    // scale, so two effects and the music add up to about −0.4 dB.
    static constexpr float kVoiceGain = 0.5f;
    // The limiter's ceiling (about −0.3 dB) and the time its gain takes to come back.
    static constexpr float kCeiling = 0.97f;
    static constexpr float kReleaseSeconds = 0.15f;

    // Reads clips through the world's content folder and reports to its log; build it
    // after the engine has booted. It unhooks itself from the world's audio when it goes.
    // With `openNow` false the device opens at open(), and calls made before wait for it.
    explicit MixerBackend(World& world, bool openNow = true);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    // Opens the audio device (once) and plays what waited for it.
    void open();
    // False when no audio device could be opened (or it is not open yet).
    bool ready() const { return open_; }

    void playOneShot(const std::string& clip, float volume, float pan = 0.0f) override;

    // Panning: a sound at the screen's edge keeps 40 % in the far ear, so it is placed
    // without being lost to one side on headphones. In the middle both ears get it whole,
    // as an unpanned sound; toward one side only the far ear falls off.
    static constexpr float kPanDepth = 0.6f;
    struct Gains {
        float left, right;
    };
    static Gains panGains(float pan);
    void play(uint64_t channelKey, const std::string& clip, float volume, bool loop) override;
    void stop(uint64_t channelKey) override;
    void setGains(float effects, float music) override;
    // Once a frame: starts the loops whose files have arrived since they were asked for.
    void followArrivals();

private:
    // A loaded clip: a sound in memory or a streamed track; both null when it failed.
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    static constexpr uint64_t kOneShot = 0;  // sound player keys are never 0
    // A call made before the device was opened.
    struct Waiting {
        enum class Kind { OneShot, Play, Stop } kind;
        uint64_t channelKey;
        std::string clip;
        float volume;
        bool loop;
        float pan;
    };
    static constexpr size_t kMaxWaiting = 256;  // a frame's worth; more are dropped

    const Clip& load(const std::string& name);
    // None of the clip's files is here, and one of them will come.
    bool coming(const std::string& name) const;
    // A channel to start a sound on, or -1 when every channel belongs to a sound player.
    int freeChannel();
    void start(int channel, uint64_t owner, const Clip& clip, float volume, bool loop, float pan = 0.0f);
    void startMusic(uint64_t owner, const Clip& clip, float volume, bool loop);

    World& world_;
    const Content& content_;
    Log& log_;
    bool open_ = false;
    bool asked_ = false;  // open() was called
    std::vector<Waiting> waiting_;
    std::unordered_map<std::string, Clip> clips_;
    // Loops asked for while their files were coming, by sound player.
    struct Late {
        std::string clip;
        float volume;
    };
    std::unordered_map<uint64_t, Late> late_;
    uint64_t arrivalsSeen_ = 0;
    std::unordered_map<uint64_t, int> voices_;  // sound player -> its channel
    // Who started what is on each channel, and when (a count), to find the oldest one-shot.
    std::array<uint64_t, kChannels> owner_{};
    std::array<uint64_t, kChannels> startedAt_{};
    uint64_t starts_ = 0;
    uint64_t musicOwner_ = kOneShot;
    // The volume the game gave each voice, before the player's group gains.
    std::array<float, kChannels> volume_{};
    float musicVolume_ = 0;
    float effectsGain_ = 1, musicGain_ = 1;
    std::optional<Limiter> limiter_;  // runs on the audio thread, in the mixer's post-mix
};

}  // namespace rt

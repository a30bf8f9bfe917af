#include "runtime/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "runtime/audio/SoundHeader.h"
#include "runtime/content/Content.h"
#include "runtime/content/ContentArrival.h"
#include "runtime/core/World.h"

namespace rt {

namespace {

// Samples per mixing pass: about 23 ms at 44100 Hz, short enough that a shot and its
// sound feel together.
constexpr int kMixChunkSamples = 1024;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mix is made in floating point, so voices add up without clipping on the way; the
// limiter gives every voice its headroom at once, on the sum, and has the last word
// before the device gets it.
void SDLCALL limitOutput(void* limiter, Uint8* stream, int bytes) {
    static_cast<Limiter*>(limiter)->process(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(bytes) / sizeof(float) / 2, 2);
}

}  // namespace

MixerBackend::MixerBackend(World& world, bool openNow)
    : world_(world), content_(world.content()), log_(world.log()) {
    if (openNow) open();
}

void MixerBackend::open() {
    if (asked_) return;
    asked_ = true;
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.warn(std::string("sound: no audio device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Float samples whatever the device takes: SDL converts after the limiter.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_F32SYS, 2, kMixChunkSamples, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        log_.warn(std::string("sound: cannot open the audio device (") + Mix_GetError() + "); the game plays silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    int frequency = kFrequency, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    limiter_.emplace(kVoiceGain, kCeiling, kReleaseSeconds, frequency);
    Mix_SetPostMix(limitOutput, &*limiter_);
    open_ = true;
    for (const Waiting& w : waiting) {
        if (w.kind == Waiting::Kind::OneShot) playOneShot(w.clip, w.volume, w.pan);
        else if (w.kind == Waiting::Kind::Play) play(w.channelKey, w.clip, w.volume, w.loop);
        else stop(w.channelKey);
    }
}

MixerBackend::~MixerBackend() {
    if (world_.audio().backend() == this) world_.audio().setBackend(nullptr);
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, clip] : clips_) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) Mix_FreeMusic(clip.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
std::array<std::string, 3> candidatesOf(const std::string& name) {
    return {"sounds/" + name + ".wav", "sounds/" + name + ".ogg", "music/" + name + ".ogg"};
}
}  // namespace

bool MixerBackend::coming(const std::string& name) const {
    const ContentArrival* arrival = content_.arrival();
    if (!arrival) return false;
    bool willCome = false;
    for (const std::string& relative : candidatesOf(name)) {
        std::string path = content_.resolve(relative);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return false;
        willCome = willCome || arrival->willCome(relative);
    }
    return willCome;
}

const MixerBackend::Clip& MixerBackend::load(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // Not kept while its file is on the way: asked for again, it is looked for again.
    static const Clip kComing;
    if (coming(name)) return kComing;
    Clip& clip = clips_[name];  // a failure stays cached too, so it is reported once
    const auto candidates = candidatesOf(name);
    for (const std::string& relative : candidates) {
        std::string path = content_.resolve(relative);
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
        // The header first: a file that lies about its layout is never decoded.
        SoundHeader header;
        std::string why;
        if (readSoundFile(path, header, why)) {
            SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
            if (relative.starts_with("music/")) {
                // Streamed: the track keeps the file and closes it when freed. The decoder
                // follows what the file holds, not its name.
                clip.music = Mix_LoadMUS_RW(file, 1);
            } else if (file) {
                // Closed here: the mixer leaks a file it was asked to close but could not read.
                clip.chunk = Mix_LoadWAV_RW(file, 0);
                SDL_RWclose(file);
            }
            if (!clip.chunk && !clip.music) why = Mix_GetError();
        }
        if (!clip.chunk && !clip.music)
            log_.warn("sound: cannot read content/" + relative + " (" + why + "); clip '" + name +
                      "' plays as silence");
        return clip;
    }
    log_.warn("sound: missing file content/" + candidates[0] + " (nor " + candidates[1] + " or " + candidates[2] +
              "); clip '" + name + "' plays as silence");
    return clip;
}

int MixerBackend::freeChannel() {
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (!Mix_Playing(c)) return c;
        if (owner_[c] == kOneShot && (oldest < 0 || startedAt_[c] < startedAt_[oldest])) oldest = c;
    }
    return oldest;
}

MixerBackend::Gains MixerBackend::panGains(float pan) {
    float p = std::clamp(pan, -1.0f, 1.0f) * kPanDepth;
    return {std::min(1.0f, 1 - p), std::min(1.0f, 1 + p)};
}

void MixerBackend::start(int channel, uint64_t owner, const Clip& clip, float volume, bool loop, float pan) {
    Mix_HaltChannel(channel);
    volume_[channel] = volume;
    Mix_Volume(channel, mixerVolume(volume * effectsGain_));
    // Both at full unregisters the effect: an unpanned sound costs nothing more.
    Gains g = panGains(pan);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(g.left * 255)), static_cast<Uint8>(std::lround(g.right * 255)));
    if (Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0) < 0) return;
    owner_[channel] = owner;
    startedAt_[channel] = ++starts_;
}

void MixerBackend::startMusic(uint64_t owner, const Clip& clip, float volume, bool loop) {
    Mix_HaltMusic();
    musicVolume_ = volume;
    Mix_VolumeMusic(mixerVolume(volume * musicGain_));
    if (Mix_PlayMusic(clip.music, loop ? -1 : 0) == 0) musicOwner_ = owner;
}

void MixerBackend::playOneShot(const std::string& clipName, float volume, float pan) {
    if (!asked_ && waiting_.size() < kMaxWaiting)
        waiting_.push_back({Waiting::Kind::OneShot, kOneShot, clipName, volume, false, pan});
    if (!open_) return;
    const Clip& clip = load(clipName);
    if (clip.music) return startMusic(kOneShot, clip, volume, false);
    if (!clip.chunk) return;
    int channel = freeChannel();
    if (channel >= 0) start(channel, kOneShot, clip, volume, false, pan);
}

void MixerBackend::play(uint64_t channelKey, const std::string& clipName, float volume, bool loop) {
    if (!asked_ && waiting_.size() < kMaxWaiting) waiting_.push_back({Waiting::Kind::Play, channelKey, clipName, volume, loop, 0});
    if (!open_) return;
    late_.erase(channelKey);
    const Clip& clip = load(clipName);
    if (clip.music) return startMusic(channelKey, clip, volume, loop);
    // A loop (a music track) whose file is coming starts when it is here; a short sound
    // would be late, and stays silent.
    if (!clip.chunk && loop && coming(clipName)) late_[channelKey] = {clipName, volume};
    if (!clip.chunk) return;
    // The player's old channel is still its own unless a one-shot took it over after
    // the player's sound ended.
    auto it = voices_.find(channelKey);
    int channel = it != voices_.end() && owner_[it->second] == channelKey ? it->second : freeChannel();
    if (channel < 0) return;
    start(channel, channelKey, clip, volume, loop);
    voices_[channelKey] = channel;
}

void MixerBackend::setGains(float effects, float music) {
    effectsGain_ = effects;
    musicGain_ = music;
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) Mix_Volume(c, mixerVolume(volume_[c] * effects));
    Mix_VolumeMusic(mixerVolume(musicVolume_ * music));
}

void MixerBackend::followArrivals() {
    const ContentArrival* arrival = content_.arrival();
    if (!arrival || late_.empty() || arrival->arrivals() == arrivalsSeen_) return;
    arrivalsSeen_ = arrival->arrivals();
    std::vector<std::pair<uint64_t, Late>> here;
    for (const auto& [key, late] : late_)
        if (!coming(late.clip)) here.emplace_back(key, late);
    for (const auto& [key, late] : here) play(key, late.clip, late.volume, true);
}

void MixerBackend::stop(uint64_t channelKey) {
    if (!asked_ && waiting_.size() < kMaxWaiting) waiting_.push_back({Waiting::Kind::Stop, channelKey, {}, 0, false, 0});
    if (!open_) return;
    late_.erase(channelKey);
    if (musicOwner_ == channelKey) {
        Mix_HaltMusic();
        musicOwner_ = kOneShot;
    }
    auto it = voices_.find(channelKey);
    if (it == voices_.end()) return;
    if (owner_[it->second] == channelKey) {
        Mix_HaltChannel(it->second);
        owner_[it->second] = kOneShot;
    }
    voices_.erase(it);
}

}  // namespace rt

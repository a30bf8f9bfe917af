/*
 * Turns sound requests into up to two outputs: a record entry while recording is on, and a backend
 * call when a backend is set. Both play paths first check that the player is enabled, its object
 * active and the clip present, so a refused request reaches neither output. Attaching and
 * detaching keep the world's list of players current.
 */
#include "runtime/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/World.h"

namespace rt {

namespace {

struct SoundPlayerList : WorldState {
    explicit SoundPlayerList(World&) {}
    std::vector<SoundPlayer*> players;
};

}  // namespace

const std::vector<SoundPlayer*>& soundPlayers(World& world) { return world.state<SoundPlayerList>().players; }

void SoundPlayer::attach() { world().state<SoundPlayerList>().players.push_back(this); }

void SoundPlayer::detach() {
    // Stops first, while the backend can still be given this player's key; a looping voice could
    // otherwise outlast it.
    stop();
    std::erase(world().state<SoundPlayerList>().players, this);
}

void Audio::record(SoundRecord r) {
    // Bounded like the log: a long soak run must not grow without limit.
    constexpr size_t kMaxRecords = 100000;
    // Once full, new records are dropped and the earliest stay.
    if (played_.size() < kMaxRecords) played_.push_back(std::move(r));
}

void Audio::setGains(float effects, float music) {
    effects = std::clamp(effects, 0.0f, 1.0f);
    music = std::clamp(music, 0.0f, 1.0f);
    if (effects == effectsGain_ && music == musicGain_) return;
    effectsGain_ = effects;
    musicGain_ = music;
    if (backend_) backend_->setGains(effects, music);
}

float Audio::panAt(Vec2 worldPosition) const {
    if (!panner_) return 0;
    float pan = panner_(worldPosition);
    // Clamping alone would let NaN through, so a non-finite pan becomes the middle; 1.7 becomes 1.
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void SoundPlayer::describe(ClassInfo<SoundPlayer>& c) {
    c.setting("enabled", &SoundPlayer::enabled_);
    c.setting("volume", &SoundPlayer::volume).describe("0 to 1");
    c.setting("clip", &SoundPlayer::clip_);
    c.setting("loop", &SoundPlayer::loop);
    c.method("Play", &SoundPlayer::play);
    c.method("Stop", &SoundPlayer::stop);
    c.method("SetEnabled", &SoundPlayer::setEnabled);
}

void SoundPlayer::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Enabling again does not resume the sound.
    if (!e) stop();
}

void SoundPlayer::playOneShot(const ClipRef& clip, float volumeScale, std::string_view bank,
                              std::string_view sound, const GameObject* source) {
    if (!enabled_ || !object().activeInHierarchy() || !clip) return;
    float v = volume * volumeScale;
    float pan = source ? world().audio().panAt(source->position().xy()) : 0.0f;
    if (world().audio().recording())
        world().audio().record({world().frameCount(), std::string(bank), std::string(sound), clip.name, v, pan});
    if (AudioBackend* b = world().audio().backend()) b->playOneShot(clip.name, v, pan);
}

void SoundPlayer::play() {
    if (!enabled_ || !object().activeInHierarchy() || !clip_) return;
    if (world().audio().recording()) world().audio().record({world().frameCount(), {}, {}, clip_.name, volume});
    // The key holds the slot in the high 32 bits and the generation in the low: slot 3, generation
    // 2 gives 0x300000002. stop() must build the same key to find the voice.
    if (AudioBackend* b = world().audio().backend())
        b->play((static_cast<uint64_t>(selfRef().slot()) << 32) | selfRef().generation(), clip_.name, volume, loop);
}

void SoundPlayer::stop() {
    // No enabled check here, since setEnabled clears the flag before calling this.
    if (AudioBackend* b = world().audio().backend())
        b->stop((static_cast<uint64_t>(selfRef().slot()) << 32) | selfRef().generation());
}

}  // namespace rt

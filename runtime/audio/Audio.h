// Sound: clips by resource name, sound players, and a record of every sound played.
//
// The record is what the headless runner dumps and what tests read; a device backend
// (set by the window) plays the same calls through the speakers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/core/System.h"

namespace rt {

struct SoundRecord {
    int frame = 0;
    std::string bank;   // the game's sound bank that asked, if any
    std::string sound;  // the name the game asked for
    std::string clip;
    float volume = 1.0f;
    float pan = 0.0f;  // -1 the left edge of the screen, 0 its middle, 1 the right edge
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // channelKey identifies the sound player, so play() can restart its own voice.
    // pan: where the sound's source is across the screen, -1 (left edge) to 1 (right);
    // a streamed track (music) is never panned.
    virtual void playOneShot(const std::string& clip, float volume, float pan = 0.0f) = 0;
    virtual void play(uint64_t channelKey, const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(uint64_t channelKey) = 0;
    // The player's volumes for the two groups (music: the streamed tracks; effects: every
    // other sound), 0 to 1, over the volumes the game gives each sound. They apply at
    // once to what is playing as well.
    virtual void setGains(float effects, float music) = 0;
};

// It runs in no stage: sounds play from the hooks that ask for them.
class Audio : public System {
public:
    Audio() : System("audio", {}) {}
    void setBackend(AudioBackend* backend) {
        backend_ = backend;
        if (backend_) backend_->setGains(effectsGain_, musicGain_);
    }
    AudioBackend* backend() const { return backend_; }
    const std::vector<SoundRecord>& played() const { return played_; }
    // The record is for headless runs and tests; the game in a window turns it off so
    // that playing a sound allocates nothing.
    bool recording() const { return recording_; }
    void setRecording(bool on) { recording_ = on; }
    void record(SoundRecord r);
    void clearRecord() { played_.clear(); }

    // The player's volume settings, 0 to 1 (clamped), passed to the backend at once and
    // to every backend set later; 1 and 1 leave every sound as the game plays it.
    void setGains(float effects, float music);
    float effectsGain() const { return effectsGain_; }
    float musicGain() const { return musicGain_; }

    // Where a world position is across the screen, -1 (left edge) to 1 (right), held to
    // that range; 0 while nothing tells (no screen, no camera). The host sets how, from
    // the cameras, which this layer does not see.
    using Panner = std::function<float(Vec2 worldPosition)>;
    void setPanner(Panner panner) { panner_ = std::move(panner); }
    float panAt(Vec2 worldPosition) const;

private:
    AudioBackend* backend_ = nullptr;
    float effectsGain_ = 1.0f;
    float musicGain_ = 1.0f;
    Panner panner_;
    bool recording_ = true;
    std::vector<SoundRecord> played_;
};

class SoundPlayer : public Component {
public:
    static void describe(ClassInfo<SoundPlayer>& c);

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Plays the clip over whatever is playing, at volume times the player's volume.
    // A disabled player is silent. bank and sound name the request for the record; a
    // source (the thing that made the sound, wherever the player itself sits) pans it
    // by where it is on the screen, none plays it in the middle.
    void playOneShot(const ClipRef& clip, float volumeScale = 1.0f, std::string_view bank = {},
                     std::string_view sound = {}, const GameObject* source = nullptr);
    // Starts the assigned clip from the beginning.
    void play();
    void stop();
    const ClipRef& clip() const { return clip_; }
    void setClip(const ClipRef& clip) { clip_ = clip; }

    bool enabled_ = true;
    float volume = 1.0f;
    ClipRef clip_;
    bool loop = false;

protected:
    void attach() override;
    void detach() override;
};

// Every sound player of the world, live or not yet freed, in the order they were made;
// the world keeps the list as players are made and destroyed, so a walk over the sound
// players need not visit every object.
const std::vector<SoundPlayer*>& soundPlayers(World& world);

}  // namespace rt

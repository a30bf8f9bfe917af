// A music player: gives its sound player the music and restarts it from the beginning
// on a fixed timer of frame time (so it stands still while the game is paused).
// MenuMusic and LevelMusic differ only in their numbers and in whether a restart waits
// for the sound player to be enabled.
#pragma once

#include "runtime/audio/Audio.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class MusicPlayer : public rt::Component {
public:
    void onBegin();
    void onFrame();

protected:
    struct Timing {
        float start;           // timer value at onBegin
        float restart;         // timer value that starts the music again
        bool waitsForEnabled;  // a disabled sound player holds the restart back
    };
    explicit MusicPlayer(Timing timing) : timing_(timing) {}

    template <class T>
    static void describeMusic(rt::ClassInfo<T>& c) {
        c.setting("MusicClip", &MusicPlayer::musicClip).describe("the music");
        c.setting("MusicSource", &MusicPlayer::musicPlayer).required().describe("the sound player that plays it");
        c.field("time", &MusicPlayer::time);
    }

private:
    Timing timing_;
    rt::ClipRef musicClip;
    rt::Ref<rt::SoundPlayer> musicPlayer;
    float time = 0;
};

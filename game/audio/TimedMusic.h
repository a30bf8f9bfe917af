// The music player that starts 0.6 s in and restarts every 30.6 s, whether or not its
// sound player can sound.
#pragma once

#include "game/audio/MusicPlayer.h"

class TimedMusic final : public MusicPlayer {
public:
    static void describe(rt::ClassInfo<TimedMusic>& c) { describeMusic(c); }
    TimedMusic() : MusicPlayer({30.0f, 30.6f, false}) {}
};

// The music player that starts 0.6 s in and restarts every 30.6 s, whether or not its
// sound player can sound.
#pragma once

#include "game/audio/MusicPlayer.h"

class LevelMusic final : public MusicPlayer {
public:
    static void describe(rt::ClassInfo<LevelMusic>& c) { describeMusic(c); }
    LevelMusic() : MusicPlayer({30.0f, 30.6f, false}) {}
};

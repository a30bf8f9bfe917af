// The music player that starts on its first frame, restarts every 77 s, and waits for
// its sound player to be enabled, so unmuting starts the music at once.
#pragma once

#include "game/audio/MusicPlayer.h"

class MenuMusic final : public MusicPlayer {
public:
    static void describe(rt::ClassInfo<MenuMusic>& c) { describeMusic(c); }
    MenuMusic() : MusicPlayer({77.0f, 77.0f, true}) {}
};

// Applies the sound setting ("Mute": 0 silent, 1 sound) to the first sound player of
// every active object, on every frame, so players made or enabled later follow it too;
// and the music and effects volumes of the settings screen to the whole game's sound.
#pragma once

#include "runtime/core/World.h"

class SoundSettings : public rt::Component {
public:
    void onFrame();
};

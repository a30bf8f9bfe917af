// Applies the sound setting ("Mute": 0 silent, 1 sound) to the first sound player of
// every active object, on every frame, so players made or enabled later follow it too.
#pragma once

#include "runtime/core/World.h"

class MuteSounds : public rt::Component {
public:
    void onFrame();
};

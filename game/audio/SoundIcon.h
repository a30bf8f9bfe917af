// The sound setting's picture on a button: `mutedSprite` while the game is silent (the
// stored "Mute" at 0, as in a fresh store, so a first-time player sees that the game
// starts muted) and `soundSprite` while it plays ("Mute" at 1). It sets the Image on its
// own object every frame, so it follows the switch at once; other values leave it as
// it is, as they leave the sound.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class SoundIcon : public rt::Component {
public:
    static void describe(rt::ClassInfo<SoundIcon>& c);
    void onFrame();

    std::string soundSprite;
    std::string mutedSprite;
};

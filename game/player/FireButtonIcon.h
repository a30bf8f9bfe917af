// The fire button's picture: the weapon the hero holds (`pistolSprite`, `rifleSprite`,
// `launcherSprite`), greyed while he has nothing to fire (no gun yet, when it shows the
// pistol the first pickup gives, or a launcher without rockets). It sets the Image on
// its own object, laid over the button, every frame, from the hero named
// "PlayerObject", found at onBegin; without a hero it leaves the picture as it is.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class FireButtonIcon : public rt::Component {
public:
    static void describe(rt::ClassInfo<FireButtonIcon>& c);
    void onBegin();
    void onFrame();

    std::string pistolSprite;
    std::string rifleSprite;
    std::string launcherSprite;
    rt::ObjectRef player;
};

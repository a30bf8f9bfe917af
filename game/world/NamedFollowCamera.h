// The follow camera that finds the player by name, looks 3 units higher and settles
// faster.
#pragma once

#include "game/world/FollowCamera.h"

class NamedFollowCamera : public FollowCamera {
public:
    static void describe(rt::ClassInfo<NamedFollowCamera>& c);
    void onBegin();
    void onPhysicsStep();
};

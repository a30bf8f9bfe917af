// The follow camera that finds the player by tag once.
#pragma once

#include "game/world/FollowCamera.h"

class CameraFollow : public FollowCamera {
public:
    static void describe(rt::ClassInfo<CameraFollow>& c);
    void onBegin();
    void onPhysicsStep();

    rt::ObjectRef player;
};

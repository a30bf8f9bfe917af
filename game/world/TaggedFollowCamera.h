// The follow camera that finds the player by tag once.
#pragma once

#include "game/world/FollowCamera.h"

class TaggedFollowCamera : public FollowCamera {
public:
    static void describe(rt::ClassInfo<TaggedFollowCamera>& c);
    void onBegin();
    void onPhysicsStep();

    rt::ObjectRef player;
};

// A pass-through ledge: while the player is inside its trigger area (placed under and
// through the ledge) the ledge's solid collider lets the player's collider pass, so he
// jumps up through it; once he leaves the area it is solid for him again and he stands
// on it. Every other body always collides with it.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class PassThroughLedge : public rt::Component {
public:
    static void describe(rt::ClassInfo<PassThroughLedge>& c);
    void onBegin();
    void onSensorEnter(rt::Collider& other);
    void onSensorExit(rt::Collider& other);

    rt::Ref<rt::Collider> playerCollider;  // the player's solid collider
    rt::Ref<rt::BoxCollider> solid;
    rt::Ref<rt::BoxCollider> passArea;
};

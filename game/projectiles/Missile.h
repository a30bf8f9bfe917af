// The missile that flies in from ahead, toward -x, at a constant speed. Met nose first
// at the right distance it bursts on the player for 30 health; touched any other way
// (landed on, say) it loses its flame, tilts and drops. One shot of any of the player's
// weapons brings it down; it bursts at the following physics step.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class Missile : public rt::Component {
public:
    static void describe(rt::ClassInfo<Missile>& c);

    void onBegin();
    void onPhysicsStep();
    void onSensorEnter(rt::Collider& other);
    void onLeftView() { destroy(object()); }

    // --- fields, in their declared order ---
    float speed = 0;  // units per second toward -x
    rt::Prefab explosionPrefab;
    rt::ObjectRef flame;
    rt::ObjectRef player;
    float timer = 0;  // unused
    float xdir = 0;   // missile x minus player x, as of the last physics step
    float ydir = 0;   // unused
    float health = 0;
    rt::Ref<rt::RigidBody> rigidBody;
    rt::Vec2 direction;  // unused

private:
    void burst();
    void drop();
};

// What the two walking enemies share. A walker walks without pause, turns round at
// turn-around markers (dead or alive) and when it bumps into another walker, loses
// health to the player's shots, and once dead fires "dead" every physics step until it
// is removed on the 300th step after death. Below y -10 it is removed at once.
//
// As with the armed enemies, the fields and the procedure live here once; each walker
// lists the fields in its own order in its describe(), adds its own fields and hooks,
// and overrides what it does differently. `fRight` false heads +x, and turning round
// mirrors the object.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class Walker : public rt::Component {
public:
    void onBegin();
    void onPhysicsStep();

    // One physics step's walk while alive.
    virtual void Patrol();
    void ChangeDirection();
    // (1, 0) while fRight is true, (-1, 0) otherwise; the walk goes the other way.
    rt::Vec2 GetDirection() const { return fRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0}; }

    rt::Ref<rt::RigidBody> rigidBody;
    rt::Ref<rt::Animator> animator;
    float movementSpeed = 0;  // times the step length: units a second
    bool fRight = false;
    float deadTimer = 0;
    float health = 0;  // dead at 0 or less; the player's stomp sets -200
    rt::Prefab explosionPrefab;

protected:
    // Markers turn the walker; shots hurt it while it lives. False when it was dead
    // already, so the shot passed through.
    bool turnOrTakeHit(rt::Collider& other);
    // Walkers turn round when they bump into each other.
    void turnOnBump(const rt::GameObject& other);
};

// What the two walking enemies share. A walker walks without pause, turns round at
// turn-around markers (dead or alive) and when it bumps into another walker, loses
// health to the player's shots by their tag, and once dead fires "dead" every physics
// step until it is removed on the 300th step after death. Below y -10 it is removed at
// once.
//
// Each walker declares its own fields, in its own order; Self has myRigidbody,
// myAnimator, movementSpeed, fRight, deadTimer, health and explPrefb. `fRight` false
// heads +x, and turning round mirrors the object.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

template <class Self>
class Walker : public rt::Component {
public:
    void onBegin();
    void onPhysicsStep();

    void Patrol();
    void ChangeDirection();
    // (1, 0) while fRight is true, (-1, 0) otherwise; the walk goes the other way.
    rt::Vec2 GetDirection() const;

protected:
    // Markers turn the walker; shots hurt it while it lives. False when it was dead
    // already, so the shot passed through.
    bool turnOrTakeHit(rt::Collider& other);
    // Walkers turn round when they bump into each other.
    void turnOnBump(const rt::GameObject& other);

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

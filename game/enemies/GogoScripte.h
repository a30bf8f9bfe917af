// The scorpion-like walker (tag "gogo"). Once dead, landing on the ground leaves it
// lying there: it loses its body and its collider, so nothing touches it any more.
#pragma once

#include "game/enemies/Walker.h"

class GogoScripte : public Walker<GogoScripte> {
public:
    static void describe(rt::ClassInfo<GogoScripte>& c);

    void onSensorEnter(rt::Collider& other);
    void onContactEnter(const rt::Contact& contact);

    // --- fields, in their declared order ---
    rt::Ref<rt::RigidBody> myRigidbody;
    rt::Ref<rt::Animator> myAnimator;
    float movementSpeed = 0;  // times the step length: units a second
    bool fRight = false;
    float deadTimer = 0;
    float health = 0;  // dead at 0 or less; the player's stomp sets -200
    rt::Prefab explPrefb;
};

extern template class Walker<GogoScripte>;

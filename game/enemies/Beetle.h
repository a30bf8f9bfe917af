// The beetle-like walker (tag "soso"), also the walking part of the walking bomb. One
// that began with exactly 20 health hops as a shot kills it; the player landing on it
// from above sinks through it, and its first touch of the player sounds "tb3ij".
#pragma once

#include "game/enemies/Walker.h"

class Beetle : public Walker {
public:
    static void describe(rt::ClassInfo<Beetle>& c);

    void onBegin();
    void onSensorEnter(rt::Collider& other);
    void onContactEnter(const rt::Contact& contact);

    // Nothing to walk once the walking bomb has taken the body away.
    void Patrol() override;

    // --- its own fields; describe() places them among the walker's ---
    bool jumpdead = false;  // unused: the hop sets the animation bool of that name
    rt::Vec2 acceleration;  // the death hop's force
    bool sound = true;      // the first touch of the player still to sound
    float startHealth = 0;  // health at onBegin
};

// The scorpion-like walker (tag "gogo"). Once dead, landing on the ground leaves it
// lying there: it loses its body and its collider, so nothing touches it any more.
#pragma once

#include "game/enemies/Walker.h"

class Scorpion : public Walker {
public:
    static void describe(rt::ClassInfo<Scorpion>& c);

    void onSensorEnter(rt::Collider& other);
    void onContactEnter(const rt::Contact& contact);
};

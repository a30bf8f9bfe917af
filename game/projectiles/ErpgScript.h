// The armoured vehicle's rocket: it bursts on a player who is not invulnerable.
#pragma once

#include "game/projectiles/Projectile.h"

class ErpgScript : public RocketProjectile {
public:
    static void describe(rt::ClassInfo<ErpgScript>& c) { describeRocket(c); }
    void onSensorEnter(rt::Collider& other);
};

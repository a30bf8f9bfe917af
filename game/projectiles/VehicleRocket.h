// The armoured vehicle's rocket: it bursts on a player who is not invulnerable.
#pragma once

#include "game/projectiles/Projectile.h"

class VehicleRocket : public RocketProjectile {
public:
    static void describe(rt::ClassInfo<VehicleRocket>& c) { describeRocket(c); }
    void onSensorEnter(rt::Collider& other);
};

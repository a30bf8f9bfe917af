// The gun shot of the player's first gun and of every enemy gun.
#pragma once

#include "game/projectiles/Projectile.h"

class GunBullet : public Projectile {
public:
    static void describe(rt::ClassInfo<GunBullet>& c) { describeFlight(c); }
};

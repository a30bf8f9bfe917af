// The player's second-gun shot.
#pragma once

#include "game/projectiles/Projectile.h"

class RifleBullet : public Projectile {
public:
    static void describe(rt::ClassInfo<RifleBullet>& c) { describeFlight(c); }
};

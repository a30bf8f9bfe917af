// The player's second-gun shot.
#pragma once

#include "game/projectiles/Projectile.h"

class Bullet : public Projectile {
public:
    static void describe(rt::ClassInfo<Bullet>& c) { describeFlight(c); }
};

// The player's rocket. What it does to enemies is theirs to decide by its tag.
#pragma once

#include "game/projectiles/Projectile.h"

class PlayerRocket : public RocketProjectile {
public:
    static void describe(rt::ClassInfo<PlayerRocket>& c) { describeRocket(c); }
};

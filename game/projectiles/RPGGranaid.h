// The player's rocket. What it does to enemies is theirs to decide by its tag.
#pragma once

#include "game/projectiles/Projectile.h"

class RPGGranaid : public RocketProjectile {
public:
    static void describe(rt::ClassInfo<RPGGranaid>& c) { describeRocket(c); }
};

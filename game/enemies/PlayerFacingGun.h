// A gun that fires the way the player faces, whenever its animation says so, wherever
// the gun itself points: a mirror of the player's own aim.
#pragma once

#include "game/enemies/GunEmitter.h"

class PlayerFacingGun : public GunEmitter {
public:
    static void describe(rt::ClassInfo<PlayerFacingGun>& c) { describeGun(c); }

    // Animation event; the argument is ignored.
    void BulletFire(int value);
};

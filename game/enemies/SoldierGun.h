// A gun that fires along a soldier's heading, whenever its animation says so. It follows
// whichever "Enemy" the lookup finds, which need not be the soldier it is mounted by.
#pragma once

#include "game/enemies/GunEmitter.h"

class SoldierGun : public GunEmitter {
public:
    static void describe(rt::ClassInfo<SoldierGun>& c) { describeGun(c); }

    // Animation event; the argument is ignored.
    void BulletFire(int value);
};

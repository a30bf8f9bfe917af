// What the two animation-driven guns share: their fields and the shot itself. Neither
// decides when to fire; the animation of the object carrying the gun calls BulletFire
// at the frames where the barrel kicks.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class GunEmitter : public rt::Component {
public:
    // --- fields, in their declared order ---
    rt::Prefab bulletPrefab;
    rt::ObjectRef muzzlePoint;
    float speed = 0;        // unused: the bullet's own speed setting flies it
    float patrolTimer = 0;  // unused

protected:
    template <class T>
    static void describeGun(rt::ClassInfo<T>& c) {
        c.setting("bulletPrefab", &GunEmitter::bulletPrefab).describe("the bullet; it must carry a BulletScript");
        c.setting("Nozel", &GunEmitter::muzzlePoint).describe("the muzzle point: bullets start exactly there");
        c.setting("speed", &GunEmitter::speed).describe("unused; the bullet's own speed setting flies it");
        c.field("patrolTimer", &GunEmitter::patrolTimer);
        c.method("BulletFire", &T::BulletFire);
    }

    // One bullet at the muzzle, flying along -x (turned half round) or +x.
    void fire(bool towardMinusX);
};

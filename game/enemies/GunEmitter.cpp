/*
 * Spawns a bullet at the muzzle and gives its GunBullet a unit direction that matches the spawn
 * rotation.
 */
#include "game/enemies/GunEmitter.h"

#include "game/projectiles/GunBullet.h"

void GunEmitter::fire(bool towardMinusX) {
    rt::Vec3 muzzle = muzzlePoint->position();
    rt::ObjectRef shot = spawn(bulletPrefab, muzzle, towardMinusX ? rt::Vec3{0, 0, 180} : rt::Vec3{});
    shot->getComponent<GunBullet>()->Initialize(towardMinusX ? rt::Vec2{-1, 0} : rt::Vec2{1, 0});
}

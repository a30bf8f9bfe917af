#include "game/enemies/SoldierGun.h"

#include "game/enemies/Soldier.h"
#include "game/frame/Vocabulary.h"

void SoldierGun::BulletFire(int) {
    // The soldier's fRight true means it heads -x.
    fire(findWithTag(tag::Enemy)->getComponent<Soldier>()->fRight);
}

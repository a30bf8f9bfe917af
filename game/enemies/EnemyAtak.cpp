#include "game/enemies/EnemyAtak.h"

#include "game/enemies/SdrScript.h"

void EnemyAtak::BulletFire(int) {
    // The soldier's fRight true means it heads -x.
    fire(findWithTag("Enemy")->getComponent<SdrScript>()->fRight);
}

#include "game/enemies/EnemyAtak.h"

#include "game/enemies/SdrScript.h"
#include "game/frame/Vocabulary.h"

void EnemyAtak::BulletFire(int) {
    // The soldier's fRight true means it heads -x.
    fire(findWithTag(tag::Enemy)->getComponent<SdrScript>()->fRight);
}

/*
 * Looks the player's collider up once, then searches the three enemy tags anew on each frame and
 * exempts whatever is found from colliding with its own collider.
 */
#include "game/enemies/EnemyPassThrough.h"

#include "game/frame/Vocabulary.h"
#include "runtime/physics/Physics.h"

// The later frames reuse this collider, so the player must exist by now.
void EnemyPassThrough::onBegin() { other = findWithTag(tag::Player)->getComponent<rt::Collider>(); }

void EnemyPassThrough::onFrame() {
    rt::Physics& physics = world().physics();
    rt::Collider& own = *getComponent<rt::Collider>();
    if (object().compareTag(tag::Enemy)) physics.setIgnored(own, *other, true);
    findAllWithTag(tag::Enemy, enemies_);
    findAllWithTag(tag::gogo, gogos_);
    findAllWithTag(tag::soso, sosos_);
    // An enemy carrier meets itself here; a collider paired with itself is left alone.
    for (const std::vector<rt::ObjectRef>* found : {&enemies_, &sosos_, &gogos_})
        for (const rt::ObjectRef& enemy : *found) physics.setIgnored(*enemy->getComponent<rt::Collider>(), own, true);
}

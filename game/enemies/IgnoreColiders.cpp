#include "game/enemies/IgnoreColiders.h"

#include "runtime/physics/Physics.h"

void IgnoreColiders::onBegin() { other = findWithTag("Player")->getComponent<rt::Collider>(); }

void IgnoreColiders::onFrame() {
    rt::Physics& physics = world().physics();
    rt::Collider& own = *getComponent<rt::Collider>();
    if (object().compareTag("Enemy")) physics.setIgnored(own, *other, true);
    findAllWithTag("Enemy", enemies_);
    findAllWithTag("gogo", gogos_);
    findAllWithTag("soso", sosos_);
    // An enemy carrier meets itself here; a collider paired with itself is left alone.
    for (const std::vector<rt::ObjectRef>* found : {&enemies_, &sosos_, &gogos_})
        for (const rt::ObjectRef& enemy : *found) physics.setIgnored(*enemy->getComponent<rt::Collider>(), own, true);
}

/*
 * Pairs the tags of enemy shots and hazards with touch handlers, whose damage is fixed by the
 * template argument.
 */
#include "game/projectiles/Hazards.h"

#include "game/frame/Vocabulary.h"
#include "runtime/core/World.h"

namespace {

template <int damage>
void shot(HeroTouch& hero, rt::GameObject& o) {
    hero.world().destroy(o);
    hero.hurt(damage);
}

template <int damage>
void hazard(HeroTouch& hero, rt::GameObject&) {
    hero.hurt(damage);
}

// ERPG and Erpg are separate tags: a touch uses up the first, while the second stays.
const SensorTouch kTouches[] = {
    {tag::EBullet1, false, shot<7>}, {tag::EBullet2, false, shot<7>}, {tag::ERPG, false, shot<10>},
    {tag::Smock, false, hazard<7>},  {tag::fire, false, hazard<10>},  {tag::Erpg, false, hazard<10>},
};

}  // namespace

std::span<const SensorTouch> hazardTouches() { return kTouches; }

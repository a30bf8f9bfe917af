/*
 * Ends the rocket's flight with an explosion just above its centre; no damage is dealt here.
 */
#include "game/projectiles/VehicleRocket.h"

#include "game/frame/HeroTouch.h"
#include "game/frame/Vocabulary.h"

void VehicleRocket::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    // The tag test comes first, so HeroTouch is looked up only on the player.
    if (!o.compareTag(tag::Player) || o.getComponent<HeroTouch>()->invulnerable()) return;
    spawn(explosionPrefab, object().position() + rt::Vec3{0, 0.2f, 0});
    destroy(object());
}

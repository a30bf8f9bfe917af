/*
 * Spawns the explosion 0.2 above the rocket's centre and removes the rocket when a vulnerable
 * player touches it; other touches change nothing.
 */
#include "game/projectiles/ErpgScript.h"

#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"

void ErpgScript::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    if (!o.compareTag(tag::Player) || o.getComponent<PlayerScript>()->imortal) return;
    spawn(explPrefb, object().position() + rt::Vec3{0, 0.2f, 0});
    destroy(object());
}

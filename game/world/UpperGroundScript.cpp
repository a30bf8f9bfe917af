/*
 * Switches collision between the ledge's solid box and the player's collider off when he enters
 * the trigger box and on again when he leaves. onBegin has to run first, because it finds the
 * collider both sensor handlers pass on.
 */
#include "game/world/UpperGroundScript.h"

#include "game/frame/Vocabulary.h"
#include "runtime/physics/Physics.h"

void UpperGroundScript::describe(rt::ClassInfo<UpperGroundScript>& c) {
    c.field("playerCollider", &UpperGroundScript::playerCollider);
    c.setting("UpperGroundCollider", &UpperGroundScript::UpperGroundCollider).describe("the ledge's solid box");
    c.setting("UpperGroundTrigger", &UpperGroundScript::UpperGroundTrigger)
        .describe("trigger box where the player passes through; its top below the ledge's top, or he falls through");
}

void UpperGroundScript::onBegin() {
    // The player's body collider, whatever its shape (his probes carry none).
    for (rt::Component* c : findByName(objname::PlayerObject)->components())
        if (auto* collider = rt::componentCast<rt::Collider>(c); collider && collider->alive() && !collider->isTrigger()) {
            playerCollider = rt::Ref<rt::Collider>(collider->selfRef());
            break;
        }
    // The trigger box runs through the solid one, so the two overlap from the start. This pair is
    // ignored once here and stays so, while the pair with the player is switched by the sensor
    // calls.
    world().physics().setIgnored(*UpperGroundCollider, *UpperGroundTrigger, true);
}

void UpperGroundScript::onSensorEnter(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*UpperGroundCollider, *playerCollider, true);
}

void UpperGroundScript::onSensorExit(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*UpperGroundCollider, *playerCollider, false);
}

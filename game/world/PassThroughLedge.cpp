/*
 * Switches collision between the ledge's solid box and the player's collider off and on as he
 * enters and leaves the trigger box. onBegin has to find his collider first, because both sensor
 * handlers dereference it.
 */
#include "game/world/PassThroughLedge.h"

#include "game/frame/Vocabulary.h"
#include "runtime/physics/Physics.h"

void PassThroughLedge::describe(rt::ClassInfo<PassThroughLedge>& c) {
    c.field("playerCollider", &PassThroughLedge::playerCollider);
    c.setting("UpperGroundCollider", &PassThroughLedge::solid).describe("the ledge's solid box");
    c.setting("UpperGroundTrigger", &PassThroughLedge::passArea)
        .describe("trigger box where the player passes through; its top below the ledge's top, or he falls through");
}

void PassThroughLedge::onBegin() {
    // The player's body collider, whatever its shape (his probes carry none).
    for (rt::Component* c : findByName(objname::PlayerObject)->components())
        if (auto* collider = rt::componentCast<rt::Collider>(c); collider && collider->alive() && !collider->isTrigger()) {
            // The first live collider that is not a trigger is taken; a second one on the player
            // would still hit the ledge.
            playerCollider = rt::Ref<rt::Collider>(collider->selfRef());
            break;
        }
    // The trigger area runs through the solid box, so this pair is ignored for good.
    world().physics().setIgnored(*solid, *passArea, true);
}

void PassThroughLedge::onSensorEnter(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*solid, *playerCollider, true);
}

void PassThroughLedge::onSensorExit(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*solid, *playerCollider, false);
}

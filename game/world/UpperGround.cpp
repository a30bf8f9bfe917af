/*
 * Lets the player's collider through the ledge's solid box while he is inside the trigger box, by
 * changing which collider pairs the physics ignores. The handlers rely on the collider that
 * onBegin stored.
 */
#include "game/world/UpperGround.h"

#include "game/frame/Vocabulary.h"
#include "runtime/physics/Physics.h"

void UpperGround::describe(rt::ClassInfo<UpperGround>& c) {
    c.field("playerCollider", &UpperGround::playerCollider);
    c.setting("UpperGroundCollider", &UpperGround::UpperGroundCollider).describe("the ledge's solid box");
    c.setting("UpperGroundTrigger", &UpperGround::UpperGroundTrigger)
        .describe("trigger box where the player passes through; its top below the ledge's top, or he falls through");
}

void UpperGround::onBegin() {
    // The player's body collider, whatever its shape (his probes carry none).
    for (rt::Component* c : findByName(objname::PlayerObject)->components())
        if (auto* collider = rt::componentCast<rt::Collider>(c); collider && collider->alive() && !collider->isTrigger()) {
            // The search stops at the first live collider that is not a trigger, so only that one
            // is ever let through.
            playerCollider = rt::Ref<rt::Collider>(collider->selfRef());
            break;
        }
    // The ledge's own two boxes stay ignored for each other; the handlers below change only the
    // player's pair.
    world().physics().setIgnored(*UpperGroundCollider, *UpperGroundTrigger, true);
}

void UpperGround::onSensorEnter(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*UpperGroundCollider, *playerCollider, true);
}

void UpperGround::onSensorExit(rt::Collider& other) {
    if (other.object().name() == objname::PlayerObject)
        world().physics().setIgnored(*UpperGroundCollider, *playerCollider, false);
}

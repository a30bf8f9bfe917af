/*
 * Hands sensor hits and bumps to the shared Walker code and adds one step of its own, which takes
 * the body and collider from a dead walker that touches ground.
 */
#include "game/enemies/GogoScripte.h"

#include "game/frame/Vocabulary.h"

void GogoScripte::describe(rt::ClassInfo<GogoScripte>& c) {
    c.field("myRigidbody", &GogoScripte::myRigidbody);
    c.field("myAnimator", &GogoScripte::myAnimator);
    c.setting("movementSpeed", &GogoScripte::movementSpeed)
        .describe("walking speed; times the physics step it is units per second");
    c.field("fRight", &GogoScripte::fRight);
    c.field("deadTimer", &GogoScripte::deadTimer);
    c.setting("health", &GogoScripte::health).describe("hit points; dead at 0 or less");
    c.setting("explPrefb", &GogoScripte::explPrefb).describe("explosion where a rocket hits");
}

void GogoScripte::onSensorEnter(rt::Collider& other) { turnOrTakeHit(other); }

void GogoScripte::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    // Both conditions are needed: one killed in the air keeps its body, and so can go on falling,
    // until a contact with the ground begins.
    if (o.compareTag(tag::Ground) && health <= 0) {
        destroyComponent(myRigidbody);
        getComponent<rt::Collider>()->setEnabled(false);
    }
    turnOnBump(o);
}

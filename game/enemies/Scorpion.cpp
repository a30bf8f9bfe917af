/*
 * Adds to Walker's shared walk and damage what happens when a dead one meets the ground.
 */
#include "game/enemies/Scorpion.h"

#include "game/frame/Vocabulary.h"

void Scorpion::describe(rt::ClassInfo<Scorpion>& c) {
    c.field("myRigidbody", &Scorpion::rigidBody);
    c.field("myAnimator", &Scorpion::animator);
    c.setting("movementSpeed", &Scorpion::movementSpeed)
        .describe("walking speed; times the physics step it is units per second");
    c.field("fRight", &Scorpion::fRight);
    c.field("deadTimer", &Scorpion::deadTimer);
    c.setting("health", &Scorpion::health).describe("hit points; dead at 0 or less");
    c.setting("explPrefb", &Scorpion::explosionPrefab).describe("explosion where a rocket hits");
}

void Scorpion::onSensorEnter(rt::Collider& other) { turnOrTakeHit(other); }

void Scorpion::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    if (o.compareTag(tag::Ground) && health <= 0) {
        // Without a collider the body would fall through the ground, so both go. Walker's step
        // touches rigidBody only while health is above 0, so the countdown runs on without it.
        destroyComponent(rigidBody);
        getComponent<rt::Collider>()->setEnabled(false);
    }
    turnOnBump(o);
}

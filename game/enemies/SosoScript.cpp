/*
 * Adds a death hop, a landing test and a first-touch sound to the shared Walker behaviour.
 * onBegin() records the starting health, which onSensorEnter() consults after a hit;
 * onContactEnter() deals with the player first and then passes every contact on to turnOnBump().
 */
#include "game/enemies/SosoScript.h"

#include "game/audio/EnemySounds.h"
#include "game/frame/Vocabulary.h"

namespace {
// The player's feet this far above the walker's mean he came down on its top.
constexpr float kStompHeight = 0.34f;
}  // namespace

void SosoScript::describe(rt::ClassInfo<SosoScript>& c) {
    c.field("myRigidbody", &SosoScript::myRigidbody);
    c.field("myAnimator", &SosoScript::myAnimator);
    c.setting("movementSpeed", &SosoScript::movementSpeed)
        .describe("walking speed; times the physics step it is units per second");
    c.field("fRight", &SosoScript::fRight);
    c.setting("jumpdead", &SosoScript::jumpdead).describe("unused");
    c.field("deadTimer", &SosoScript::deadTimer);
    c.setting("health", &SosoScript::health)
        .describe("hit points; dead at 0 or less; starting at exactly 20 it hops as a shot kills it");
    c.setting("explPrefb", &SosoScript::explPrefb).describe("explosion where a rocket hits");
    c.field("acceleration", &SosoScript::acceleration);
    c.field("sound", &SosoScript::sound);
    c.field("healthcheck", &SosoScript::healthcheck);
}

void SosoScript::onBegin() {
    Walker::onBegin();
    // Kept apart because health has changed by the time a shot kills, and the hop depends on the
    // starting value.
    healthcheck = health;
    acceleration = {0, 320};
}

void SosoScript::Patrol() {
    // Explosy destroys the body in its contact handler but the object only in a later physics
    // step, so Patrol can be called in between with no body.
    if (myRigidbody) Walker::Patrol();
}

void SosoScript::onSensorEnter(rt::Collider& other) {
    // The hit has to be handled before health is read. A walker that began with 40 gets no hop,
    // even if its health passes through 20 on the way down.
    if (turnOrTakeHit(other) && health <= 0 && healthcheck == 20) {
        myAnimator->setBool(param::jumpdead, true);
        myRigidbody->addForce(acceleration);
        EnemySounds::PlaySoundAt(world(), sound::soso, object());
    }
}

void SosoScript::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    if (o.compareTag(tag::Player)) {
        // With the walker at y 1.0, a player at 1.5 is 0.5 above and switches the collider off; at
        // 1.3 he is only 0.3 above and it stays on.
        if (o.position().y - object().position().y > kStompHeight) getComponent<rt::Collider>()->setEnabled(false);
        if (sound) EnemySounds::PlaySoundAt(world(), sound::tb3ij, object());
        sound = false;
    }
    turnOnBump(o);
}

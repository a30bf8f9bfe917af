/*
 * Adds to the shared walk a hop on death by a shot and a reaction to the player's touch. Walker's
 * physics step reaches it through the Patrol() override, while the two enter hooks use Walker's
 * helpers for turning and damage. onBegin() must copy health before a shot lowers it, because the
 * hop depends on the starting value.
 */
#include "game/enemies/Beetle.h"

#include "game/audio/EnemySoundBank.h"
#include "game/frame/Vocabulary.h"

namespace {
// The player's feet this far above the walker's mean he came down on its top.
constexpr float kStompHeight = 0.34f;
}  // namespace

void Beetle::describe(rt::ClassInfo<Beetle>& c) {
    c.field("myRigidbody", &Beetle::rigidBody);
    c.field("myAnimator", &Beetle::animator);
    c.setting("movementSpeed", &Beetle::movementSpeed)
        .describe("walking speed; times the physics step it is units per second");
    c.field("fRight", &Beetle::fRight);
    c.setting("jumpdead", &Beetle::jumpdead).describe("unused");
    c.field("deadTimer", &Beetle::deadTimer);
    c.setting("health", &Beetle::health)
        .describe("hit points; dead at 0 or less; starting at exactly 20 it hops as a shot kills it");
    c.setting("explPrefb", &Beetle::explosionPrefab).describe("explosion where a rocket hits");
    c.field("acceleration", &Beetle::acceleration);
    c.field("sound", &Beetle::sound);
    c.field("healthcheck", &Beetle::startHealth);
}

void Beetle::onBegin() {
    Walker::onBegin();
    startHealth = health;
    acceleration = {0, 320};
}

void Beetle::Patrol() {
    if (rigidBody) Walker::Patrol();
}

void Beetle::onSensorEnter(rt::Collider& other) {
    // turnOrTakeHit() is false for a walker already dead, so a later shot cannot repeat the hop.
    // Starting at 20, a shot of damage 20 leaves 0 and hops.
    if (turnOrTakeHit(other) && health <= 0 && startHealth == 20) {
        animator->setBool(param::jumpdead, true);
        rigidBody->addForce(acceleration);
        EnemySoundBank::PlaySoundAt(world(), sound::soso, object());
    }
}

void Beetle::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    if (o.compareTag(tag::Player)) {
        // A gap of exactly 0.34 still counts as a side touch.
        if (o.position().y - object().position().y > kStompHeight) getComponent<rt::Collider>()->setEnabled(false);
        if (sound) EnemySoundBank::PlaySoundAt(world(), sound::tb3ij, object());
        sound = false;
    }
    turnOnBump(o);
}

#include "game/projectiles/Missile.h"

#include "game/audio/EnemySoundBank.h"
#include "game/frame/HeroTouch.h"
#include "game/frame/Vocabulary.h"
#include "game/projectiles/PlayerShots.h"

namespace {
// Nose first: the centre more than this and less than that on the player's +x side.
constexpr float kStrikeNear = 0.97f;
constexpr float kStrikeFar = 1.5f;
constexpr float kStrikeDamage = 30.0f;
constexpr rt::Vec3 kBlast{-0.7f, 0.2f, 0};  // from the missile's centre: at its nose
constexpr float kDroppedSpeed = 5.0f;
// The flight resets the fall every step, so this only sinks it one step's worth a step.
constexpr float kDroppedGravity = 20.7f;
constexpr float kDropTilt = 20.0f;  // degrees about z, added at each drop
}  // namespace

void Missile::describe(rt::ClassInfo<Missile>& c) {
    c.setting("speed", &Missile::speed).describe("units per second toward -x; 5 once dropped");
    c.setting("explPrefb", &Missile::explosionPrefab).describe("the burst");
    c.setting("flame", &Missile::flame).describe("the flame object (a child), removed when it drops");
    c.field("player", &Missile::player);
    c.field("timer", &Missile::timer);
    c.field("xdir", &Missile::xdir);
    c.field("ydir", &Missile::ydir);
    c.field("health", &Missile::health);
    c.field("myRigidbody", &Missile::rigidBody);
    c.field("direction", &Missile::direction);
}

void Missile::onBegin() {
    rigidBody = getComponent<rt::RigidBody>();
    player = findByName(objname::PlayerObject);
    health = 1;
}

void Missile::onPhysicsStep() {
    xdir = object().position().x - player->position().x;
    if (health <= 0) {
        burst();
        return;
    }
    rigidBody->setVelocity({-speed, 0});
}

void Missile::burst() {
    spawn(explosionPrefab, object().position() + kBlast);
    destroy(object());
}

void Missile::drop() {
    speed = kDroppedSpeed;
    // A second drop finds the flame gone already.
    if (rt::GameObject* f = flame.get()) destroy(*f);
    rigidBody->setGravityScale(kDroppedGravity);
    object().rotate({0, 0, kDropTilt});
    EnemySoundBank::PlaySoundAt(world(), sound::missile, object());
}

void Missile::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    if (o.compareTag(tag::Player)) {
        if (kStrikeNear < xdir && xdir < kStrikeFar) {
            o.getComponent<HeroTouch>()->strike(kStrikeDamage);
            burst();
        } else {
            drop();
        }
    } else if (playerShot(o)) {
        // Any of the player's shots brings it down; the burst waits for the next physics step.
        health -= 1;
        destroy(o);
    }
}

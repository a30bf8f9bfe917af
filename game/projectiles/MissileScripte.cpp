#include "game/projectiles/MissileScripte.h"

#include "game/audio/EnemySounds.h"
#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"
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

void MissileScripte::describe(rt::ClassInfo<MissileScripte>& c) {
    c.setting("speed", &MissileScripte::speed).describe("units per second toward -x; 5 once dropped");
    c.setting("explPrefb", &MissileScripte::explPrefb).describe("the burst");
    c.setting("flame", &MissileScripte::flame).describe("the flame object (a child), removed when it drops");
    c.field("player", &MissileScripte::player);
    c.field("timer", &MissileScripte::timer);
    c.field("xdir", &MissileScripte::xdir);
    c.field("ydir", &MissileScripte::ydir);
    c.field("health", &MissileScripte::health);
    c.field("myRigidbody", &MissileScripte::myRigidbody);
    c.field("direction", &MissileScripte::direction);
}

void MissileScripte::onBegin() {
    myRigidbody = getComponent<rt::RigidBody>();
    player = findByName(objname::PlayerObject);
    health = 1;
}

void MissileScripte::onPhysicsStep() {
    xdir = object().position().x - player->position().x;
    if (health <= 0) {
        burst();
        return;
    }
    myRigidbody->setVelocity({-speed, 0});
}

void MissileScripte::burst() {
    spawn(explPrefb, object().position() + kBlast);
    destroy(object());
}

void MissileScripte::drop() {
    speed = kDroppedSpeed;
    // A second drop finds the flame gone already.
    if (rt::GameObject* f = flame.get()) destroy(*f);
    myRigidbody->setGravityScale(kDroppedGravity);
    object().rotate({0, 0, kDropTilt});
    EnemySounds::PlaySoundAt(world(), sound::missile, object());
}

void MissileScripte::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    if (o.compareTag(tag::Player)) {
        if (kStrikeNear < xdir && xdir < kStrikeFar) {
            // Even through the player's invulnerability.
            PlayerScript& p = *o.getComponent<PlayerScript>();
            p.healt -= kStrikeDamage;
            p.imortal = true;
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

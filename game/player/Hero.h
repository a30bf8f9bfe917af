// The player character: walking, jumping, facing, the ground check, the on-screen and
// keyboard controls, the walk-off past the goal flag, and the three weapons. What hurts,
// heals or arms him on touch, the checkpoints and the blinking after a hit are in
// PlayerDamage.cpp.
//
// Every force added here is a continuous force for one physics step (F/m over the step).
#pragma once

#include <string>
#include <vector>

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"
#include "runtime/render/SpriteRenderer.h"

class Hero : public rt::Component {
public:
    static void describe(rt::ClassInfo<Hero>& c);

    void onBegin();
    void onPhysicsStep();
    void onFrame();
    void onSensorEnter(rt::Collider& other);
    void onContactEnter(const rt::Contact& contact);

    // On-screen controls.
    void BMovement(float dir);
    void BStopMove();
    void BJump();
    void BAttack();
    // The fire button is let go: a held fire control stops repeating.
    void BStopAttack() { fireButtonHeld_ = false; }
    void resetValues() {}

    // With the hold-to-fire setting on, a held fire control (a key, a gamepad button or
    // the on-screen button) attacks again this often: 7 a second is what a quick thumb
    // keeps up when tapping, so holding is no stronger than tapping fast, only easier.
    static constexpr float kHoldRepeatSeconds = 1.0f / 7.0f;

    // The weapons; the argument is ignored.
    void fireLauncher(int val);
    void fireRifle(int val);
    void firePistol(int val);

    // The invulnerability step, run by every physics step of a living player.
    void stepInvulnerability();

    // --- fields, in their declared order ---
    rt::Ref<rt::RigidBody> rigidBody;
    rt::Ref<rt::Animator> animator;
    float movementSpeed = 0;  // world units per second
    bool swordRangeRight = false;
    bool swordRangeLeft = false;
    bool facingRight = false;
    bool onSpring = false;  // standing on a spring: steering works off the ground
    float direction = 0;      // the on-screen movement control's value
    bool invulnerable = false;
    std::vector<rt::ObjectRef> sprites;  // the sixteen sprite pieces
    rt::Ref<rt::SpriteRenderer> spritePieces[16];
    std::vector<rt::ObjectRef> groundPoints;  // probe positions under the feet
    rt::ObjectRef muzzle;                   // the muzzle point
    float groundRadius = 0;
    rt::LayerMask groundLayers;
    float jumpForce = 0;
    float health = 0;
    rt::Prefab rocketPrefab;
    rt::Prefab pistolShotPrefab;
    rt::Prefab rifleShotPrefab;
    rt::ObjectRef rocketInHand;
    rt::ObjectRef goalFlag;
    float fireInterval = 0;  // seconds between rockets
    int rpgNumber = 0;

    // The weapon in hand, as a checkpoint keeps it: its layer 1 (pistol), 2 (rifle) or 3
    // (launcher), or 0 for none.
    int weaponCode() const;

private:
    void HandleMovement(float horizontal, float vertical);
    void Flip(float horizontal);
    bool IsGrounded();
    void handleInput();
    void mirror();
    void showSprites(bool shown);
    void saveCheckpoint(float x);
    void holdWeapon(int layer);
    // A hit that costs `damage` and starts the invulnerability; "hit" sounds if he lives.
    void hurt(float damage);

    // What the three Fire methods share: fire the weapon of `layer` from the muzzle.
    struct Weapon;
    void fire(const Weapon& w);
    // BAttack's work, for every fire control.
    void attack();
    // Hold to fire: counts the held control's time toward the next repeat.
    void repeatHeldFire();
    // The hurt blink: hidden, or half transparent with the reduced-flashing setting.
    void blinkOff(bool off);

    bool move = false;
    float invulnerableTime = 0;
    float blinkTime = 0;
    bool isGrounded = false;
    float swordTimer = 0;
    float fireTimer = 0;
    float endTimer = 0;
    float addToXPosition = 0;
    std::vector<rt::Collider*> hits_;  // reused by the ground check
    bool fireButtonHeld_ = false;      // the on-screen fire button is down
    float holdTime_ = 0;               // since the fire control went down or last repeated
};

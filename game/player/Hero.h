// The player character: one component made of parts. His legs (HeroMovement), his
// weapons (HeroWeapons) and his health (HeroHealth) are plain classes he holds; what the
// player asks of him comes in as HeroControls; what touches do to him is the table of
// touches he is made with (game/frame/HeroTouch.h), which acts through the few acts he
// offers. The hooks here only run the parts in their order. The on-screen controls reach
// him straight from their press and release, through the same methods their data binds
// by name (and input scripts call).
#pragma once

#include "game/frame/HeroTouch.h"
#include "game/player/HeroControls.h"
#include "game/player/HeroHealth.h"
#include "game/player/HeroMovement.h"
#include "game/player/HeroRig.h"
#include "game/player/HeroWeapons.h"
#include "runtime/core/ClassInfo.h"

class Hero : public HeroTouch {
public:
    explicit Hero(const HeroTouches& touches) : touches_(&touches) {}
    static void describe(rt::ClassInfo<Hero>& c);

    void onBegin();
    void onPhysicsStep();
    void onFrame();
    void onSensorEnter(rt::Collider& other);
    void onContactEnter(const rt::Contact& contact);

    // The on-screen controls.
    void BMovement(float dir) { movement.press(dir); }
    void BStopMove() { movement.release(); }
    void BJump();
    void BAttack();
    // The fire button is let go: a held fire control stops repeating.
    void BStopAttack() { controls_.fireButtonHeld = false; }
    void resetValues() {}

    // The weapons, as animation events call them; the argument is ignored.
    void fireLauncher(int) { weapons.fireLauncher(rig(), movement.facingRight); }
    void fireRifle(int) { weapons.fireRifle(rig(), movement.facingRight); }
    void firePistol(int) { weapons.firePistol(rig(), movement.facingRight); }

    // The weapon in hand, as a checkpoint keeps it: its layer 1 (pistol), 2 (rifle) or 3
    // (launcher), or 0 for none.
    int weaponCode() const { return HeroWeapons::code(*animator); }

    // What touches may do to him (HeroTouch).
    bool open() const override { return !health.invulnerable && health.alive(); }
    bool invulnerable() const override { return health.invulnerable; }
    void hurt(float damage) override { health.hurt(rig(), damage); }
    void bump(float damage) override { health.bump(rig(), damage); }
    void strike(float damage) override { health.strike(damage); }
    void kill() override { health.points = 0; }
    void heal(float amount) override { health.heal(amount); }
    void arm(int layer, int rockets) override;
    void saveCheckpoint(float side) override;

    rt::Ref<rt::RigidBody> rigidBody;
    rt::Ref<rt::Animator> animator;
    rt::ObjectRef goalFlag;
    HeroMovement movement;
    HeroWeapons weapons;
    HeroHealth health;

private:
    // The on-screen controls of the scene, found by name, feed him directly.
    void takeOnScreenControls();
    // Records the level as in play (resume.level), and whether a checkpoint of it stands.
    void markLevelInPlay(bool resumed);
    HeroRig rig() { return {object(), world(), rigidBody, animator}; }

    const HeroTouches* touches_;
    HeroControls controls_;
    float addToXPosition = 0;  // how far behind a checkpoint a continue puts him
};

// The hero's three weapons: the pistol, the rifle and the rocket launcher, each the
// weight of its animation layer (1, 2, 3; held at exactly 1), the attack every fire
// control starts, hold to fire, and the rocket drawn in the launcher while one is ready.
#pragma once

#include "game/player/HeroControls.h"
#include "game/player/HeroRig.h"

class HeroWeapons {
public:
    void begin() {
        swordRangeRight = false;
        swordRangeLeft = false;
    }
    // A living hero's frame: the fire key attacks, a held fire control repeats, and the
    // rocket in hand shows while the launcher is ready.
    void frame(const HeroRig& rig, const HeroControls& controls, bool facingRight);
    // The on-screen fire control went down.
    void fireButton(const HeroRig& rig, bool facingRight, bool alive);
    // What every fire control starts: a sword swing, or the held weapons' shots.
    void attack(const HeroRig& rig, bool facingRight, bool alive);

    // The weapons; each fires only while its layer weighs exactly 1.
    void fireLauncher(const HeroRig& rig, bool facingRight);
    void fireRifle(const HeroRig& rig, bool facingRight);
    void firePistol(const HeroRig& rig, bool facingRight);

    // Holds the weapon of `layer` alone.
    static void hold(rt::Animator& animator, int layer);
    // The weapon in hand, as a checkpoint keeps it: its layer, or 0 for none.
    static int code(const rt::Animator& animator);

    // With the hold-to-fire setting on, a held fire control (a key, a gamepad button or
    // the on-screen button) attacks again this often: 7 a second is what a quick thumb
    // keeps up when tapping, so holding is no stronger than tapping fast, only easier.
    static constexpr float kHoldRepeatSeconds = 1.0f / 7.0f;

    bool swordRangeRight = false;
    bool swordRangeLeft = false;
    rt::ObjectRef muzzle;
    rt::Prefab rocketPrefab;
    rt::Prefab pistolShotPrefab;
    rt::Prefab rifleShotPrefab;
    rt::ObjectRef rocketInHand;
    float swordTimer = 0;
    float fireTimer = 0;     // seconds since the last rocket attack, counted in frames
    float fireInterval = 0;  // seconds between rockets
    int rpgNumber = 0;       // rockets left

private:
    struct Weapon;
    void fire(const HeroRig& rig, bool facingRight, const Weapon& w);
    // Hold to fire: counts the held control's time toward the next repeat.
    void repeatHeldFire(const HeroRig& rig, const HeroControls& controls, bool facingRight);

    float holdTime_ = 0;  // since the fire control went down or last repeated
};

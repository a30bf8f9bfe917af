/*
 * Turns fire input into sword swings and shots. The fire key, the on-screen button and the hold
 * repeat all end in attack, which tries the sword first and then each gun in turn. The animator's
 * layer weights are the only record of the weapon in hand: hold writes them, while fire and code
 * read them. The rocket timer advances in frame, so frame has to run for rockets to become ready.
 */
#include "game/player/HeroWeapons.h"

#include <string_view>

#include "game/audio/PickupSoundBank.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/projectiles/Projectile.h"
#include "runtime/store/Store.h"

void HeroWeapons::frame(const HeroRig& rig, const HeroControls& controls, bool facingRight) {
    fireTimer += rig.world.deltaTime();
    if (controls.firePressed) {
        rocketInHand->setActive(false);
        // Starts the hold afresh, so a key kept down first repeats a full 1/7 s after this attack.
        holdTime_ = 0;
        attack(rig, facingRight, true);
        return;
    }
    if (rig.world.store().getFloat(key::holdToFire) == 1) repeatHeldFire(rig, controls, facingRight);
    // The rocket shows in the launcher from 0.2 s before the next one may leave.
    rocketInHand->setActive(rpgNumber >= 1 && rig.animator->layerWeight(3) == 1 &&
                            fireTimer >= fireInterval - 0.2f);
}

void HeroWeapons::fireButton(const HeroRig& rig, bool facingRight, bool alive) {
    holdTime_ = 0;
    attack(rig, facingRight, alive);
}

void HeroWeapons::repeatHeldFire(const HeroRig& rig, const HeroControls& controls, bool facingRight) {
    if (!controls.fireHeld()) return;
    holdTime_ += rig.world.deltaTime();
    if (holdTime_ < kHoldRepeatSeconds) return;
    // Carrying the remainder keeps the average rate: at 0.05 s a frame, the third frame reaches
    // 0.15 s, attacks and leaves about 0.007 s.
    holdTime_ -= kHoldRepeatSeconds;
    rocketInHand->setActive(false);
    attack(rig, facingRight, true);
}

void HeroWeapons::attack(const HeroRig& rig, bool facingRight, bool alive) {
    if (swordTimer > fireInterval && alive && swordRangeLeft && !facingRight) {
        rig.animator->setTrigger(param::sword);
        swordTimer = 0;
        // A swing takes the whole attack: no shot leaves, and fireTimer and the rockets stay as
        // they were.
        return;
    }
    if (!alive) return;
    rig.animator->setTrigger(param::fire);
    if (fireTimer > fireInterval && rpgNumber >= 1) {
        fireLauncher(rig, facingRight);
        if (rig.animator->layerWeight(3) == 1) rpgNumber -= 1;
        fireTimer = 0;  // reset whenever the gap has passed, even with a gun in hand
    }
    // Both are tried without an interval; the layer test in fire stops the one he is not holding.
    fireRifle(rig, facingRight);
    firePistol(rig, facingRight);
}

struct HeroWeapons::Weapon {
    int layer;
    // A pointer to member, so the prefab is read from the HeroWeapons that fires.
    rt::Prefab HeroWeapons::*shot;
    void (*sound)(rt::World&, std::string_view, const rt::GameObject&);
    std::string_view soundName;
    rt::Vec3 offsetRight;
    rt::Vec3 offsetLeft;
};

void HeroWeapons::fireLauncher(const HeroRig& rig, bool facingRight) {
    fire(rig, facingRight,
         {3, &HeroWeapons::rocketPrefab, &PickupSoundBank::PlaySoundAt, sound::rpgrelees, {1.65f, 0.1f, 0},
          {-1.65f, 0.125f, 0}});
}

void HeroWeapons::fireRifle(const HeroRig& rig, bool facingRight) {
    fire(rig, facingRight,
         {2, &HeroWeapons::rifleShotPrefab, &PlayerSoundBank::PlaySoundAt, sound::gun_2, {1.2f, 0.03f, 0},
          {-1.2f, 0.01f, 0}});
}

void HeroWeapons::firePistol(const HeroRig& rig, bool facingRight) {
    fire(rig, facingRight,
         {1, &HeroWeapons::pistolShotPrefab, &PlayerSoundBank::PlaySoundAt, sound::gun_1, {1.0f, 0.05f, 0},
          {-1.0f, 0, 0}});
}

// Checks only the layer; the rocket count and interval are kept by attack, so a direct call to
// fireLauncher spends no rocket.
void HeroWeapons::fire(const HeroRig& rig, bool facingRight, const Weapon& w) {
    if (rig.animator->layerWeight(w.layer) != 1) return;
    w.sound(rig.world, w.soundName, rig.object);
    rt::Vec3 p = muzzle->position();
    rt::ObjectRef shot = facingRight ? rig.world.spawn(this->*w.shot, p + w.offsetRight, {0, 0, 0})
                                     : rig.world.spawn(this->*w.shot, p + w.offsetLeft, {0, 0, 180});
    shot->getComponent<Projectile>()->Initialize(facingRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0});
}

// Layer 2 gives the weights 0, 1, 0, and a layer outside 1 to 3 empties his hands. Layer 4, used
// by the hurt blink, is left alone.
void HeroWeapons::hold(rt::Animator& animator, int layer) {
    for (int l = 1; l <= 3; ++l) animator.setLayerWeight(l, l == layer ? 1.0f : 0.0f);
}

// The launcher outranks the others: weights 1, 0, 1 give 3. A lower weapon counts only while those
// above it weigh exactly 0.
int HeroWeapons::code(const rt::Animator& animator) {
    float l1 = animator.layerWeight(1), l2 = animator.layerWeight(2), l3 = animator.layerWeight(3);
    if (l1 == 1 && l2 == 0 && l3 == 0) return 1;
    if (l2 == 1 && l3 == 0) return 2;
    if (l3 == 1) return 3;
    return 0;
}

#include "game/player/Hero.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void Hero::describe(rt::ClassInfo<Hero>& c) {
    using M = HeroMovement;
    using W = HeroWeapons;
    using H = HeroHealth;
    c.field("myRigidbody", &Hero::rigidBody);
    c.field("myAnimator", &Hero::animator);
    c.setting("movementSpeed", &Hero::movement, &M::movementSpeed).describe("walking speed, world units per second");
    c.field("swordRangeRight", &Hero::weapons, &W::swordRangeRight);
    c.field("swordRangeLeft", &Hero::weapons, &W::swordRangeLeft);
    c.field("facingRight", &Hero::movement, &M::facingRight);
    c.field("onplatform", &Hero::movement, &M::onSpring);
    c.field("direction", &Hero::movement, &M::direction);
    c.field("move", &Hero::movement, &M::move);
    c.field("imortal", &Hero::health, &H::invulnerable);
    c.field("imortaTime", &Hero::health, &H::invulnerableTime);
    c.field("blinkTime", &Hero::health, &H::blinkTime);
    c.setting("sprites", &Hero::health, &H::sprites).describe("the sixteen sprite pieces, in order");
    static const char* const kRenderers[16] = {"sptRder0",  "sptRder1",  "sptRder2",  "sptRder3",
                                               "sptRder4",  "sptRder5",  "sptRder6",  "sptRder7",
                                               "sptRder8",  "sptRder9",  "sptRder10", "sptRder11",
                                               "sptRder12", "sptRder13", "sptRder14", "sptRder15"};
    for (size_t i = 0; i < 16; ++i) c.fieldElement(kRenderers[i], &Hero::health, &H::spritePieces, i);
    c.setting("groundPoints", &Hero::movement, &M::groundPoints).describe("probe points under the feet");
    c.setting("RPGNozel", &Hero::weapons, &W::muzzle).describe("the muzzle point");
    c.setting("groundRaduis", &Hero::movement, &M::groundRadius).describe("radius of each ground probe, world units");
    c.setting("whatIsGrounded", &Hero::movement, &M::groundLayers);
    c.field("isGrounded", &Hero::movement, &M::isGrounded);
    c.setting("jumpForce", &Hero::movement, &M::jumpForce).describe("upward force of a jump, newtons for one step");
    c.setting("healt", &Hero::health, &H::points).describe("starting health; hearts raise it to 100 at most");
    c.setting("RpgPrefab", &Hero::weapons, &W::rocketPrefab);
    c.setting("BulletPrefab1", &Hero::weapons, &W::pistolShotPrefab);
    c.setting("BulletPrefab", &Hero::weapons, &W::rifleShotPrefab);
    c.setting("RpgInHand", &Hero::weapons, &W::rocketInHand);
    c.setting("EndFlag", &Hero::goalFlag).required();
    c.field("swordTimer", &Hero::weapons, &W::swordTimer);
    c.field("fireTimer", &Hero::weapons, &W::fireTimer);
    c.field("endstimer", &Hero::movement, &M::endTimer);
    c.setting("fireGape", &Hero::weapons, &W::fireInterval).describe("seconds between rockets");
    c.setting("rpgNumber", &Hero::weapons, &W::rpgNumber).describe("rockets left");
    c.field("addToxposition", &Hero::addToXPosition);

    c.method("BMovement", &Hero::BMovement);
    c.method("BStopMove", &Hero::BStopMove);
    c.method("BJump", &Hero::BJump);
    c.method("BAttack", &Hero::BAttack);
    c.method("BStopAttack", &Hero::BStopAttack);
    c.method("ResetValeus", &Hero::resetValues);
    c.method("FireRPG", &Hero::fireLauncher);
    c.method("FireBullet", &Hero::fireRifle);
    c.method("FireBullet1", &Hero::firePistol);
}

void Hero::onBegin() {
    movement.begin();
    rigidBody = getComponent<rt::RigidBody>();
    animator = object().getComponentInChildren<rt::Animator>();
    weapons.begin();
    store().setFloat(key::SolderDied, 0);
    health.begin();
    addToXPosition = 4;
    // Back from a rewarded-video continue: drop in above the checkpoint with its weapon.
    if (store().getFloat(key::adson) == 1) {
        object().setPosition({store().getFloat(key::xposition), store().getFloat(key::yposition) + 5, 0});
        animator->setLayerWeight(store().getInt(key::LayerWeight), 1);
        store().setFloat(key::adson, 0);
    }
}

void Hero::onPhysicsStep() {
    HeroMovement::keepInLevel(object());
    controls_.readAxes(input());
    movement.checkGround(rig());
    if (!health.alive()) {
        animator->setTrigger(param::death);
        return;
    }
    movement.step(rig(), controls_, goalFlag);
    health.step(rig());
}

void Hero::onFrame() {
    if (health.alive()) {
        controls_.readFire(input());
        weapons.frame(rig(), controls_, movement.facingRight);
    } else {
        weapons.rocketInHand->setActive(false);
    }
    if (object().position().x > goalFlag->position().x) movement.walkOff(rig(), deltaTime());
}

// The on-screen jump acts at once, before the frame's steps, with the ground check of
// the last step; the jump keys press this same control (the devices), so every device
// jumps alike.
void Hero::BJump() {
    if (!movement.isGrounded || !health.alive()) return;
    movement.jump(rig());
}

// The on-screen fire control also fires at once; the fire key fires in the frame.
void Hero::BAttack() {
    controls_.fireButtonHeld = true;
    weapons.fireButton(rig(), movement.facingRight, health.alive());
}

// --- touches ---

void Hero::onSensorEnter(rt::Collider& other) {
    rt::GameObject& thing = other.object();
    for (const SensorTouch& t : touches_->sensors)
        if (thing.compareTag(t.tag)) {
            // Nothing but weapons, kill zones and checkpoints lands while he blinks or is dead.
            if (t.always || open()) t.act(*this, thing);
            return;
        }
}

void Hero::onContactEnter(const rt::Contact& contact) {
    for (const ContactTouch& t : touches_->contacts)
        if (contact.other().compareTag(t.tag)) return t.act(*this, contact);
}

void Hero::arm(int layer, int rockets) {
    HeroWeapons::hold(*animator, layer);
    weapons.rpgNumber += rockets;
}

void Hero::saveCheckpoint(float side) {
    store().setFloat(key::xposition, object().position().x + side * addToXPosition);
    store().setFloat(key::yposition, object().position().y);
    store().setInt(key::LayerWeight, weaponCode());
}

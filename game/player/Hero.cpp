/*
 * Ties the hero's movement, weapons and health parts together and feeds them input. onBegin
 * prepares the parts, applies a pending continue at the checkpoint and hooks up the on-screen
 * buttons. After that onPhysicsStep reads the axes, checks the ground and moves the hero, while
 * onFrame reads fire and drives the weapons; both go through rig() and share controls_. Button
 * presses arrive separately, through the methods listed in kOnScreenControls.
 */
#include "game/player/Hero.h"

#include "game/frame/Vocabulary.h"
#include "runtime/content/SceneManager.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"

namespace {

// The on-screen controls act on the hero straight from their press and release, as the
// methods their data binds (which stay callable, for input scripts and other scenes).
struct OnScreenControl {
    std::string_view button;
    void (*act)(Hero& hero, bool down);
};

// A release of either direction button calls the same BStopMove, while the jump entry ignores its
// release. The lambdas capture nothing, which lets them convert to the plain function pointer in
// act.
const OnScreenControl kOnScreenControls[] = {
    {objname::LeftButton, [](Hero& h, bool down) { down ? h.BMovement(-1) : h.BStopMove(); }},
    {objname::RightButton, [](Hero& h, bool down) { down ? h.BMovement(1) : h.BStopMove(); }},
    {objname::JumpButton, [](Hero& h, bool down) { if (down) h.BJump(); }},
    {objname::AttackButton, [](Hero& h, bool down) { down ? h.BAttack() : h.BStopAttack(); }},
};

}  // namespace

// Many values live in the movement, weapons and health parts, so they are registered through two
// member pointers: the part, then the field inside it.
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
    // The index joins name and slot, so sptRder3 is spritePieces[3]; the name table and the loop
    // bound must stay the same length.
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
    const bool resumed = store().getFloat(key::adson) == 1;
    // The answer is kept in resumed because the flag is cleared in this block and markLevelInPlay
    // still needs it.
    if (resumed) {
        // A checkpoint at height 2 puts the hero at 7.
        object().setPosition({store().getFloat(key::xposition), store().getFloat(key::yposition) + 5, 0});
        // LayerWeight holds the index of an animator layer, not a weight; that layer is given
        // weight 1. The animator must have been found by now.
        animator->setLayerWeight(store().getInt(key::LayerWeight), 1);
        // Cleared so that the next start is an ordinary one unless a video is asked for again.
        store().setFloat(key::adson, 0);
    }
    markLevelInPlay(resumed);
    takeOnScreenControls();
}

// Stores which level is being played, whether fresh or resumed. The flag comes in as an argument,
// since adson is already back at 0 by now.
void Hero::markLevelInPlay(bool resumed) {
    const std::string scene = scenes().currentName();
    if (!scene::isLevel(scene)) return;  // test scenes are never come back to
    store().setString(key::resumeLevel, scene);
    // A fresh start has no checkpoint of its own yet; a resumed one keeps the one it resumed at.
    if (!resumed) store().setFloat(key::resumeCheckpoint, 0);
}

void Hero::takeOnScreenControls() {
    for (const OnScreenControl& c : kOnScreenControls) {
        rt::ObjectRef o = findByName(c.button);
        rt::Ref<rt::Button> button = o ? o->getComponent<rt::Button>() : rt::Ref<rt::Button>();
        // A missing object, or one without a Button, is passed over and the remaining controls are
        // still hooked up.
        if (!button) continue;
        // The button may outlive the hero, so it holds a Ref, and a press after he is gone does
        // nothing.
        button->control = [self = rt::Ref<Hero>(selfRef()), act = c.act](bool down) {
            if (Hero* hero = self.get()) hero->world().guarded(*hero, [&] { act(*hero, down); });
        };
    }
}

void Hero::onPhysicsStep() {
    HeroMovement::keepInLevel(object());
    controls_.readAxes(input());
    // Has to come before movement.step, and runs without health too, so the step works with the
    // ground state of this step and not of the last one.
    movement.checkGround(rig());
    // Without health the death trigger is set again on every step, and the return keeps the
    // movement and health steps from running.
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
        // weapons.frame does not run without health, so the rocket in his hand is hidden here.
        weapons.rocketInHand->setActive(false);
    }
    // Starts only once he is strictly past the flag's x, and runs again on each frame he stays
    // beyond it.
    if (object().position().x > goalFlag->position().x) movement.walkOff(rig(), deltaTime());
}

// The on-screen jump acts at once, before the frame's steps, with the ground check of
// the last step; the jump keys press this same control (the devices), so every device
// jumps alike.
void Hero::BJump() {
    // A press in the air or without health is dropped, not remembered for the landing.
    if (!movement.isGrounded || !health.alive()) return;
    movement.jump(rig());
}

// The on-screen fire control also fires at once; the fire key fires in the frame.
void Hero::BAttack() {
    // The flag is set before the shot and whether or not the hero lives; unlike in BJump, health
    // is not tested here but handed on to fireButton.
    controls_.fireButtonHeld = true;
    weapons.fireButton(rig(), movement.facingRight, health.alive());
}

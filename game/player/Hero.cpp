#include "game/player/Hero.h"

#include <cmath>

#include "game/audio/PickupSoundBank.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/projectiles/Projectile.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/store/Store.h"

namespace {
constexpr float kLeftEdge = -12.0f;  // the fixed left edge of every level
}

void Hero::describe(rt::ClassInfo<Hero>& c) {
    c.field("myRigidbody", &Hero::rigidBody);
    c.field("myAnimator", &Hero::animator);
    c.setting("movementSpeed", &Hero::movementSpeed).describe("walking speed, world units per second");
    c.field("swordRangeRight", &Hero::swordRangeRight);
    c.field("swordRangeLeft", &Hero::swordRangeLeft);
    c.field("facingRight", &Hero::facingRight);
    c.field("onplatform", &Hero::onSpring);
    c.field("direction", &Hero::direction);
    c.field("move", &Hero::move);
    c.field("imortal", &Hero::invulnerable);
    c.field("imortaTime", &Hero::invulnerableTime);
    c.field("blinkTime", &Hero::blinkTime);
    c.setting("sprites", &Hero::sprites).describe("the sixteen sprite pieces, in order");
    static const char* const kRenderers[16] = {"sptRder0",  "sptRder1",  "sptRder2",  "sptRder3",
                                               "sptRder4",  "sptRder5",  "sptRder6",  "sptRder7",
                                               "sptRder8",  "sptRder9",  "sptRder10", "sptRder11",
                                               "sptRder12", "sptRder13", "sptRder14", "sptRder15"};
    for (size_t i = 0; i < 16; ++i) c.fieldElement(kRenderers[i], &Hero::spritePieces, i);
    c.setting("groundPoints", &Hero::groundPoints).describe("probe points under the feet");
    c.setting("RPGNozel", &Hero::muzzle).describe("the muzzle point");
    c.setting("groundRaduis", &Hero::groundRadius).describe("radius of each ground probe, world units");
    c.setting("whatIsGrounded", &Hero::groundLayers);
    c.field("isGrounded", &Hero::isGrounded);
    c.setting("jumpForce", &Hero::jumpForce).describe("upward force of a jump, newtons for one step");
    c.setting("healt", &Hero::health).describe("starting health; hearts raise it to 100 at most");
    c.setting("RpgPrefab", &Hero::rocketPrefab);
    c.setting("BulletPrefab1", &Hero::pistolShotPrefab);
    c.setting("BulletPrefab", &Hero::rifleShotPrefab);
    c.setting("RpgInHand", &Hero::rocketInHand);
    c.setting("EndFlag", &Hero::goalFlag).required();
    c.field("swordTimer", &Hero::swordTimer);
    c.field("fireTimer", &Hero::fireTimer);
    c.field("endstimer", &Hero::endTimer);
    c.setting("fireGape", &Hero::fireInterval).describe("seconds between rockets");
    c.setting("rpgNumber", &Hero::rpgNumber).describe("rockets left");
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
    facingRight = true;
    onSpring = false;
    endTimer = 0;
    hits_.reserve(16);
    rigidBody = getComponent<rt::RigidBody>();
    animator = object().getComponentInChildren<rt::Animator>();
    swordRangeRight = false;
    swordRangeLeft = false;
    store().setFloat(key::SolderDied, 0);
    for (size_t i = 0; i < 16; ++i) spritePieces[i] = rt::at(sprites, i)->getComponent<rt::SpriteRenderer>();
    addToXPosition = 4;
    // Back from a rewarded-video continue: drop in above the checkpoint with its weapon.
    if (store().getFloat(key::adson) == 1) {
        object().setPosition({store().getFloat(key::xposition), store().getFloat(key::yposition) + 5, 0});
        animator->setLayerWeight(store().getInt(key::LayerWeight), 1);
        store().setFloat(key::adson, 0);
    }
}

void Hero::onPhysicsStep() {
    rt::Vec3 p = object().position();
    if (p.x < kLeftEdge) object().setPosition({kLeftEdge, p.y, 0});
    float h = input().axis(input::Horizontal);
    isGrounded = IsGrounded();
    float v = input().axis(input::Vertical);
    if (health <= 0) {
        animator->setTrigger(param::death);
        return;
    }
    if (move) {
        HandleMovement(direction, v);
        Flip(direction);
    } else if (isGrounded) {
        direction = 0;
    }
    if (object().position().x <= goalFlag->position().x) HandleMovement(direction, v);
    if (!move && direction == 0) {
        HandleMovement(h, v);
        Flip(h);
    }
    stepInvulnerability();
}

void Hero::HandleMovement(float horizontal, float vertical) {
    bool steering = onSpring || (isGrounded && object().position().x < goalFlag->position().x);
    if (steering) animator->setFloat(param::speed, std::fabs(horizontal));
    animator->setFloat(param::updown, rigidBody->velocity().y);
    if (vertical > 0 && isGrounded) {
        rigidBody->addForce({0, jumpForce});
        PlayerSoundBank::PlaySoundAt(world(), sound::jump, object());
    }
    // The velocity follows the input either way; steering only decides the animation.
    rigidBody->setVelocity({movementSpeed * horizontal, rigidBody->velocity().y});
}

void Hero::mirror() {
    rt::Vec3 s = object().localScale();
    object().setLocalScale({-s.x, s.y, s.z});
}

void Hero::Flip(float horizontal) {
    if ((horizontal > 0 && !facingRight) || (horizontal < 0 && facingRight)) {
        facingRight = !facingRight;
        mirror();
    }
}

bool Hero::IsGrounded() {
    if (rigidBody->velocity().y > 0) return false;  // rising: never grounded
    for (const rt::ObjectRef& point : groundPoints) {
        world().physics().overlapCircle(point->position().xy(), groundRadius, groundLayers, hits_);
        for (rt::Collider* c : hits_)
            if (c->object().compareTag(tag::Ground)) return true;
    }
    return false;
}

void Hero::onFrame() {
    if (health > 0) handleInput();
    else rocketInHand->setActive(false);
    if (object().position().x > goalFlag->position().x) {
        // Past the goal flag: stand still for three seconds, then walk off to the right.
        endTimer += deltaTime();
        if (!facingRight) {
            facingRight = true;
            mirror();
        }
        rt::Vec2 vel = rigidBody->velocity();
        if (endTimer > 3) {
            rigidBody->setVelocity({movementSpeed, vel.y});
            animator->setFloat(param::speed, 1);
            rigidBody->addForce({1, 0});
            direction = 1;
            move = true;
        } else {
            rigidBody->setVelocity({0, vel.y});
            animator->setFloat(param::speed, 0);
            move = false;
        }
    }
}

void Hero::handleInput() {
    fireTimer += deltaTime();
    if (input().keyPressed(input::B)) {
        rocketInHand->setActive(false);
        holdTime_ = 0;
        attack();
        return;
    }
    if (store().getFloat(key::holdToFire) == 1) repeatHeldFire();
    // The rocket shows in the launcher from 0.2 s before the next one may leave.
    rocketInHand->setActive(rpgNumber >= 1 && animator->layerWeight(3) == 1 && fireTimer >= fireInterval - 0.2f);
}

void Hero::BMovement(float dir) {
    direction = dir;
    move = true;
}

void Hero::BStopMove() {
    move = false;
    direction *= 0.3f;  // a release in the air drifts on at 30 % until landing
}

void Hero::BJump() {
    if (!isGrounded || health <= 0) return;
    animator->setFloat(param::updown, 1);
    rigidBody->addForce({0, jumpForce});
    PlayerSoundBank::PlaySoundAt(world(), sound::jump, object());
}

// --- attacks ---

struct Hero::Weapon {
    int layer;
    rt::Prefab Hero::*shot;
    void (*sound)(rt::World&, std::string_view, const rt::GameObject&);
    std::string_view soundName;
    rt::Vec3 offsetRight;
    rt::Vec3 offsetLeft;
};

void Hero::BAttack() {
    fireButtonHeld_ = true;
    holdTime_ = 0;
    attack();
}

void Hero::repeatHeldFire() {
    if (!fireButtonHeld_ && !input().keyHeld(input::B)) return;
    holdTime_ += deltaTime();
    if (holdTime_ < kHoldRepeatSeconds) return;
    holdTime_ -= kHoldRepeatSeconds;
    rocketInHand->setActive(false);
    attack();
}

void Hero::attack() {
    if (swordTimer > fireInterval && health > 0 && swordRangeLeft && !facingRight) {
        animator->setTrigger(param::sword);
        swordTimer = 0;
        return;
    }
    if (health <= 0) return;
    animator->setTrigger(param::fire);
    if (fireTimer > fireInterval && rpgNumber >= 1) {
        fireLauncher(0);
        if (animator->layerWeight(3) == 1) rpgNumber -= 1;
        fireTimer = 0;  // reset whenever the gap has passed, even with a gun in hand
    }
    fireRifle(0);
    firePistol(0);
}

void Hero::fireLauncher(int) {
    fire({3,
          &Hero::rocketPrefab,
          &PickupSoundBank::PlaySoundAt,
          sound::rpgrelees,
          {1.65f, 0.1f, 0},
          {-1.65f, 0.125f, 0}});
}

void Hero::fireRifle(int) {
    fire({2, &Hero::rifleShotPrefab, &PlayerSoundBank::PlaySoundAt, sound::gun_2, {1.2f, 0.03f, 0}, {-1.2f, 0.01f, 0}});
}

void Hero::firePistol(int) {
    fire({1, &Hero::pistolShotPrefab, &PlayerSoundBank::PlaySoundAt, sound::gun_1, {1.0f, 0.05f, 0}, {-1.0f, 0, 0}});
}

void Hero::fire(const Weapon& w) {
    if (animator->layerWeight(w.layer) != 1) return;
    w.sound(world(), w.soundName, object());
    rt::Vec3 p = muzzle->position();
    rt::ObjectRef shot = facingRight ? spawn(this->*w.shot, p + w.offsetRight, {0, 0, 0})
                                     : spawn(this->*w.shot, p + w.offsetLeft, {0, 0, 180});
    shot->getComponent<Projectile>()->Initialize(facingRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0});
}


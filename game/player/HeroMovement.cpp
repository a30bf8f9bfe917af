#include "game/player/HeroMovement.h"

#include <cmath>

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "runtime/physics/Physics.h"

namespace {
constexpr float kLeftEdge = -12.0f;  // the fixed left edge of every level
}

void HeroMovement::begin() {
    facingRight = true;
    onSpring = false;
    endTimer = 0;
    hits_.reserve(16);
}

void HeroMovement::keepInLevel(rt::GameObject& hero) {
    rt::Vec3 p = hero.position();
    if (p.x < kLeftEdge) hero.setPosition({kLeftEdge, p.y, 0});
}

void HeroMovement::checkGround(const HeroRig& rig) { isGrounded = groundBelow(rig); }

void HeroMovement::step(const HeroRig& rig, const HeroControls& controls, const rt::ObjectRef& goalFlag) {
    if (move) {
        handleMovement(rig, goalFlag, direction, controls.jump);
        flip(rig.object, direction);
    } else if (isGrounded) {
        direction = 0;
    }
    // Left of the flag the on-screen value moves him once more, so a step runs the
    // movement at most twice: with the control held, twice with its value; let go in the
    // air, once with the 30 % drift; at rest, with 0 and then with the axes, which win.
    // Each run is whole, the jump test on "Vertical" included, so an axis jump on the
    // ground pushes twice in one step and sounds twice, where the on-screen jump pushes
    // once: that double push is how jumping by the axis has always felt.
    if (rig.object.position().x <= goalFlag->position().x) handleMovement(rig, goalFlag, direction, controls.jump);
    if (!move && direction == 0) {
        handleMovement(rig, goalFlag, controls.move, controls.jump);
        flip(rig.object, controls.move);
    }
}

void HeroMovement::handleMovement(const HeroRig& rig, const rt::ObjectRef& goalFlag, float horizontal,
                                  float vertical) {
    rt::RigidBody& body = *rig.body;
    bool steering = onSpring || (isGrounded && rig.object.position().x < goalFlag->position().x);
    if (steering) rig.animator->setFloat(param::speed, std::fabs(horizontal));
    rig.animator->setFloat(param::updown, body.velocity().y);
    if (vertical > 0 && isGrounded) {
        body.addForce({0, jumpForce});
        PlayerSoundBank::PlaySoundAt(rig.world, sound::jump, rig.object);
    }
    // The velocity follows the input either way; steering only decides the animation.
    body.setVelocity({movementSpeed * horizontal, body.velocity().y});
}

void HeroMovement::jump(const HeroRig& rig) {
    rig.animator->setFloat(param::updown, 1);
    rig.body->addForce({0, jumpForce});
    PlayerSoundBank::PlaySoundAt(rig.world, sound::jump, rig.object);
}

void HeroMovement::mirror(rt::GameObject& hero) {
    rt::Vec3 s = hero.localScale();
    hero.setLocalScale({-s.x, s.y, s.z});
}

void HeroMovement::flip(rt::GameObject& hero, float horizontal) {
    if ((horizontal > 0 && !facingRight) || (horizontal < 0 && facingRight)) {
        facingRight = !facingRight;
        mirror(hero);
    }
}

bool HeroMovement::groundBelow(const HeroRig& rig) {
    if (rig.body->velocity().y > 0) return false;  // rising: never grounded
    for (const rt::ObjectRef& point : groundPoints) {
        rig.world.physics().overlapCircle(point->position().xy(), groundRadius, groundLayers, hits_);
        for (rt::Collider* c : hits_)
            if (c->object().compareTag(tag::Ground)) return true;
    }
    return false;
}

void HeroMovement::walkOff(const HeroRig& rig, float frameSeconds) {
    endTimer += frameSeconds;
    if (!facingRight) {
        facingRight = true;
        mirror(rig.object);
    }
    rt::RigidBody& body = *rig.body;
    rt::Vec2 vel = body.velocity();
    if (endTimer > 3) {
        body.setVelocity({movementSpeed, vel.y});
        rig.animator->setFloat(param::speed, 1);
        body.addForce({1, 0});
        direction = 1;
        move = true;
    } else {
        body.setVelocity({0, vel.y});
        rig.animator->setFloat(param::speed, 0);
        move = false;
    }
}

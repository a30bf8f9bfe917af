/*
 * Runs the walking enemies' life: each physics step either walks a living one through Patrol(),
 * which a derived class may override, or advances the death countdown. The protected helpers serve
 * the derived classes' hooks. onBegin() must come first, as it finds the body and animator used
 * later.
 */
#include "game/enemies/Walker.h"

#include "game/frame/Vocabulary.h"
#include "game/projectiles/PlayerShots.h"

namespace {
// The death countdown gains 0.2 a physics step and ends past 60: on the 300th step.
constexpr float kDeadStep = 0.2f;
constexpr float kDeadEnd = 60.0f;
constexpr float kFallLimit = -10.0f;
}  // namespace

void Walker::onBegin() {
    fRight = false;
    rigidBody = getComponent<rt::RigidBody>();
    animator = object().getComponentInChildren<rt::Animator>();
}

void Walker::onPhysicsStep() {
    if (health <= 0) {
        deadTimer += kDeadStep;
        if (deadTimer > kDeadEnd) destroy(object());
        animator->setTrigger(param::dead);
    } else {
        Patrol();
    }
    if (object().position().y < kFallLimit) destroy(object());
}

void Walker::Patrol() {
    // The setting is scaled by the step: movementSpeed x step length units a second.
    rt::Vec2 v = rigidBody->velocity();
    // GetDirection() points backwards, hence the minus: fRight false gives -1 and so +x. A setting
    // of 100 with a 0.02 step walks at 2 units a second; the y velocity stays, so falls and hops
    // go on.
    rigidBody->setVelocity({-GetDirection().x * (movementSpeed * deltaTime()), v.y});
}

void Walker::ChangeDirection() {
    fRight = !fRight;
    rt::Vec3 scale = object().localScale();
    object().setLocalScale({-scale.x, scale.y, 1});
}

bool Walker::turnOrTakeHit(rt::Collider& other) {
    rt::GameObject& o = other.object();
    if (o.compareTag(tag::edge) || o.compareTag(tag::edgeL) || o.compareTag(tag::edgeR)) ChangeDirection();
    if (health <= 0) return false;
    if (const PlayerShot* shot = playerShot(o)) {
        health -= shot->damage;
        if (shot->rocket) spawn(explosionPrefab, o.position() + kRocketBlast);
        destroy(o);
    }
    // True also when nothing hit, so callers must test health themselves.
    return true;
}

void Walker::turnOnBump(const rt::GameObject& other) {
    if (other.compareTag(tag::soso) || other.compareTag(tag::gogo)) ChangeDirection();
}

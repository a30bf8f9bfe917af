#include "game/enemies/Walker.h"

#include "game/enemies/GogoScripte.h"
#include "game/enemies/SosoScript.h"

namespace {
// The death countdown gains 0.2 a physics step and ends past 60: on the 300th step.
constexpr float kDeadStep = 0.2f;
constexpr float kDeadEnd = 60.0f;
constexpr float kFallLimit = -10.0f;
}  // namespace

template <class Self>
void Walker<Self>::onBegin() {
    Self& s = self();
    s.fRight = false;
    s.myRigidbody = getComponent<rt::RigidBody>();
    s.myAnimator = object().template getComponentInChildren<rt::Animator>();
}

template <class Self>
void Walker<Self>::onPhysicsStep() {
    Self& s = self();
    if (s.health <= 0) {
        s.deadTimer += kDeadStep;
        if (s.deadTimer > kDeadEnd) destroy(object());
        s.myAnimator->setTrigger("dead");
    } else {
        s.Patrol();
    }
    if (object().position().y < kFallLimit) destroy(object());
}

template <class Self>
void Walker<Self>::Patrol() {
    Self& s = self();
    // The setting is scaled by the step: movementSpeed x step length units a second.
    rt::Vec2 v = s.myRigidbody->velocity();
    s.myRigidbody->setVelocity({-GetDirection().x * (s.movementSpeed * deltaTime()), v.y});
}

template <class Self>
void Walker<Self>::ChangeDirection() {
    self().fRight = !self().fRight;
    rt::Vec3 scale = object().localScale();
    object().setLocalScale({-scale.x, scale.y, 1});
}

template <class Self>
rt::Vec2 Walker<Self>::GetDirection() const {
    return self().fRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0};
}

template <class Self>
bool Walker<Self>::turnOrTakeHit(rt::Collider& other) {
    Self& s = self();
    rt::GameObject& o = other.object();
    if (o.compareTag("edge") || o.compareTag("edgeL") || o.compareTag("edgeR")) ChangeDirection();
    if (s.health <= 0) return false;
    if (o.compareTag("Bullet1")) {
        s.health -= 5;
        destroy(o);
    } else if (o.compareTag("Bullet2")) {
        s.health -= 10;
        destroy(o);
    } else if (o.compareTag("RPG")) {
        s.health -= 100;
        spawn(s.explPrefb, o.position() + rt::Vec3{0.7f, 0.3f, 0});
        destroy(o);
    }
    return true;
}

template <class Self>
void Walker<Self>::turnOnBump(const rt::GameObject& other) {
    if (other.compareTag("soso") || other.compareTag("gogo")) ChangeDirection();
}

template class Walker<GogoScripte>;
template class Walker<SosoScript>;

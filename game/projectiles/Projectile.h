// What every straight-flying shot shares: it takes its body when it begins, flies at
// `speed` along the direction its shooter handed over (imposed anew every physics step,
// so nothing bends the flight for longer than a step), and removes itself once it has
// left every camera's view. Targets decide what a shot does to them, by its tag.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class Projectile : public rt::Component {
public:
    // Called by the shooter right after spawning, before the shot's first step.
    void Initialize(rt::Vec2 dir) { direction = dir; }

    void onBegin() { rigidBody = getComponent<rt::RigidBody>(); }
    void onPhysicsStep() { rigidBody->setVelocity({speed * direction.x, speed * direction.y}); }
    void onLeftView() { destroy(object()); }

    float speed = 0;  // world units per second
    rt::Ref<rt::RigidBody> rigidBody;
    rt::Vec2 direction;

protected:
    template <class T>
    static void describeFlight(rt::ClassInfo<T>& c) {
        c.setting("speed", &T::speed).describe("world units per second");
        c.field("myRigidbody", &T::rigidBody);
        c.field("direction", &T::direction);
    }
};

// The rockets also carry an explosion template and a timer of their own.
class RocketProjectile : public Projectile {
public:
    rt::Prefab explosionPrefab;
    float timer = 0;

protected:
    template <class T>
    static void describeRocket(rt::ClassInfo<T>& c) {
        c.setting("speed", &T::speed).describe("world units per second");
        c.setting("explPrefb", &T::explosionPrefab);
        c.field("timer", &T::timer);
        c.field("myRigidbody", &T::rigidBody);
        c.field("direction", &T::direction);
    }
};

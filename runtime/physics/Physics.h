// The world's physics: the Box2D layer plus what ties it to objects. It makes the bodies
// of new objects; in the simulate stage it steps, then writes body poses back into their
// objects; in the step's events stage it hands the sensor and contact events of that step
// to the components of both objects.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/core/System.h"
#include "runtime/core/Values.h"
#include "runtime/physics/PhysicsWorld.h"

namespace rt {

class World;
class GameObject;
class Collider;
class RigidBody;
class Component;

class Physics : public System {
public:
    explicit Physics(World& world);

    void run(Stage stage) override;
    void objectsCreated(const std::vector<GameObject*>& created) override { attachBodies(created); }
    void sceneCleared() override { discardEvents(); }

    PhysicsWorld& raw() { return world_; }

    // Every collider (triggers included) of an active object on one of the mask's layers
    // whose shape overlaps the circle. `out` is reused; no allocation once it has room.
    void overlapCircle(Vec2 centre, float radius, LayerMask mask, std::vector<Collider*>& out);
    // The two colliders pass through each other (solid and trigger alike) until un-ignored.
    void setIgnored(Collider& a, Collider& b, bool ignore);
    bool ignored(Collider& a, Collider& b) const;

    // One physics step on its own, without the hooks around it: the world's fixed step
    // runs it between onPhysicsStep and the event delivery; the benchmarks time it alone.
    void step(float dt);

private:
    friend class RigidBody;
    friend class Collider;

    void attachBodies(const std::vector<GameObject*>& created);
    // Adds the body to this step's order after the bodies of its ancestors, once, and
    // notes the body it hangs from.
    void orderFrom(RigidBody& rb, uint32_t stamp);
    void deliverEvents();
    void discardEvents() { world_.clearEvents(); }
    static uint64_t keyOf(const Collider& c);
    Collider* colliderOf(uint64_t key) const;

    World& owner_;
    PhysicsWorld world_;
    std::vector<RigidBody*> bodies_;
    uint32_t visitStamp_ = 0;
    std::vector<RigidBody*> stepOrder_;  // this step's bodies, parents first
    std::vector<uint64_t> queryScratch_;
    std::vector<Component*> listenersA_, listenersB_;  // the two sides of the event being delivered
};

}  // namespace rt

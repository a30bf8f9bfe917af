// Physics layer over Box2D. Knows nothing about game objects: callers tag each
// collider with an opaque 64-bit userData and get it back in events and queries.
// Units are Box2D metres (world units); angles in this API are in degrees.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Math.h"

class b2World;

namespace rt {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position;
    float angleDeg = 0.0f;
    // Dynamic bodies only, in kg. Applied exactly whatever the colliders' densities;
    // the centre of mass stays at the body origin.
    float mass = 1.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    float linearDamping = 0.0f;
    bool bullet = false;
    bool enabled = true;
};

// Generation-checked handles. A default-constructed handle is empty; a handle whose
// object was destroyed is stale. Every operation on an empty or stale handle is a
// harmless no-op and getters return zero values.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

enum class ShapeKind { Box, Circle, Capsule, Polygon, Chain };

// Geometry in the collider's frame; offset and angleDeg place that frame on the body.
//  Box:     size = full width and height.
//  Circle:  radius.
//  Capsule: size = full width and height; vertical when height > width.
//  Polygon: points, convex, any winding. More than 8 points are split into several
//           convex pieces; a concave outline is rejected.
//  Chain:   points of a one-sided edge chain for level geometry. The solid face is on
//           the left of the direction of travel (with y up): ground listed left to
//           right is stood on from above. loop = true closes it; a clockwise loop is a
//           solid island, a counter-clockwise one a room you stand inside. A closing
//           point equal to the first one is dropped.
struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    Vec2 offset;
    float angleDeg = 0.0f;
    Vec2 size{1.0f, 1.0f};
    float radius = 0.5f;
    std::vector<Vec2> points;
    bool loop = false;
};

struct ColliderDef {
    ShapeDef shape;
    bool trigger = false;     // reports overlaps, never pushes
    float friction = 0.4f;
    float restitution = 0.0f;
    float density = 1.0f;     // only spreads rotational inertia over a dynamic body's shapes
    int layer = 0;            // 0..31
    uint64_t userData = 0;
    bool enabled = true;
};

struct ContactPoint {
    Vec2 point;
    Vec2 normal;  // unit, from collider a toward collider b
};

// a and b are the colliders' userData. For a pair, the exit carries a and b in the
// same order as its enter. Only ContactEnter carries points (1 or 2); sensor events
// and exits have pointCount 0.
struct PhysicsEvent {
    enum Kind { SensorEnter, SensorExit, ContactEnter, ContactExit };
    Kind kind = SensorEnter;
    uint64_t a = 0;
    uint64_t b = 0;
    int pointCount = 0;
    ContactPoint points[2]{};
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity);
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // masks[layer] = set of layers it collides with. A pair collides only if each
    // side's mask holds the other's layer. Default: everything collides.
    void setLayerCollisions(const std::array<uint32_t, 32>& masks);

    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId body);  // its touches end now, with exit events
    bool valid(BodyId body) const;

    // Returns an empty id when the body is stale or the shape is invalid; lastError()
    // then says why.
    ColliderId addCollider(BodyId body, const ColliderDef& def);
    void removeCollider(ColliderId collider);  // its touches end now, with exit events
    bool valid(ColliderId collider) const;
    const std::string& lastError() const;

    // A disabled collider stops touching (exit events come from the next step) and
    // is left out of queries. Re-enabling finds overlaps again on the next step.
    void setColliderEnabled(ColliderId collider, bool enabled);
    bool colliderEnabled(ColliderId collider) const;
    BodyId bodyOf(ColliderId collider) const;
    uint64_t userData(ColliderId collider) const;

    Vec2 position(BodyId body) const;
    float angleDeg(BodyId body) const;
    void setTransform(BodyId body, Vec2 position, float angleDeg);
    Vec2 velocity(BodyId body) const;
    void setVelocity(BodyId body, Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, float degPerSecond);
    // The velocity of the body's frame at a world point: its linear velocity plus what
    // its turning adds there.
    Vec2 velocityAt(BodyId body, Vec2 worldPoint) const;
    // Acts over the next step only: dv = F / m * dt.
    void addForce(BodyId body, Vec2 force);
    float gravityScale(BodyId body) const;
    void setGravityScale(BodyId body, float scale);
    float mass(BodyId body) const;  // 0 unless dynamic
    BodyType type(BodyId body) const;
    void setEnabled(BodyId body, bool enabled);
    bool enabled(BodyId body) const;
    // The position and angle (degrees) of an enabled body in one look-up, as position()
    // and angleDeg() give them; false, with nothing written, for a disabled or stale one.
    // The step's write-back asks this of every body.
    bool enabledPose(BodyId body, Vec2& position, float& angleDeg) const;

    // Ignored pairs pass through each other, solid and trigger alike. Ignoring a
    // touching pair ends the touch on the next step; un-ignoring an overlapping pair
    // reports it again on the next step.
    void setIgnored(ColliderId a, ColliderId b, bool ignore);
    bool ignored(ColliderId a, ColliderId b) const;

    void step(float dt);

    // Events accumulate from step() and from destroy/remove calls until clearEvents().
    const std::vector<PhysicsEvent>& events() const;
    void clearEvents();

    // userData of every enabled collider (triggers included) on an enabled body whose
    // shape overlaps the circle and whose layer is in layerMask, each collider once.
    // out is cleared first and only grows when it lacks capacity.
    void overlapCircle(Vec2 centre, float radius, uint32_t layerMask,
                       std::vector<uint64_t>& out) const;

    // The Box2D world underneath, read-only: the benchmarks copy its bodies into a plain
    // Box2D world to compare a step of ours with one of Box2D alone.
    const b2World& box2d() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt

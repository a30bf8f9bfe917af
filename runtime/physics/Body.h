// The physics attachments of an object: at most one RigidBody, and colliders.
//
// A dynamic body whose object is below an object with a kinematic body (a platform it
// rides, maybe through a crate it stands on) moves with that body: each step it also
// gets the velocity of its carrier's frame at its own position, so it keeps its own
// gravity, forces and contacts on top of the ride. Its velocity() is then relative to
// the carrier (standing still on a lift reads 0), and when the carrier changes
// (re-parented, or back to the top of the scene) the world velocity it had is kept.
// A parent moved by code takes its children's bodies along at once, as a jump.
//
// A collider belongs to the body on its own object or, failing that, the nearest
// ancestor's (so a character's feet and head shapes move with its body); a collider
// with no body above it gets a static body of its own. Collider sizes follow the
// object's scale. Colliders and bodies switch off while their object is inactive.
#pragma once

#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/PhysicsWorld.h"

namespace rt {

class RigidBody : public Component {
public:
    static void describe(ClassInfo<RigidBody>& c);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // A continuous force for the next physics step: the velocity changes by F/m per
    // second of that step.
    void addForce(Vec2 force);
    float gravityScale() const;
    void setGravityScale(float scale);
    float mass() const;
    BodyId id() const { return id_; }
    bool isDynamic() const { return bodyType == "dynamic"; }
    // The world-space move from where a moving body is to where it is drawn: `fraction`
    // (World::stepFraction()) of the way from its pose before the last physics step to
    // the pose after it, so motion looks smooth at any display rate. Identity for static
    // and disabled bodies. Code that sets the position makes a jump, not a motion: move
    // kinematic platforms by velocity to have them drawn smoothly.
    Affine2 drawOffset(float fraction) const;
    // Moves a kinematic body to a world pose over the next `seconds` by setting its
    // velocities, so the step carries what stands on it and rubs against it (a teleport
    // would leave riders behind and contacts guessing). Other bodies are left alone.
    void driveTo(Vec2 worldPosition, float worldAngleDeg, float seconds);

    // settings
    std::string bodyType = "dynamic";
    float massSetting = 1.0f;
    float gravityScaleSetting = 1.0f;
    bool fixedRotation = false;
    float linearDamping = 0.0f;
    bool continuous = false;

protected:
    void detach() override;
    void activeChanged(bool active) override;
    void transformChanged() override;

private:
    friend class Physics;
    void create();
    // Writes the body's pose into the object after a step (no teleport back). The step
    // hands its physics world to these three, which run for every body every step.
    void syncToObject(PhysicsWorld& raw);
    // Forgets the pose history: the body is drawn where it is.
    void resetPoses();
    // The body of the nearest ancestor that has one.
    RigidBody* parentBody() const;
    // The nearest kinematic body above, past dynamic ones: what carries this body. Read
    // in a step, from the parents noted as it began.
    RigidBody* carrier() const;
    // Around a physics step: add the carrier's velocity at this body before it, take it
    // off again after.
    void beginCarry(PhysicsWorld& raw);
    void endCarry(PhysicsWorld& raw);

    BodyId id_;
    BodyType type_ = BodyType::Static;  // as made: a body never changes its type
    BodyId carrier_;   // the carrier of the last step
    Vec2 carried_;     // the velocity taken from it in the last step
    Vec2 carryNow_;    // the velocity taken in this step
    uint32_t visited_ = 0;  // Physics' parents-first passes
    RigidBody* stepParent_ = nullptr;  // parentBody() as the current step began
    // The physics poses before and after the last step, for drawOffset.
    Vec2 previousPosition_, position_;
    float previousAngle_ = 0, angle_ = 0;
};

class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isTrigger() const { return isTriggerSetting; }
    ColliderId id() const { return id_; }
    // The body this collider moves with (its own object's or an ancestor's), if any.
    Ref<RigidBody> attachedBody() const { return body_; }

    // settings
    bool isTriggerSetting = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool enabled_ = true;

protected:
    void attach() override;
    void detach() override;
    void activeChanged(bool active) override;
    void transformChanged() override;
    // The shape in the collider's own frame, unscaled.
    virtual ShapeDef shape() const = 0;

private:
    void applyEnabled();
    // The shape as placed on its body: scaled, offset and mirrored by the object's frame.
    ShapeDef placedShape() const;

    ColliderId id_;
    ShapeDef built_;
    Ref<RigidBody> body_;
    BodyId ownStaticBody_;
};

class BoxCollider : public Collider {
public:
    static void describe(ClassInfo<BoxCollider>& c);
    Vec2 size{1, 1};

protected:
    ShapeDef shape() const override;
};

class CircleCollider : public Collider {
public:
    static void describe(ClassInfo<CircleCollider>& c);
    float radius = 0.5f;

protected:
    ShapeDef shape() const override;
};

class CapsuleCollider : public Collider {
public:
    static void describe(ClassInfo<CapsuleCollider>& c);
    Vec2 size{0.5f, 1.0f};

protected:
    ShapeDef shape() const override;
};

class PolygonCollider : public Collider {
public:
    static void describe(ClassInfo<PolygonCollider>& c);
    std::vector<Vec2> points;

protected:
    ShapeDef shape() const override;
};

class EdgeCollider : public Collider {
public:
    static void describe(ClassInfo<EdgeCollider>& c);
    std::vector<Vec2> points;
    bool loop = false;

protected:
    ShapeDef shape() const override;
};

// What the contact hooks receive: the other side and the touching points, each with a
// normal pointing from the other collider toward the receiver's.
struct Contact {
    Collider* collider = nullptr;       // the receiver's collider
    Collider* otherCollider = nullptr;
    int pointCount = 0;
    ContactPoint points[2]{};

    GameObject& other() const { return otherCollider->object(); }
};

}  // namespace rt

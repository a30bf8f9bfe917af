/*
 * Ties game objects to bodies and shapes in the physics world, in both directions. A move made by
 * code is pushed to the body as a jump, while a physics step's result is written back into the
 * object and kept as a pair of poses to draw between. Around a step, beginCarry and endCarry put a
 * carrier's velocity on a rider and take it off again. Colliders look for a body on their own
 * object and then upwards, so bodies must exist before colliders attach; after that a collider is
 * rebuilt only when its place on the body changes.
 */
#include "runtime/physics/Body.h"

#include <cmath>

#include "runtime/core/PortableMath.h"
#include "runtime/core/World.h"
#include "runtime/physics/Physics.h"

namespace rt {

// --- RigidBody ---

void RigidBody::describe(ClassInfo<RigidBody>& c) {
    c.setting("bodyType", &RigidBody::bodyType).oneOf({"static", "kinematic", "dynamic"});
    c.setting("mass", &RigidBody::massSetting).describe("kilograms (dynamic bodies)");
    c.setting("gravityScale", &RigidBody::gravityScaleSetting);
    c.setting("fixedRotation", &RigidBody::fixedRotation);
    c.setting("linearDamping", &RigidBody::linearDamping);
    c.setting("continuous", &RigidBody::continuous).describe("continuous collision for fast bodies");
}

// Copies the settings into a new physics body, once: with an id already set it does nothing. Mass,
// damping and the body type are taken from the fields only here, so writing those fields later
// does not reach the body. A type name other than static or kinematic makes a dynamic body.
void RigidBody::create() {
    if (id_) return;
    Physics& ph = world().physics();
    BodyDef def;
    def.type = bodyType == "static" ? BodyType::Static : bodyType == "kinematic" ? BodyType::Kinematic : BodyType::Dynamic;
    def.position = object().position().xy();
    def.angleDeg = object().worldAngle();
    def.mass = massSetting;
    def.gravityScale = gravityScaleSetting;
    def.fixedRotation = fixedRotation;
    def.linearDamping = linearDamping;
    def.bullet = continuous;
    def.enabled = object().activeInHierarchy();
    id_ = ph.raw().createBody(def);
    type_ = def.type;
    ph.bodies_.push_back(this);
    resetPoses();
}

// Leaves the list of bodies first, so that Physics keeps no pointer to this one. The empty id and
// the static type then make drawOffset, syncToObject and driveTo return early.
void RigidBody::detach() {
    Physics& ph = world().physics();
    std::erase(ph.bodies_, this);
    ph.raw().destroyBody(id_);
    id_ = {};
    type_ = BodyType::Static;
}

void RigidBody::activeChanged(bool active) {
    world().physics().raw().setEnabled(id_, active);
    resetPoses();
}

void RigidBody::transformChanged() {
    // The pose history is dropped after the move; otherwise the body would be drawn sliding from
    // its old place to the new one.
    world().physics().raw().setTransform(id_, object().position().xy(), object().worldAngle());
    resetPoses();
}

void RigidBody::resetPoses() {
    PhysicsWorld& raw = world().physics().raw();
    previousPosition_ = position_ = raw.position(id_);
    previousAngle_ = angle_ = raw.angleDeg(id_);
}

// Builds a turn about the current position followed by a move to the drawn one. With x going from
// 0 to 10 and a fraction of 0.25, the body is drawn at 2.5. With the angle going from 350 to 10,
// the remainder is 20 and the turn is -20 * 0.75 = -15 degrees, so it is drawn at 355.
Affine2 RigidBody::drawOffset(float fraction) const {
    if (!id_ || type_ == BodyType::Static || !world().physics().raw().enabled(id_)) return {};
    Vec2 drawn = previousPosition_ + (position_ - previousPosition_) * fraction;
    // Turn the short way round, about the body's current position.
    float turn = -std::remainder(angle_ - previousAngle_, 360.0f) * (1 - fraction) * kDegToRad;
    float c = std::cos(turn), s = std::sin(turn);
    Affine2 m{c, -s, s, c, 0, 0};
    Vec2 t = drawn - m.applyLinear(position_);
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

void RigidBody::syncToObject(PhysicsWorld& raw) {
    if (!id_ || type_ == BodyType::Static) return;
    Vec2 p;
    float angle;
    // A disabled body has no new pose: the object and the pose history stay as they are.
    if (!raw.enabledPose(id_, p, angle)) return;
    GameObject& o = object();
    previousPosition_ = position_;
    previousAngle_ = angle_;
    position_ = p;
    angle_ = angle;
    // Write the pose without moving the body again: the body is where the step put it.
    if (GameObject* parent = o.parent()) {
        // The local pose is worked out from the parent's world matrix as it is now, so a parent
        // that has moved in the same step must be written before its children. The object's z is
        // kept, and with fixedRotation its own angle is too.
        Affine2 frame = parent->worldMatrix();
        Vec2 l = frame.inverse().apply(p);
        o.localPosition_ = {l.x, l.y, o.localPosition_.z};
        if (!fixedRotation) o.localRotation_.z = angle - parent->worldAngle(frame);
    } else {
        o.localPosition_ = {p.x, p.y, o.localPosition_.z};
        if (!fixedRotation) o.localRotation_.z = angle;
    }
}

void RigidBody::driveTo(Vec2 target, float angleDeg, float seconds) {
    PhysicsWorld& raw = world().physics().raw();
    // Written as a negated comparison so that a NaN time is turned away along with zero and
    // negative ones.
    if (!id_ || type_ != BodyType::Kinematic || !(seconds > 0)) return;
    raw.setVelocity(id_, (target - raw.position(id_)) * (1.0f / seconds));
    // Takes the short way round: from 350 to 10 degrees in 0.5 seconds is a turn of 20, so 40
    // degrees per second, not -680.
    if (!fixedRotation) raw.setAngularVelocity(id_, std::remainder(angleDeg - raw.angleDeg(id_), 360.0f) / seconds);
}

RigidBody* RigidBody::parentBody() const {
    // An ancestor whose body has not been created, or is already detached, is passed over and the
    // search goes on upwards.
    for (GameObject* holder = object().parent(); holder; holder = holder->parent())
        if (Ref<RigidBody> rb = holder->getComponent<RigidBody>(); rb && rb->id_) return rb.get();
    return nullptr;
}

RigidBody* RigidBody::carrier() const {
    // Dynamic bodies in between (a crate on the platform, the rider on the crate) ride
    // the same frame; what they do to each other is the simulation's.
    for (RigidBody* up = stepParent_; up; up = up->stepParent_) {
        if (up->type_ == BodyType::Kinematic) return up;
        // A static body ends the search: what stands on it is not carried, even if a kinematic
        // body is further up.
        if (up->type_ == BodyType::Static) return nullptr;
    }
    return nullptr;
}

void RigidBody::beginCarry(PhysicsWorld& raw) {
    BodyId carrierId;
    carryNow_ = {};
    // Most bodies have no carrier: find that out before asking the physics world anything.
    if (RigidBody* c = type_ == BodyType::Dynamic ? carrier() : nullptr; c && raw.enabled(id_)) {
        carrierId = c->id_;
        carryNow_ = raw.velocityAt(carrierId, raw.position(id_));
    }
    // On a change of carrier the velocity stored is still relative to the old one.
    Vec2 frame = carrierId == carrier_ ? carryNow_ : carried_;
    carrier_ = carrierId;
    carried_ = carryNow_;
    if (frame != Vec2{}) raw.setVelocity(id_, raw.velocity(id_) + frame);
}

// Takes off exactly what beginCarry noted in this step, so the two must be called as a pair with
// the step between them.
void RigidBody::endCarry(PhysicsWorld& raw) {
    if (carryNow_ == Vec2{}) return;
    raw.setVelocity(id_, raw.velocity(id_) - carryNow_);
}

Vec2 RigidBody::velocity() const { return world().physics().raw().velocity(id_); }
void RigidBody::setVelocity(Vec2 v) { world().physics().raw().setVelocity(id_, v); }
void RigidBody::addForce(Vec2 force) { world().physics().raw().addForce(id_, force); }
float RigidBody::gravityScale() const { return world().physics().raw().gravityScale(id_); }
void RigidBody::setGravityScale(float scale) { world().physics().raw().setGravityScale(id_, scale); }
float RigidBody::mass() const { return world().physics().raw().mass(id_); }

// --- colliders ---

namespace {
// The settings shared by the collider kinds; each kind's describe calls this before adding its
// own.
template <class T>
void describeCollider(ClassInfo<T>& c) {
    c.setting("isTrigger", &T::isTriggerSetting).describe("reports overlaps instead of pushing");
    c.setting("offset", &T::offset).describe("centre relative to the object, world units");
    c.setting("friction", &T::friction);
    c.setting("bounciness", &T::bounciness);
    c.setting("enabled", &T::enabled_);
}

// Where the collider's object sits in the frame of the body's object.
Affine2 relativeFrame(const GameObject& collider, const GameObject& bodyObject) {
    // On the body's own object the two world matrices cancel out and only the scale is left.
    if (&collider == &bodyObject) {
        Vec3 s = collider.lossyScale();
        Affine2 m;
        m.a = s.x;
        m.d = s.y;
        return m;
    }
    // Strip the body object's rotation and translation but keep every scale.
    Affine2 bodyWorld = bodyObject.worldMatrix();
    Vec3 bs = bodyObject.lossyScale();
    Affine2 bodyScale;
    bodyScale.a = bs.x;
    bodyScale.d = bs.y;
    // Read from the right: collider to world, world to the body object's frame, then that object's
    // scale put back, since a physics body has a position and an angle but no scale. A child at x
    // = 1 under an object scaled by 2 lands 2 units from the body.
    return bodyScale * bodyWorld.inverse() * collider.worldMatrix();
}
}  // namespace

// Finds or makes the body, then adds the shape to it. A RigidBody without an id is skipped, so one
// created later would not get this collider.
void Collider::attach() {
    if (id_) return;
    Physics& ph = world().physics();
    for (GameObject* holder = &object(); holder; holder = holder->parent()) {
        if (Ref<RigidBody> rb = holder->getComponent<RigidBody>(); rb && rb->id()) {
            body_ = rb;
            break;
        }
    }
    BodyId bodyId;
    if (body_) {
        bodyId = body_->id();
    } else {
        BodyDef def;
        def.type = BodyType::Static;
        def.position = object().position().xy();
        def.angleDeg = object().worldAngle();
        def.enabled = object().activeInHierarchy();
        ownStaticBody_ = ph.raw().createBody(def);
        bodyId = ownStaticBody_;
    }
    // Needs body_ settled first, as the shape is placed relative to it. The result is kept for
    // transformChanged to compare with.
    built_ = placedShape();
    ColliderDef def;
    def.shape = built_;
    def.trigger = isTriggerSetting;
    def.friction = friction;
    def.restitution = bounciness;
    def.layer = object().layer();
    def.userData = Physics::keyOf(*this);
    def.enabled = enabled_ && object().activeInHierarchy();
    id_ = ph.raw().addCollider(bodyId, def);
    if (!id_)
        world().log().error("collider on '" + object().name() + "' was not made: " + ph.raw().lastError());
}

ShapeDef Collider::placedShape() const {
    Affine2 frame;
    if (body_) {
        frame = relativeFrame(object(), body_->object());
    } else {
        Vec3 s = object().lossyScale();
        frame.a = s.x;
        frame.d = s.y;
    }
    ShapeDef sh = shape();
    // Each point is moved by the offset before the frame is applied, so the offset is then zeroed
    // to keep it from counting twice.
    if (sh.kind == ShapeKind::Polygon || sh.kind == ShapeKind::Chain) {
        // Outlines take the whole frame, mirror included.
        for (Vec2& p : sh.points) p = frame.apply(offset + p);
        sh.offset = {};
    } else {
        // Boxes, circles and capsules are symmetric: scale their size, place their centre
        // and turn them by the frame's rotation (read off the y axis, which a mirrored
        // character keeps upright).
        float sx = std::sqrt(frame.a * frame.a + frame.c * frame.c);
        // The lengths of the frame's columns are the scales, without sign: a character mirrored by
        // -2 across and 1 up gives 2 and 1, and its angle stays 0.
        float sy = std::sqrt(frame.b * frame.b + frame.d * frame.d);
        sh.offset = frame.apply(offset + sh.offset);
        sh.angleDeg += static_cast<float>(atan2Deg(-frame.b, frame.d));
        sh.size = {sh.size.x * sx, sh.size.y * sy};
        // A circle cannot be stretched, so it takes the larger scale: radius 0.5 under a scale of
        // 2 by 1 becomes 1.
        sh.radius *= std::max(sx, sy);
    }
    return sh;
}

void Collider::detach() {
    PhysicsWorld& raw = world().physics().raw();
    raw.removeCollider(id_);
    id_ = {};
    // Only a body made by attach for this collider alone is destroyed; a shared one belongs to its
    // RigidBody.
    if (ownStaticBody_) raw.destroyBody(ownStaticBody_);
    ownStaticBody_ = {};
}

void Collider::setEnabled(bool enabled) {
    enabled_ = enabled;
    applyEnabled();
}

// Both conditions must hold, so a collider switched off by setEnabled stays off when its object
// becomes active again.
void Collider::applyEnabled() {
    world().physics().raw().setColliderEnabled(id_, enabled_ && object().activeInHierarchy());
}

void Collider::activeChanged(bool /*active*/) {
    applyEnabled();
    if (ownStaticBody_) world().physics().raw().setEnabled(ownStaticBody_, object().activeInHierarchy());
}

void Collider::transformChanged() {
    if (ownStaticBody_) {
        world().physics().raw().setTransform(ownStaticBody_, object().position().xy(), object().worldAngle());
        return;
    }
    if (!id_) return;
    // A collider on a body moves with it; only a change of its place on the body (a
    // character turning round mirrors its child triggers) rebuilds it.
    ShapeDef now = placedShape();
    // The frame is recomputed from world matrices, so rounding shifts it slightly as the body
    // moves; an exact comparison would rebuild the collider over and over.
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; };
    // Angles are compared modulo 180, as a box or capsule turned half round is the same shape: 0
    // and 180 match, 0 and 90 do not. The point counts are compared here so that the loop below
    // stays inside both lists.
    bool same = now.points.size() == built_.points.size() && near(now.offset, built_.offset) &&
                near(now.size, built_.size) && std::fabs(now.radius - built_.radius) < 1e-5f &&
                std::fabs(std::remainder(now.angleDeg - built_.angleDeg, 180.0f)) < 1e-3f;
    for (size_t i = 0; same && i < now.points.size(); ++i) same = near(now.points[i], built_.points[i]);
    if (same) return;
    // attach returns at once while an id is set, and it leaves body_ alone when it finds no body,
    // so both are cleared before it runs.
    world().physics().raw().removeCollider(id_);
    id_ = {};
    body_ = {};
    attach();
}

void BoxCollider::describe(ClassInfo<BoxCollider>& c) {
    describeCollider(c);
    c.setting("size", &BoxCollider::size).describe("width and height, world units");
}
// Gives only the unscaled size; placedShape adds the offset and the scale, here as for the other
// kinds.
ShapeDef BoxCollider::shape() const {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}

void CircleCollider::describe(ClassInfo<CircleCollider>& c) {
    describeCollider(c);
    c.setting("radius", &CircleCollider::radius).describe("world units");
}
ShapeDef CircleCollider::shape() const {
    ShapeDef s;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    return s;
}

void CapsuleCollider::describe(ClassInfo<CapsuleCollider>& c) {
    describeCollider(c);
    c.setting("size", &CapsuleCollider::size).describe("width and height; vertical when taller than wide");
}
ShapeDef CapsuleCollider::shape() const {
    ShapeDef s;
    s.kind = ShapeKind::Capsule;
    s.size = size;
    return s;
}

void PolygonCollider::describe(ClassInfo<PolygonCollider>& c) {
    describeCollider(c);
    c.setting("points", &PolygonCollider::points).describe("convex outline relative to the object");
}
ShapeDef PolygonCollider::shape() const {
    ShapeDef s;
    s.kind = ShapeKind::Polygon;
    s.points = points;
    return s;
}

void EdgeCollider::describe(ClassInfo<EdgeCollider>& c) {
    describeCollider(c);
    c.setting("points", &EdgeCollider::points).describe("edge chain, solid side on the left of travel");
    c.setting("loop", &EdgeCollider::loop);
}
// The points go out in their stored order, which decides the solid side: reversing the list turns
// the edge round.
ShapeDef EdgeCollider::shape() const {
    ShapeDef s;
    s.kind = ShapeKind::Chain;
    s.points = points;
    s.loop = loop;
    return s;
}

}  // namespace rt

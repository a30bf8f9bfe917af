/*
 * Keeps an object's transform, active state, name and tag in step with its place in the tree. The
 * pose is stored relative to the parent, and world values are worked out by walking up the parents
 * at each call, so no cached matrix can go stale. The active state is stored instead:
 * recomputeActive() pushes it down the subtree when a flag or a parent changes. The transform
 * setters end in notifyMoved(), which reaches the components of the whole subtree.
 */
#include "runtime/core/GameObject.h"

#include <algorithm>

#include "runtime/core/Component.h"
#include "runtime/core/PortableMath.h"
#include "runtime/core/World.h"

namespace rt {

// The product applies o first and then this map, so o's translation passes through this linear
// part: scale 2 with tx 5, times tx 1, gives tx 2 * 1 + 5 = 7.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return {};  // a zero scale has no inverse; keep positions finite
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    // Must run while name_ still holds the old key; otherwise the object would stay in the old
    // list, and freeObject() would leave a dangling pointer there.
    world_->indexRemove(world_->byName_, name_, this);
    name_ = std::move(name);
    world_->indexAdd(world_->byName_, name_, this);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    world_->indexRemove(world_->byTag_, tag_, this);
    tag_ = std::move(tag);
    world_->indexAdd(world_->byTag_, tag_, this);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    recomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::recomputeActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    // Stored before the callbacks run, because World::activeChanged() reads it.
    activeInHierarchy_ = now;
    if (changed) world_->activeChanged(*this);
    for (GameObject* child : children_) child->recomputeActive(now);
}

Affine2 GameObject::localMatrix() const {
    // Rotation about x or y projects onto the plane as a squash (a mirror at 180 degrees).
    // Most objects are not turned at all: cos 0 is 1 and sin 0 is 0 (of the same sign)
    // without the calls, which were a visible part of every world matrix.
    float fx = localRotation_.y == 0 ? 1.0f : static_cast<float>(sinCosDeg(localRotation_.y).cos);
    float fy = localRotation_.x == 0 ? 1.0f : static_cast<float>(sinCosDeg(localRotation_.x).cos);
    float cz = 1.0f, sz = localRotation_.z;
    if (localRotation_.z != 0) {
        SinCos z = sinCosDeg(localRotation_.z);
        cz = static_cast<float>(z.cos);
        sz = static_cast<float>(z.sin);
    }
    float sx = localScale_.x, sy = localScale_.y;
    Affine2 m;
    // Scale acts first, then the z turn, then the x and y squash: 90 degrees about z with x scale
    // 2 gives a = 0 and c = 2, an x axis pointing up.
    m.a = fx * cz * sx;
    m.b = -fx * sz * sy;
    m.c = fy * sz * sx;
    m.d = fy * cz * sy;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    return m;
}

Affine2 GameObject::worldMatrix() const {
    Affine2 m = localMatrix();
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    Affine2 pm = parent_->worldMatrix();
    Vec2 w = pm.apply(localPosition_.xy());
    return {w.x, w.y, parent_->position().z + localPosition_.z};
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
    } else {
        Vec2 l = parent_->worldMatrix().inverse().apply(world.xy());
        localPosition_ = {l.x, l.y, world.z - parent_->position().z};
    }
    notifyMoved();
}

void GameObject::setLocalPosition(Vec3 local) {
    localPosition_ = local;
    notifyMoved();
}

void GameObject::setRotation(Vec3 eulerDeg) {
    localRotation_ = eulerDeg;
    notifyMoved();
}

void GameObject::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    notifyMoved();
}

float GameObject::worldAngle() const { return worldAngle(worldMatrix()); }

float GameObject::worldAngle(const Affine2& m) const {
    // The first column is where the x axis lands. A turn of 180 degrees about y gives a = -1 and
    // the angle 180; an x scale of -1 also gives a = -1 but is undone below, for the angle 0.
    float sx = m.a, sy = m.c;
    // A mirrored x axis still points where the object faces; report the unmirrored angle.
    if (lossyScale().x < 0) {
        sx = -sx;
        sy = -sy;
    }
    return static_cast<float>(atan2Deg(sy, sx));
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

bool GameObject::outsideSimulation() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->outsideSimulation_) return true;
    return false;
}

bool GameObject::isAncestorOf(const GameObject& o) const {
    for (const GameObject* p = o.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void GameObject::setParent(GameObject* parent) {
    // Refusing itself and its descendants keeps the tree free of loops, in which the walks up
    // parent_ would never end.
    if (parent == parent_ || parent == this || (parent && isAncestorOf(*parent))) return;
    // Read before unlinking, because position and scale both depend on the old parent.
    Vec3 worldPos = position();
    float worldZ = worldPos.z;
    Vec3 lossy = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Keep the world position and the world size; a mirrored parent mirrors the child's
    // local scale so that the child still looks the same.
    if (parent_) {
        Vec3 ps = parent_->lossyScale();
        // A world size of 2 under a parent scaled -1 gives -2; a zero parent scale keeps the world
        // size undivided. localRotation_ is left alone, so the world angle may change.
        localScale_ = {ps.x != 0 ? lossy.x / ps.x : lossy.x, ps.y != 0 ? lossy.y / ps.y : lossy.y,
                       ps.z != 0 ? lossy.z / ps.z : lossy.z};
        Vec2 l = parent_->worldMatrix().inverse().apply(worldPos.xy());
        localPosition_ = {l.x, l.y, worldZ - parent_->position().z};
    } else {
        localScale_ = lossy;
        localPosition_ = worldPos;
    }
    recomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    notifyMoved();
}

ObjectRef GameObject::ref() const { return ObjectRef(world_, index_, generation_); }

void GameObject::notifyMoved() {
    // Components of inactive objects are told too; dead ones can stay listed until freeDestroyed()
    // and are passed over.
    for (Component* c : components_)
        if (c->alive()) c->transformChanged();
    for (GameObject* child : children_) child->notifyMoved();
}

}  // namespace rt

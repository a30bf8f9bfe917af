#include "runtime/physics/Physics.h"

#include <algorithm>

#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

namespace rt {

namespace {
std::array<uint32_t, 32> layerMasks(const RuntimeSettings& s) {
    std::array<uint32_t, 32> masks;
    masks.fill(0xFFFFFFFFu);
    for (const auto& [a, b] : s.ignoredLayerPairs) {
        int ia = s.layerIndex(a), ib = s.layerIndex(b);
        if (ia < 0 || ib < 0) continue;
        masks[static_cast<size_t>(ia)] &= ~(1u << ib);
        masks[static_cast<size_t>(ib)] &= ~(1u << ia);
    }
    return masks;
}
}  // namespace

Physics::Physics(World& world)
    : System("physics", {Stage::StepSimulate, Stage::StepEvents}), owner_(world), world_(world.settings().gravity) {
    world_.setLayerCollisions(layerMasks(world.settings()));
    queryScratch_.reserve(64);
    listenersA_.reserve(16);
    listenersB_.reserve(16);
    stepOrder_.reserve(256);
}

uint64_t Physics::keyOf(const Collider& c) {
    // The component handle packed: slot in the high half, generation in the low half.
    ComponentRefBase r = c.selfRef();
    return (static_cast<uint64_t>(r.slot()) << 32) | r.generation();
}

Collider* Physics::colliderOf(uint64_t key) const {
    Component* c = owner_.componentAt(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key));
    return static_cast<Collider*>(c);
}

void Physics::attachBodies(const std::vector<GameObject*>& created) {
    for (GameObject* o : created)
        for (Component* c : o->components())
            if (auto* rb = componentCast<RigidBody>(c); rb && rb->alive()) rb->create();
}

void Physics::orderFrom(RigidBody& rb, uint32_t stamp) {
    if (rb.visited_ == stamp) return;
    rb.visited_ = stamp;
    rb.stepParent_ = rb.parentBody();
    if (rb.stepParent_) orderFrom(*rb.stepParent_, stamp);
    stepOrder_.push_back(&rb);
}

void Physics::run(Stage stage) {
    if (stage == Stage::StepSimulate) step(owner_.fixedStep());
    else deliverEvents();
}

void Physics::step(float dt) {
    // A child's pose is written relative to its parent's, so parents go first: the order
    // is found once, before the step, which changes no object's parent.
    stepOrder_.clear();
    const uint32_t stamp = ++visitStamp_;
    for (RigidBody* rb : bodies_) {
        orderFrom(*rb, stamp);
        rb->beginCarry(world_);
    }
    world_.step(dt);
    // Taking the carry off touches only the body's own velocity, so it shares the pass.
    for (RigidBody* rb : stepOrder_) {
        rb->endCarry(world_);
        rb->syncToObject(world_);
    }
}

void Physics::deliverEvents() {
    // Delivery may destroy colliders (a shot hits), which adds exit events: index the
    // vector afresh each time and copy the event out.
    for (size_t i = 0; i < world_.events().size(); ++i) {
        PhysicsEvent e = world_.events()[i];
        Collider* a = colliderOf(e.a);
        Collider* b = colliderOf(e.b);
        if (!a || !b) continue;
        GameObject& oa = a->object();
        GameObject& ob = b->object();
        // An object destroyed by an earlier event hears nothing more (a shot that hit one
        // enemy is gone for the next); but one event reaches both sides even when the
        // first side's hook destroys the other. An inactive side hears nothing.
        if (oa.destroyed() || ob.destroyed()) continue;
        bool hearA = oa.activeInHierarchy(), hearB = ob.activeInHierarchy();
        listenersA_.assign(oa.components().begin(), oa.components().end());
        listenersB_.assign(ob.components().begin(), ob.components().end());
        auto deliver = [&](const std::vector<Component*>& listeners, Collider& self, Collider& other,
                           float normalSign) {
            Contact contact;
            contact.collider = &self;
            contact.otherCollider = &other;
            contact.pointCount = e.pointCount;
            // The event's normal points from a toward b; each receiver gets it pointing
            // from the other collider toward its own.
            for (int p = 0; p < e.pointCount && p < 2; ++p)
                contact.points[p] = {e.points[p].point, e.points[p].normal * normalSign};
            for (Component* c : listeners) {
                const Hooks& h = c->classInfo().hooks();
                switch (e.kind) {
                    case PhysicsEvent::SensorEnter:
                        if (h.onSensorEnter) owner_.guarded(*c, [&] { h.onSensorEnter(*c, other); });
                        break;
                    case PhysicsEvent::SensorExit:
                        if (h.onSensorExit) owner_.guarded(*c, [&] { h.onSensorExit(*c, other); });
                        break;
                    case PhysicsEvent::ContactEnter:
                        if (h.onContactEnter) owner_.guarded(*c, [&] { h.onContactEnter(*c, contact); });
                        break;
                    case PhysicsEvent::ContactExit:
                        if (h.onContactExit) owner_.guarded(*c, [&] { h.onContactExit(*c, contact); });
                        break;
                }
            }
        };
        // A trigger area hears of an overlap before the solid collider it met (a rocket
        // bursts on the player before the player's own hook reacts to it); otherwise
        // the order of the pair.
        bool bFirst = b->isTrigger() && !a->isTrigger();
        if (bFirst && hearB) deliver(listenersB_, *b, *a, 1.0f);
        if (hearA) deliver(listenersA_, *a, *b, -1.0f);
        if (!bFirst && hearB) deliver(listenersB_, *b, *a, 1.0f);
    }
    world_.clearEvents();
}

void Physics::overlapCircle(Vec2 centre, float radius, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    world_.overlapCircle(centre, radius, mask.bits, queryScratch_);
    for (uint64_t key : queryScratch_)
        if (Collider* c = colliderOf(key); c && c->object().activeInHierarchy()) out.push_back(c);
}

void Physics::setIgnored(Collider& a, Collider& b, bool ignore) { world_.setIgnored(a.id(), b.id(), ignore); }

bool Physics::ignored(Collider& a, Collider& b) const { return world_.ignored(a.id(), b.id()); }

}  // namespace rt

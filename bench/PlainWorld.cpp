/*
 * Rebuilds the game's physics as a separate Box2D world that can be stepped on its own.
 * plainCopy() first gathers each collider's layer and enabled state from the game objects, then
 * walks the source bodies and recreates them with their fixtures. The fixtures' user data is the
 * key that joins the two, and filterFor() turns what it finds into Box2D filter bits. The source
 * world is only read.
 */
#include "bench/PlainWorld.h"

#include <unordered_map>

#include "runtime/core/World.h"
#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"

namespace bench {

namespace {

// The defaults also serve fixtures with no collider on record: enabled, on layer 0.
struct ColliderFacts {
    bool enabled = true;
    int layer = 0;
};

// The runtime's colliders by the slot index its fixtures carry as user data.
std::unordered_map<uintptr_t, ColliderFacts> colliderFacts(rt::World& world) {
    std::unordered_map<uintptr_t, ColliderFacts> facts;
    rt::PhysicsWorld& physics = world.physics().raw();
    for (rt::GameObject* o : world.objects())
        for (rt::Component* c : o->components())
            if (auto* collider = dynamic_cast<rt::Collider*>(c); collider && collider->id())
                facts[collider->id().index] = {physics.colliderEnabled(collider->id()), o->layer()};
    return facts;
}

// Box2D's default filter holds 16 layers; the runtime's rule is "each layer's mask
// holds the other layer".
b2Filter filterFor(const ColliderFacts& facts, const rt::RuntimeSettings& settings) {
    b2Filter f;
    if (!facts.enabled) {
        // Box2D needs each fixture's mask to accept the other's category, so an empty mask on one
        // side is enough to stop the contact.
        f.maskBits = 0;
        return f;
    }
    // When the layers do not fit, the fixture keeps Box2D's default filter, which collides with
    // every category.
    if (settings.layers.size() > 16 || facts.layer < 0 || facts.layer >= 16) return f;
    f.categoryBits = static_cast<uint16>(1u << facts.layer);
    uint32_t mask = 0xFFFFu;
    // Pairs are unordered, so both ends are compared. For a fixture on layer 3 and an ignored pair
    // of layers 3 and 5, bit 5 is cleared and the mask becomes 0xFFDF; a fixture on layer 5 loses
    // bit 3 instead.
    for (const auto& [a, b] : settings.ignoredLayerPairs) {
        int ia = settings.layerIndex(a), ib = settings.layerIndex(b);
        if (ia == facts.layer && ib >= 0 && ib < 16) mask &= ~(1u << ib);
        if (ib == facts.layer && ia >= 0 && ia < 16) mask &= ~(1u << ia);
    }
    f.maskBits = static_cast<uint16>(mask);
    return f;
}

}  // namespace

std::unique_ptr<b2World> plainCopy(rt::World& world, BodyPairs* pairs) {
    const b2World& source = world.physics().raw().box2d();
    auto plain = std::make_unique<b2World>(source.GetGravity());
    plain->SetAllowSleeping(source.GetAllowSleeping());
    plain->SetWarmStarting(source.GetWarmStarting());
    plain->SetContinuousPhysics(source.GetContinuousPhysics());
    plain->SetSubStepping(source.GetSubStepping());
    const auto facts = colliderFacts(world);

    for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.enabled = b->IsEnabled();
        d.gravityScale = b->GetGravityScale();
        b2Body* copy = plain->CreateBody(&d);
        // Both pointers are borrowed: the first belongs to the game's world, the second to the
        // returned one, so the pairs are usable only while both live.
        if (pairs) pairs->emplace_back(b, copy);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the copy does not depend on the source fixture
            // afterwards.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            // GetUserData() is not a const method, hence the cast; nothing is changed through it.
            auto it = facts.find(const_cast<b2Fixture*>(f)->GetUserData().pointer);
            fd.filter = filterFor(it != facts.end() ? it->second : ColliderFacts{}, world.settings());
            copy->CreateFixture(&fd);
        }
        // This has to follow the fixtures, because adding one with a density above zero recomputes
        // the body's mass and would overwrite the copied values. Box2D ignores SetMassData on
        // bodies that are not dynamic.
        if (d.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
    }
    return plain;
}

}  // namespace bench

/*
 * Boils the state of a world down to one number, so that two plays of a run can be compared frame
 * by frame. Values go into a single Digest in a fixed order: the clocks and the random generator,
 * then each simulated object with its transform, its live components, and their declared fields.
 * That order is part of the result, so moving, adding or dropping a value changes the digest and
 * recorded runs no longer match.
 */
#include "runtime/host/StateDigest.h"

#include "runtime/content/SceneDesc.h"
#include "runtime/core/World.h"
#include "runtime/host/Digest.h"
#include "runtime/physics/Body.h"

namespace rt {

namespace {

void vec(Digest& d, Vec2 v) {
    d.f32(v.x);
    d.f32(v.y);
}
void vec(Digest& d, Vec3 v) {
    d.f32(v.x);
    d.f32(v.y);
    d.f32(v.z);
}
// An empty reference reads as a name no object has (names are never empty text with a
// length of all ones).
void name(Digest& d, const GameObject* o) {
    if (o) d.text(o->name());
    else d.u64(~0ull);
}

// Reads each field through an untyped address, so the cast in each case must fit the type the
// field was declared with.
void fields(Digest& d, Component& c) {
    for (const FieldInfo& f : c.classInfo().fields()) {
        void* p = f.address(c);
        switch (f.type) {
            case FieldType::Bool: d.u32(*static_cast<bool*>(p) ? 1 : 0); break;
            case FieldType::Int: d.u32(static_cast<uint32_t>(*static_cast<int*>(p))); break;
            case FieldType::Float: d.f32(*static_cast<float*>(p)); break;
            case FieldType::String: d.text(*static_cast<std::string*>(p)); break;
            case FieldType::Vec2: vec(d, *static_cast<Vec2*>(p)); break;
            case FieldType::Vec3: vec(d, *static_cast<Vec3*>(p)); break;
            case FieldType::Vec2List: {
                const auto& list = *static_cast<std::vector<Vec2>*>(p);
                // The length goes in before the items, so that the same points divided differently
                // between two neighbouring lists do not feed the same values.
                d.u64(list.size());
                for (Vec2 q : list) vec(d, q);
                break;
            }
            case FieldType::Color: {
                const Color& k = *static_cast<Color*>(p);
                for (float x : {k.r, k.g, k.b, k.a}) d.f32(x);
                break;
            }
            // References go in by the object's name, since an address would differ from one
            // process to the next.
            case FieldType::Object: name(d, static_cast<ObjectRef*>(p)->get()); break;
            case FieldType::ObjectList: {
                const auto& list = *static_cast<std::vector<ObjectRef>*>(p);
                d.u64(list.size());
                for (const ObjectRef& r : list) name(d, r.get());
                break;
            }
            // Told by its object's name and its class, since the name alone would not say which
            // component of the object is meant.
            case FieldType::Component: {
                Component* k = static_cast<ComponentRefBase*>(p)->getBase();
                name(d, k ? &k->object() : nullptr);
                d.text(k ? k->classInfo().name() : std::string());
                break;
            }
            case FieldType::Prefab: {
                const PrefabDesc* desc = static_cast<Prefab*>(p)->desc;
                d.text(desc ? desc->name : std::string());
                break;
            }
            case FieldType::LayerMask: d.u32(static_cast<LayerMask*>(p)->bits); break;
            case FieldType::Clip: d.text(static_cast<ClipRef*>(p)->name); break;
            case FieldType::Binding: {
                const Binding& b = *static_cast<Binding*>(p);
                name(d, b ? b.target.get() : nullptr);
                d.text(b ? b.cls->name() + "." + b.method->name : std::string());
                // Of the argument only its index goes in, not its value.
                d.u32(static_cast<uint32_t>(b.arg.index()));
                break;
            }
        }
    }
}

}  // namespace

uint64_t stateDigest(World& world) {
    Digest d;
    d.u32(static_cast<uint32_t>(world.frameCount()));
    d.u32(static_cast<uint32_t>(world.stepCount()));
    d.f32(world.timeSinceStart());
    d.f32(world.timeScale());
    // The generator counts as state: two worlds that look alike but would draw different numbers
    // next must not compare equal.
    d.u64(world.random().state());
    d.u64(world.random().stream());
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || o->outsideSimulation()) continue;
        d.text(o->name());
        // Two bits: 3 is active throughout, 1 is an object switched on under an inactive parent.
        d.u32((o->activeSelf() ? 1u : 0u) | (o->activeInHierarchy() ? 2u : 0u));
        // The position as the object holds it, relative to its parent: a world position is
        // worked out with the platform's sine and cosine, which may differ in the last bit
        // between builds (the browser's C library and the desktop's) for the same state.
        vec(d, o->localPosition());
        vec(d, o->rotation());
        vec(d, o->localScale());
        for (Component* c : o->components()) {
            if (!c->alive()) continue;
            d.text(c->classInfo().name());
            fields(d, *c);
            // Velocity is read from the body itself, in addition to the fields its class declares.
            if (const auto* body = dynamic_cast<const RigidBody*>(c)) vec(d, body->velocity());
        }
    }
    return d.value();
}

}  // namespace rt

/*
 * Works out which listening objects were in some camera's view on the last pass and are in none on
 * this one, then calls their left-view hooks. update() collects the views, asks bounds() for each
 * listening object's rectangle and compares the two, keeping the outcome in a slot per object.
 * That memory is tied to the pass counter and the object's generation, so both must be kept in
 * step with it.
 */
#include "runtime/render/Visibility.h"

#include "runtime/physics/Body.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"

namespace rt {

namespace {

WorldRect around(Vec2 centre, Vec2 half) { return {centre - half, centre + half}; }

// Needs at least one point, since front() on an empty vector is undefined; colliderRect checks
// that first. Points (0,0) and (2,1) with offset (1,0) give the rectangle from (1,0) to (3,1).
WorldRect hull(const std::vector<Vec2>& points, Vec2 offset) {
    WorldRect r{offset + points.front(), offset + points.front()};
    for (Vec2 p : points) r = r.united({offset + p, offset + p});
    return r;
}

// A collider's shape in its object's frame.
bool colliderRect(const Component& c, WorldRect& out) {
    if (auto* b = componentCast<BoxCollider>(&c)) out = around(b->offset, b->size * 0.5f);
    else if (auto* k = componentCast<CapsuleCollider>(&c)) out = around(k->offset, k->size * 0.5f);
    else if (auto* ci = componentCast<CircleCollider>(&c)) out = around(ci->offset, {ci->radius, ci->radius});
    else if (auto* p = componentCast<PolygonCollider>(&c); p && !p->points.empty()) out = hull(p->points, p->offset);
    else if (auto* e = componentCast<EdgeCollider>(&c); e && !e->points.empty()) out = hull(e->points, e->offset);
    else return false;
    return true;
}

}  // namespace

Visibility::Visibility(World& world) : System("visibility", {Stage::Visibility}), world_(world) {}

// `any` says whether r already holds a rectangle. The first one found replaces r, so its starting
// value never stretches the union, and r stays untouched when the result is false.
bool Visibility::addSprites(SpriteCatalog& catalog, const GameObject& object, WorldRect& r, bool any) {
    Affine2 world;
    bool placed = false;  // the world matrix is worked out once, for the first sprite
    for (const Component* c : object.components()) {
        auto* sr = componentCast<SpriteRenderer>(c);
        if (!sr || !sr->alive()) continue;
        if (SpriteFrame f = catalog.frameOf(*sr)) {
            if (!placed) world = object.worldMatrix();
            placed = true;
            WorldRect own = SpriteCatalog::localRect(*sr, f).mapped(world);
            r = any ? r.united(own) : own;
            any = true;
        }
    }
    for (const GameObject* child : object.children())
        if (child->activeInHierarchy() && !child->destroyed()) any = addSprites(catalog, *child, r, any);
    return any;
}

bool Visibility::addColliders(const GameObject& object, WorldRect& r, bool any) {
    for (const Component* c : object.components()) {
        WorldRect local;
        if (!c->alive() || !colliderRect(*c, local)) continue;
        WorldRect own = local.mapped(object.worldMatrix());
        r = any ? r.united(own) : own;
        any = true;
    }
    for (const GameObject* child : object.children())
        if (child->activeInHierarchy() && !child->destroyed()) any = addColliders(*child, r, any);
    return any;
}

WorldRect Visibility::bounds(const GameObject& object) {
    WorldRect r;
    // The colliders are walked only when no sprite gave a frame, and then r is still unset, so
    // both walks can start with false.
    if (addSprites(world_.system<SpriteCatalog>(), object, r, false) || addColliders(object, r, false)) return r;
    return around(object.position().xy(), {0.5f, 0.5f});
}

void Visibility::update() {
    activeCameras(world_, cameras_);
    if (cameras_.empty()) return;
    // Counted only when there is a camera, so states from before a gap still belong to the
    // previous pass.
    ++pass_;
    views_.clear();
    for (const Camera* camera : cameras_) views_.push_back(camera->view(world_.screen().width, world_.screen().height));

    // Decide every object first, then call: a hook may move or destroy other objects.
    leaving_.clear();
    const std::vector<Component*>& listeners = world_.leftViewListeners();
    for (Component* c : listeners) {
        if (!c->alive() || !c->object().activeInHierarchy()) continue;
        ObjectRef ref = c->object().ref();
        if (ref.index() >= states_.size()) states_.resize(ref.index() + 1);
        State& s = states_[ref.index()];
        // What the slot holds counts only for the same object met in the last pass.
        if (s.generation != ref.generation() || (s.pass != pass_ && s.pass != pass_ - 1))
            s = State{.generation = ref.generation()};
        // An object with several listeners is measured once per pass; the later ones reuse its
        // answer.
        if (s.pass != pass_) {
            WorldRect b = bounds(c->object());
            bool now = false;
            for (const WorldRect& v : views_) now = now || v.intersects(b);
            // Seen in pass 4 and outside in pass 5 gives leaving in 5; in pass 6 seen is already
            // false, so the call is not repeated.
            s.leaving = s.seen && !now;
            s.seen = now;
            s.pass = pass_;
        }
        if (s.leaving) leaving_.push_back(c->selfRef());
    }
    // An earlier hook may have destroyed a later listener, so each reference is resolved just
    // before its call.
    for (const ComponentRefBase& ref : leaving_)
        if (Component* c = ref.getBase()) world_.callLeftView(*c);
}

}  // namespace rt

// How this layer sits on Box2D 2.4
// ================================
//
// Box2D forbids changing the world from inside its callbacks, and the runtime wants
// to react to touches with arbitrary game logic (spawn, destroy, teleport). So the
// contact listener never calls out: it only appends PhysicsEvents to a vector that
// lives until clearEvents(). The runtime reads them after step() at a point where
// any world change is safe.
//
// Box2D reports touches per fixture contact, and one of our colliders can be several
// contacts at once: a chain has one child edge per segment, a capsule is a box and
// two circles, a big convex polygon is split into pieces of at most 8 vertices. Game
// logic wants "the player touched the spring" once, so touches are counted per
// (collider, collider) pair: enter when the count goes 0 -> 1, exit when it goes
// 1 -> 0. The pair remembers which collider was Box2D's fixture A when it entered,
// so the exit names the two in the same order as the enter. The kind is Sensor when
// either collider is a trigger, Contact when both are solid. Box2D only creates
// contacts when at least one body is dynamic; static/kinematic pairs stay silent.
//
// ContactEnter carries the world manifold of the contact that started the touch.
// Box2D computes the manifold before calling BeginContact, so for solid pairs it is
// complete there: two points for a box landing flat, one for a corner or circle. Its
// normal points from fixture A to fixture B, and `a` is always fixture A's collider,
// so "normal from a toward b" holds whichever body was created first. Sensors have
// no manifold, so sensor events carry no points.
//
// Filtering is ours alone. Box2D's b2Filter has 16 category bits and we want 32
// layers, so the contact filter replaces Box2D's default test entirely: a pair
// collides if both colliders are enabled, each layer's mask holds the other layer,
// and the pair is not ignored. Whenever an answer may have changed (ignore, enable,
// masks) the affected fixtures are Refilter()ed: Box2D re-asks the filter for their
// existing contacts at the next step and destroys the ones now refused (a touching
// one sends EndContact, which is the right exit: the touch ended), and touches their
// broad-phase proxies so a pair refused before is looked for again. Box2D only looks
// for new pairs at the start of a step when its "new contacts" flag is set, otherwise
// after the step's solving, which would leave a solid pair unsolved for that step.
// SetTransform to the body's own transform sets that flag without moving anything, so
// un-ignoring or enabling an overlapping pair is solved, and its enter reported, on the
// very next step. The bodies involved are woken as well, because Box2D does not update
// contacts between a sleeping body and a static one.
//
// When touches are reported. Box2D's Step updates every contact (its narrow phase, which
// calls BeginContact and EndContact) at its start, before it moves the bodies, so a touch
// that this step's motion begins would only be reported by the next step, with both
// bodies moved on by then: a shot would reach an enemy's hook already past its middle.
// So the step runs Box2D's parts in another order: solve and move, then the narrow phase,
// so the events after a step are the touches that began or ended in it, at the bodies'
// places at its end. That narrow phase is also the one the next step's solver needs; it
// runs again before solving only when something changed between the steps (fixtures
// added, a body teleported or enabled, a pair refiltered), so a quiet step costs what
// Box2D's own does. b2World keeps its solver private but befriends a class named
// b2Controller, which Box2D 2.4 no longer defines; the step is written there, as
// b2World::Step of Box2D 2.4.1 is, with the narrow phase moved.
//
// Disabling a collider is the same filter path (b2Fixture cannot be disabled in 2.4):
// cheap to toggle, no fixture churn, exits arrive from the next step, and the query
// skips disabled colliders itself. Destroying a body or removing a collider ends its
// touches at once: Box2D calls EndContact from DestroyBody/DestroyFixture, outside the
// step, and those exits go into the same vector. Our collider records are freed only
// after Box2D is done with them, so the listener can still read their userData.
//
// Handles are (index, generation) into slot vectors; freeing a slot bumps its
// generation so old handles go stale and every call on them does nothing. Ignore
// lists are dropped with their collider so a recycled slot starts clean.
//
// Mass is the designer's number, not the shapes'. Box2D resets mass data whenever a
// fixture with density is added or removed, so after each change we set it again via
// SetMassData with the centre at the body origin. Collider densities only distribute
// rotational inertia (scaled to the chosen mass); triggers get density 0 in Box2D so a
// big pickup radius does not make the body sluggish to rotate.
//
// Angles. Box2D 2.4 turns a body's angle into its rotation with the C library's sinf and
// cosf (b2Rot::Set: on creation, on SetTransform and every step for every awake body,
// fixed rotation or not), and the desktop's and the browser build's C libraries round
// about one angle in fifty differently in the last bit. The shapes' rotations on their
// bodies are ours (runtime/core/PortableMath.h), so only a body's own angle reaches
// Box2D's: at 0 every library is exact; a body turned otherwise is as portable as the C
// libraries' agreement on that angle, which scripts/test-builds checks for the runs it plays.
//
// A steady-state step allocates nothing of ours: events are reserved up front and
// the pair counts live in a flat open-addressing table that only grows when it has to.
// Box2D itself uses its block and stack allocators.

#include "runtime/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/core/PortableMath.h"

// b2World::Step of Box2D 2.4.1 with its narrow phase moved to the end (see the notes at
// the top). Box2D declares this class a friend of b2World and defines none of its own.
class b2Controller {
public:
    static void step(b2World& w, float dt, int velocityIterations, int positionIterations, bool refiltered) {
        b2ContactManager& contacts = w.m_contactManager;
        // Set by Box2D when fixtures were added or bodies teleported or enabled.
        const bool changed = w.m_newContacts || refiltered;
        if (w.m_newContacts) {
            contacts.FindNewContacts();
            w.m_newContacts = false;
        }
        w.m_locked = true;
        b2TimeStep step;
        step.dt = dt;
        step.velocityIterations = velocityIterations;
        step.positionIterations = positionIterations;
        step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
        step.dtRatio = w.m_inv_dt0 * dt;
        step.warmStarting = w.m_warmStarting;
        // Otherwise the last step's closing narrow phase saw the contacts as they still are.
        if (changed) contacts.Collide();
        if (w.m_stepComplete && dt > 0.0f) w.Solve(step);
        if (w.m_continuousPhysics && dt > 0.0f) w.SolveTOI(step);
        contacts.Collide();
        if (dt > 0.0f) w.m_inv_dt0 = step.inv_dt;
        if (w.m_clearForces) w.ClearForces();
        w.m_locked = false;
    }
};

namespace rt {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr size_t kReservedEvents = 256;
constexpr size_t kReservedPairs = 256;
constexpr int kMaxLayers = 32;
// Inertia per kg when a dynamic body has no solid shape to derive it from: a disc of
// radius 0.5 m, the size of a typical small prop.
constexpr float kFallbackInertiaPerKg = 0.5f * 0.5f * 0.5f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 toRt(const b2Vec2& v) { return {v.x, v.y}; }

uint32_t layerBit(int layer) { return uint32_t{1} << layer; }

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t{a} << 32) | b;
}

// Pair touch counts. Open addressing with linear probing and backward-shift
// deletion: no per-entry nodes, so beginning and ending touches never allocate.
// Key 0 marks an empty slot; it cannot occur because a collider never pairs with
// itself.
class PairTable {
public:
    struct Entry {
        uint64_t key = 0;
        uint32_t count = 0;
        uint32_t first = 0;  // collider that was fixture A when the pair entered
    };

    explicit PairTable(size_t expected) {
        size_t cap = 16;
        while (cap < expected * 2) cap *= 2;
        slots_.resize(cap);
    }

    Entry& acquire(uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask();
        if (slots_[i].key == 0) {
            slots_[i] = Entry{key, 0, 0};
            ++size_;
        }
        return slots_[i];
    }

    Entry* find(uint64_t key) {
        size_t i = home(key);
        while (slots_[i].key != 0) {
            if (slots_[i].key == key) return &slots_[i];
            i = (i + 1) & mask();
        }
        return nullptr;
    }

    void erase(Entry* e) {
        size_t i = static_cast<size_t>(e - slots_.data());
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask();
            if (slots_[j].key == 0) break;
            size_t h = home(slots_[j].key);
            // Entry j may move back into the hole at i unless its home lies in (i, j].
            bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (!stays) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Entry{};
        --size_;
    }

    size_t size() const { return size_; }

private:
    size_t mask() const { return slots_.size() - 1; }
    size_t home(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask();
    }
    void grow() {
        std::vector<Entry> old = std::move(slots_);
        slots_.assign(old.size() * 2, Entry{});
        size_ = 0;
        for (const Entry& e : old) {
            if (e.key != 0) acquire(e.key) = e;
        }
    }

    std::vector<Entry> slots_;
    size_t size_ = 0;
};

struct BodySlot {
    b2Body* body = nullptr;
    uint32_t generation = 1;
    float mass = 1.0f;
    std::vector<uint32_t> colliders;
};

struct ColliderSlot {
    bool alive = false;
    uint32_t generation = 1;
    uint32_t body = 0;
    uint64_t userData = 0;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    std::vector<b2Fixture*> fixtures;
    std::vector<uint32_t> ignoredWith;  // collider slots; kept symmetric
    mutable uint32_t queryStamp = 0;
};

template <class Slot>
void bumpGeneration(Slot& s) {
    if (++s.generation == 0) s.generation = 1;  // 0 is reserved for empty handles
}

bool contains(const std::vector<uint32_t>& v, uint32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

void eraseValue(std::vector<uint32_t>& v, uint32_t x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

void wake(b2Body* b) {
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

// Box2D geometry for one collider. A chain shape owns heap vertices and cannot be
// copied, so it lives here rather than in a vector.
struct ShapeSet {
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    b2ChainShape chain;
    bool hasChain = false;
};

struct Frame {
    b2Vec2 offset;
    b2Rot rot;
    b2Vec2 apply(Vec2 p) const { return offset + b2Mul(rot, toB2(p)); }
};

// A rotation by our own sine and cosine: Box2D's b2Rot(angle) takes the C library's,
// which round differently from one build to another.
b2Rot turn(float degrees) {
    SinCos sc = sinCosDeg(degrees);
    b2Rot q;
    q.s = static_cast<float>(sc.sin);
    q.c = static_cast<float>(sc.cos);
    return q;
}

// What SetAsBox(hx, hy, centre, angle) builds, turned by `f` instead of by an angle.
void placeBox(b2PolygonShape& box, float hx, float hy, const Frame& f) {
    box.SetAsBox(hx, hy);
    for (int32 i = 0; i < box.m_count; ++i) {
        box.m_vertices[i] = f.offset + b2Mul(f.rot, box.m_vertices[i]);
        box.m_normals[i] = b2Mul(f.rot, box.m_normals[i]);
    }
    box.m_centroid = f.offset;
}

float cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }

float signedArea(const std::vector<b2Vec2>& p) {
    float area = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) area += cross(p[i], p[(i + 1) % p.size()]);
    return 0.5f * area;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool buildPolygon(const ShapeDef& s, const Frame& f, ShapeSet& out, std::string& err) {
    std::vector<b2Vec2> p;
    p.reserve(s.points.size());
    for (Vec2 v : s.points) {
        b2Vec2 w = f.apply(v);
        // Box2D welds points this close anyway; drop them so the checks below see
        // the outline Box2D will build.
        if (!p.empty() && b2Distance(p.back(), w) <= b2_linearSlop) continue;
        p.push_back(w);
    }
    while (p.size() > 1 && b2Distance(p.back(), p.front()) <= b2_linearSlop) p.pop_back();
    if (p.size() < 3) {
        err = "polygon needs at least 3 distinct points";
        return false;
    }
    float area = signedArea(p);
    if (std::fabs(area) <= b2_linearSlop * b2_linearSlop) {
        err = "polygon has no area";
        return false;
    }
    if (area < 0.0f) std::reverse(p.begin(), p.end());

    // Points on a straight edge add nothing and would make thin pieces when split.
    bool removed = true;
    while (removed && p.size() > 3) {
        removed = false;
        for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
            const b2Vec2& a = p[(i + p.size() - 1) % p.size()];
            const b2Vec2& c = p[(i + 1) % p.size()];
            b2Vec2 chord = c - a;
            float dist = std::fabs(cross(chord, p[i] - a)) / chord.Length();
            if (dist < 0.5f * b2_linearSlop && b2Dot(p[i] - a, chord) > 0.0f &&
                b2Dot(c - p[i], chord) > 0.0f) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& a = p[(i + p.size() - 1) % p.size()];
        const b2Vec2& c = p[(i + 1) % p.size()];
        if (cross(p[i] - a, c - p[i]) <= 0.0f) {
            err = "polygon is not convex; split it into convex pieces or use a chain";
            return false;
        }
    }

    // Fan the outline into convex pieces of at most b2_maxPolygonVertices, each
    // sharing vertex 0; any subset of a convex outline taken in order is convex.
    const size_t n = p.size();
    const size_t perPiece = b2_maxPolygonVertices - 1;  // besides vertex 0
    b2Vec2 piece[b2_maxPolygonVertices];
    if (n <= static_cast<size_t>(b2_maxPolygonVertices)) {
        out.polygons.emplace_back().Set(p.data(), static_cast<int32>(n));
        return true;
    }
    for (size_t start = 1; start < n - 1;) {
        size_t end = std::min(start + perPiece - 1, n - 1);
        int32 count = 0;
        piece[count++] = p[0];
        for (size_t i = start; i <= end; ++i) piece[count++] = p[i];
        out.polygons.emplace_back().Set(piece, count);
        start = end;
    }
    return true;
}

bool buildChain(const ShapeDef& s, const Frame& f, ShapeSet& out, std::string& err) {
    std::vector<b2Vec2> p;
    p.reserve(s.points.size());
    // Box2D puts the solid face on the right of travel; ours is on the left, so hand
    // it the points in reverse.
    for (auto it = s.points.rbegin(); it != s.points.rend(); ++it) p.push_back(f.apply(*it));
    if (s.loop && p.size() > 1 && b2Distance(p.front(), p.back()) <= b2_linearSlop) p.pop_back();
    const size_t minPoints = s.loop ? 3 : 2;
    if (p.size() < minPoints) {
        err = s.loop ? "chain loop needs at least 3 points" : "chain needs at least 2 points";
        return false;
    }
    const size_t edges = s.loop ? p.size() : p.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
        if (b2Distance(p[i], p[(i + 1) % p.size()]) <= b2_linearSlop) {
            err = "chain has consecutive points closer than 5 mm";
            return false;
        }
    }
    const int32 count = static_cast<int32>(p.size());
    if (s.loop) {
        out.chain.CreateLoop(p.data(), count);
    } else {
        // Ghost vertices continue the end segments straight on, so a body sliding
        // off either end does not catch on an invisible corner.
        b2Vec2 prev = p[0] + (p[0] - p[1]);
        b2Vec2 next = p[p.size() - 1] + (p[p.size() - 1] - p[p.size() - 2]);
        out.chain.CreateChain(p.data(), count, prev, next);
    }
    out.hasChain = true;
    return true;
}

bool buildShapes(const ShapeDef& s, ShapeSet& out, std::string& err) {
    if (!finite(s.offset) || !std::isfinite(s.angleDeg)) {
        err = "shape offset or angle is not finite";
        return false;
    }
    for (Vec2 v : s.points) {
        if (!finite(v)) {
            err = "shape point is not finite";
            return false;
        }
    }
    const Frame frame{toB2(s.offset), turn(s.angleDeg)};
    switch (s.kind) {
        case ShapeKind::Box: {
            if (!(s.size.x > b2_linearSlop && s.size.y > b2_linearSlop)) {
                err = "box size must be larger than 5 mm on both axes";
                return false;
            }
            placeBox(out.polygons.emplace_back(), 0.5f * s.size.x, 0.5f * s.size.y, frame);
            return true;
        }
        case ShapeKind::Circle: {
            if (!(s.radius > 0.0f) || !std::isfinite(s.radius)) {
                err = "circle radius must be positive";
                return false;
            }
            b2CircleShape& c = out.circles.emplace_back();
            c.m_p = toB2(s.offset);
            c.m_radius = s.radius;
            return true;
        }
        case ShapeKind::Capsule: {
            if (!(s.size.x > b2_linearSlop && s.size.y > b2_linearSlop) || !finite(s.size)) {
                err = "capsule size must be larger than 5 mm on both axes";
                return false;
            }
            // Box2D 2.4 has no capsule: a box between two circles.
            const bool vertical = s.size.y > s.size.x;
            const float r = 0.5f * std::min(s.size.x, s.size.y);
            const float straight = std::max(s.size.x, s.size.y) - 2.0f * r;
            if (straight <= b2_linearSlop) {
                b2CircleShape& c = out.circles.emplace_back();
                c.m_p = toB2(s.offset);
                c.m_radius = r;
                return true;
            }
            const Vec2 half = vertical ? Vec2{0.0f, 0.5f * straight} : Vec2{0.5f * straight, 0.0f};
            placeBox(out.polygons.emplace_back(), vertical ? r : half.x, vertical ? half.y : r, frame);
            for (float sign : {-1.0f, 1.0f}) {
                b2CircleShape& c = out.circles.emplace_back();
                c.m_p = frame.apply(half * sign);
                c.m_radius = r;
            }
            return true;
        }
        case ShapeKind::Polygon:
            return buildPolygon(s, frame, out, err);
        case ShapeKind::Chain:
            return buildChain(s, frame, out, err);
    }
    err = "unknown shape kind";
    return false;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

BodyType toRt(b2BodyType t) {
    switch (t) {
        case b2_staticBody: return BodyType::Static;
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_dynamicBody: return BodyType::Dynamic;
    }
    return BodyType::Static;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    b2World world;
    std::array<uint32_t, kMaxLayers> layerMasks;
    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    PairTable pairs{kReservedPairs};
    std::vector<PhysicsEvent> events;
    std::string lastError;
    mutable uint32_t queryStamp = 0;
    bool refiltered = false;  // since the last step: its contacts need filtering before solving

    explicit Impl(Vec2 gravity) : world(toB2(gravity)) {
        layerMasks.fill(~uint32_t{0});
        events.reserve(kReservedEvents);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Nothing sleeps: a resting body next to a static trigger must still hear it (a
        // pickup or hazard that appears where the player stands), and a game level holds
        // too few bodies for sleeping to pay.
        world.SetAllowSleeping(false);
    }

    ~Impl() override {
        world.SetContactListener(nullptr);
        world.SetContactFilter(nullptr);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // --- handle lookup -------------------------------------------------------

    BodySlot* body(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[id.index];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }
    const BodySlot* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
    b2Body* b2body(BodyId id) const {
        const BodySlot* s = body(id);
        return s ? s->body : nullptr;
    }

    ColliderSlot* collider(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        ColliderSlot& s = colliders[id.index];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const ColliderSlot* collider(ColliderId id) const {
        return const_cast<Impl*>(this)->collider(id);
    }

    static uint32_t slotOf(const b2Fixture* f) {
        return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    // --- Box2D callbacks: record only, never touch the world -----------------

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const uint32_t ia = slotOf(fa);
        const uint32_t ib = slotOf(fb);
        const ColliderSlot& a = colliders[ia];
        const ColliderSlot& b = colliders[ib];
        if (!a.enabled || !b.enabled) return false;
        if ((layerMasks[a.layer] & layerBit(b.layer)) == 0) return false;
        if ((layerMasks[b.layer] & layerBit(a.layer)) == 0) return false;
        return !isIgnored(a, ia, b, ib);
    }

    void BeginContact(b2Contact* c) override {
        const uint32_t ia = slotOf(c->GetFixtureA());
        const uint32_t ib = slotOf(c->GetFixtureB());
        PairTable::Entry& e = pairs.acquire(pairKey(ia, ib));
        if (e.count++ > 0) return;
        e.first = ia;

        const ColliderSlot& a = colliders[ia];
        const ColliderSlot& b = colliders[ib];
        PhysicsEvent ev;
        ev.a = a.userData;
        ev.b = b.userData;
        if (a.trigger || b.trigger) {
            ev.kind = PhysicsEvent::SensorEnter;
        } else {
            ev.kind = PhysicsEvent::ContactEnter;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            ev.pointCount = c->GetManifold()->pointCount;
            for (int i = 0; i < ev.pointCount; ++i) {
                ev.points[i] = {toRt(wm.points[i]), toRt(wm.normal)};
            }
        }
        events.push_back(ev);
    }

    void EndContact(b2Contact* c) override {
        const uint32_t ia = slotOf(c->GetFixtureA());
        const uint32_t ib = slotOf(c->GetFixtureB());
        PairTable::Entry* e = pairs.find(pairKey(ia, ib));
        if (!e || --e->count > 0) return;
        const uint32_t first = e->first;
        const uint32_t second = first == ia ? ib : ia;
        pairs.erase(e);

        const ColliderSlot& a = colliders[first];
        const ColliderSlot& b = colliders[second];
        PhysicsEvent ev;
        ev.kind = a.trigger || b.trigger ? PhysicsEvent::SensorExit : PhysicsEvent::ContactExit;
        ev.a = a.userData;
        ev.b = b.userData;
        events.push_back(ev);
    }

    // --- helpers ------------------------------------------------------------

    static bool isIgnored(const ColliderSlot& a, uint32_t ia, const ColliderSlot& b, uint32_t ib) {
        if (a.ignoredWith.empty() || b.ignoredWith.empty()) return false;
        return a.ignoredWith.size() <= b.ignoredWith.size() ? contains(a.ignoredWith, ib)
                                                            : contains(b.ignoredWith, ia);
    }

    // Makes Box2D look for new pairs at the start of the next step instead of at its
    // end (see the notes at the top). The transform is the body's own, so nothing moves.
    static void findPairsNextStep(b2Body* b) { b->SetTransform(b->GetPosition(), b->GetAngle()); }

    // Box2D leaves a contact between a sleeping body and a static one alone, so a
    // collider that appears under a sleeping body (enabled, teleported) would go
    // unnoticed. Wake every body whose proxies overlap the collider's.
    void wakeNear(const std::vector<b2Fixture*>& fixtures) {
        struct Waker {
            const b2BroadPhase& broadPhase;
            bool QueryCallback(int32 proxyId) {
                wake(static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture->GetBody());
                return true;
            }
        };
        Waker waker{world.GetContactManager().m_broadPhase};
        for (b2Fixture* f : fixtures) {
            if (!f->GetBody()->IsEnabled()) return;  // no proxies
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                waker.broadPhase.Query(&waker, f->GetAABB(i));
            }
        }
    }

    void wakeNear(const BodySlot& b) {
        for (uint32_t c : b.colliders) wakeNear(colliders[c].fixtures);
    }

    void refilter(const ColliderSlot& c) {
        for (b2Fixture* f : c.fixtures) f->Refilter();
        refiltered = true;
    }

    void applyMass(BodySlot& s) {
        b2Body* b = s.body;
        if (b->GetType() != b2_dynamicBody) return;
        float shapeMass = 0.0f;
        float shapeInertia = 0.0f;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetDensity() <= 0.0f) continue;
            b2MassData md;
            f->GetMassData(&md);  // inertia about the body origin
            shapeMass += md.mass;
            shapeInertia += md.I;
        }
        b2MassData md;
        md.mass = s.mass;
        md.center.SetZero();
        md.I = shapeMass > 0.0f && shapeInertia > 0.0f ? shapeInertia * (s.mass / shapeMass)
                                                       : s.mass * kFallbackInertiaPerKg;
        b->SetMassData(&md);
    }

    void dropIgnores(uint32_t index) {
        ColliderSlot& c = colliders[index];
        for (uint32_t other : c.ignoredWith) eraseValue(colliders[other].ignoredWith, index);
        c.ignoredWith.clear();
    }

    void freeCollider(uint32_t index) {
        ColliderSlot& c = colliders[index];
        dropIgnores(index);
        c.fixtures.clear();
        c.alive = false;
        bumpGeneration(c);
        freeColliders.push_back(index);
    }
};

// --- PhysicsWorld ---------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::setLayerCollisions(const std::array<uint32_t, 32>& masks) {
    Impl& w = *impl_;
    if (masks == w.layerMasks) return;
    w.layerMasks = masks;
    for (const ColliderSlot& c : w.colliders) {
        if (c.alive) w.refilter(c);
    }
    for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext()) wake(b);
    if (b2Body* b = w.world.GetBodyList()) Impl::findPairsNextStep(b);
}

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    Impl& w = *impl_;
    b2BodyDef bd;
    bd.type = toB2(def.type);
    bd.position = toB2(def.position);
    bd.angle = def.angleDeg * kDegToRad;
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.fixedRotation;
    bd.linearDamping = def.linearDamping;
    bd.bullet = def.bullet;
    bd.enabled = def.enabled;

    uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodySlot& s = w.bodies[index];
    s.body = w.world.CreateBody(&bd);
    s.mass = def.mass > 0.0f && std::isfinite(def.mass) ? def.mass : 1.0f;
    w.applyMass(s);
    return {index, s.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    BodySlot* s = w.body(id);
    if (!s) return;
    // Box2D reports the ended touches from here; collider records must still be alive.
    w.world.DestroyBody(s->body);
    for (uint32_t c : s->colliders) w.freeCollider(c);
    s->colliders.clear();
    s->body = nullptr;
    bumpGeneration(*s);
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::valid(BodyId id) const { return impl_->body(id) != nullptr; }

ColliderId PhysicsWorld::addCollider(BodyId bodyId, const ColliderDef& def) {
    Impl& w = *impl_;
    BodySlot* bs = w.body(bodyId);
    if (!bs) {
        w.lastError = "addCollider: stale or empty body handle";
        return {};
    }
    if (def.layer < 0 || def.layer >= kMaxLayers) {
        w.lastError = "addCollider: layer must be in 0..31";
        return {};
    }
    if (!(def.density >= 0.0f) || !(def.friction >= 0.0f) || !(def.restitution >= 0.0f)) {
        w.lastError = "addCollider: density, friction and restitution must be >= 0";
        return {};
    }
    ShapeSet shapes;
    std::string err;
    if (!buildShapes(def.shape, shapes, err)) {
        w.lastError = "addCollider: " + err;
        return {};
    }

    uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderSlot& c = w.colliders[index];
    c.alive = true;
    c.body = bodyId.index;
    c.userData = def.userData;
    c.layer = def.layer;
    c.trigger = def.trigger;
    c.enabled = def.enabled;

    b2FixtureDef fd;
    fd.friction = def.friction;
    fd.restitution = def.restitution;
    fd.density = def.trigger ? 0.0f : def.density;
    fd.isSensor = def.trigger;
    fd.userData.pointer = index;
    auto add = [&](const b2Shape& shape) {
        fd.shape = &shape;
        c.fixtures.push_back(bs->body->CreateFixture(&fd));
    };
    for (const b2PolygonShape& p : shapes.polygons) add(p);
    for (const b2CircleShape& ci : shapes.circles) add(ci);
    if (shapes.hasChain) add(shapes.chain);

    bs->colliders.push_back(index);
    w.applyMass(*bs);
    w.lastError.clear();
    return {index, c.generation};
}

void PhysicsWorld::removeCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderSlot* c = w.collider(id);
    if (!c) return;
    BodySlot& bs = w.bodies[c->body];
    // Box2D reports the ended touches from DestroyFixture; the record must still be alive.
    for (b2Fixture* f : c->fixtures) bs.body->DestroyFixture(f);
    eraseValue(bs.colliders, id.index);
    w.freeCollider(id.index);
    w.applyMass(bs);
}

bool PhysicsWorld::valid(ColliderId id) const { return impl_->collider(id) != nullptr; }

const std::string& PhysicsWorld::lastError() const { return impl_->lastError; }

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderSlot* c = w.collider(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    w.refilter(*c);
    b2Body* b = w.bodies[c->body].body;
    wake(b);
    if (enabled) {
        w.wakeNear(c->fixtures);
        Impl::findPairsNextStep(b);
    }
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderSlot* c = impl_->collider(id);
    return c && c->enabled;
}

BodyId PhysicsWorld::bodyOf(ColliderId id) const {
    const ColliderSlot* c = impl_->collider(id);
    if (!c) return {};
    return {c->body, impl_->bodies[c->body].generation};
}

uint64_t PhysicsWorld::userData(ColliderId id) const {
    const ColliderSlot* c = impl_->collider(id);
    return c ? c->userData : 0;
}

Vec2 PhysicsWorld::position(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? toRt(b->GetPosition()) : Vec2{};
}

float PhysicsWorld::angleDeg(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? b->GetAngle() / kDegToRad : 0.0f;
}

void PhysicsWorld::setTransform(BodyId id, Vec2 p, float deg) {
    BodySlot* s = impl_->body(id);
    if (!s) return;
    b2Body* b = s->body;
    b->SetTransform(toB2(p), deg * kDegToRad);
    // Box2D wakes nothing on a teleport: a sleeping body would hover where a moved
    // platform used to be, or ignore one moved onto it.
    wake(b);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) wake(e->other);
    impl_->wakeNear(*s);
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? toRt(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec2 v) {
    if (b2Body* b = impl_->b2body(id)) b->SetLinearVelocity(toB2(v));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? b->GetAngularVelocity() / kDegToRad : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degPerSecond) {
    if (b2Body* b = impl_->b2body(id)) b->SetAngularVelocity(degPerSecond * kDegToRad);
}

Vec2 PhysicsWorld::velocityAt(BodyId id, Vec2 p) const {
    b2Body* b = impl_->b2body(id);
    return b ? toRt(b->GetLinearVelocityFromWorldPoint(toB2(p))) : Vec2{};
}

void PhysicsWorld::addForce(BodyId id, Vec2 f) {
    if (b2Body* b = impl_->b2body(id)) b->ApplyForceToCenter(toB2(f), true);
}

float PhysicsWorld::gravityScale(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? b->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
    b2Body* b = impl_->b2body(id);
    if (!b) return;
    b->SetGravityScale(scale);
    wake(b);  // a sleeping body would otherwise ignore its new weight
}

float PhysicsWorld::mass(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? b->GetMass() : 0.0f;
}

BodyType PhysicsWorld::type(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b ? toRt(b->GetType()) : BodyType::Static;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodySlot* s = impl_->body(id);
    if (!s || s->body->IsEnabled() == enabled) return;
    s->body->SetEnabled(enabled);  // disabling ends its touches from here
    if (enabled) {
        wake(s->body);
        impl_->wakeNear(*s);
    }
}

bool PhysicsWorld::enabled(BodyId id) const {
    b2Body* b = impl_->b2body(id);
    return b && b->IsEnabled();
}

bool PhysicsWorld::enabledPose(BodyId id, Vec2& position, float& angleDeg) const {
    b2Body* b = impl_->b2body(id);
    if (!b || !b->IsEnabled()) return false;
    position = toRt(b->GetPosition());
    angleDeg = b->GetAngle() / kDegToRad;
    return true;
}

void PhysicsWorld::setIgnored(ColliderId a, ColliderId b, bool ignore) {
    Impl& w = *impl_;
    ColliderSlot* ca = w.collider(a);
    ColliderSlot* cb = w.collider(b);
    if (!ca || !cb || a.index == b.index) return;
    if (contains(ca->ignoredWith, b.index) == ignore) return;
    if (ignore) {
        ca->ignoredWith.push_back(b.index);
        cb->ignoredWith.push_back(a.index);
    } else {
        eraseValue(ca->ignoredWith, b.index);
        eraseValue(cb->ignoredWith, a.index);
    }
    // Refiltering one side re-asks the filter for every contact of the pair.
    w.refilter(*ca);
    b2Body* ba = w.bodies[ca->body].body;
    wake(ba);
    wake(w.bodies[cb->body].body);
    if (!ignore) Impl::findPairsNextStep(ba);
}

bool PhysicsWorld::ignored(ColliderId a, ColliderId b) const {
    const ColliderSlot* ca = impl_->collider(a);
    const ColliderSlot* cb = impl_->collider(b);
    return ca && cb && Impl::isIgnored(*ca, a.index, *cb, b.index);
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    b2Controller::step(w.world, dt, kVelocityIterations, kPositionIterations, w.refiltered);
    w.refiltered = false;
}

const b2World& PhysicsWorld::box2d() const { return impl_->world; }

const std::vector<PhysicsEvent>& PhysicsWorld::events() const { return impl_->events; }

void PhysicsWorld::clearEvents() { impl_->events.clear(); }

void PhysicsWorld::overlapCircle(Vec2 centre, float radius, uint32_t layerMask,
                                 std::vector<uint64_t>& out) const {
    out.clear();
    if (!(radius >= 0.0f) || !finite(centre)) return;
    const Impl& w = *impl_;
    // Each query gets a fresh stamp so a collider found through one child or
    // fixture is not tested or reported again.
    if (++w.queryStamp == 0) {
        for (const ColliderSlot& c : w.colliders) c.queryStamp = 0;
        w.queryStamp = 1;
    }

    struct Query {
        const Impl& w;
        const b2BroadPhase& broadPhase;
        b2CircleShape circle;
        b2Transform xf;
        uint32_t layerMask;
        uint32_t stamp;
        std::vector<uint64_t>& out;

        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            const b2Fixture* f = proxy->fixture;
            const ColliderSlot& c = w.colliders[Impl::slotOf(f)];
            if (c.queryStamp == stamp || !c.enabled || (layerMask & layerBit(c.layer)) == 0) {
                return true;
            }
            if (b2TestOverlap(&circle, 0, f->GetShape(), proxy->childIndex, xf,
                              f->GetBody()->GetTransform())) {
                c.queryStamp = stamp;
                out.push_back(c.userData);
            }
            return true;
        }
    };

    const b2BroadPhase& bp = w.world.GetContactManager().m_broadPhase;
    Query q{w, bp, b2CircleShape{}, b2Transform{toB2(centre), b2Rot(0.0f)}, layerMask, w.queryStamp, out};
    q.circle.m_radius = radius;
    b2AABB box;
    box.lowerBound = toB2(centre) - b2Vec2(radius, radius);
    box.upperBound = toB2(centre) + b2Vec2(radius, radius);
    bp.Query(&q, box);
}

}  // namespace rt

#ifdef MIRAGE_UNTIMED_BOX2D
// Box2D 2.4 times every step, island and time-of-impact query with gettimeofday for
// its profile (b2World::GetProfile, b2_toiTime), which the game never reads; on some
// machines those clock reads were a quarter of a headless run. The library is shared
// and calls its timer through the symbol table, so the game's own definitions stand in
// for it: a timer that is never read need not read the clock. The build defines this
// only where Box2D is a shared library, and exports these from the executable.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

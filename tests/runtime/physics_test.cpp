/*
 * Exercises PhysicsWorld through its public interface: which touch events it reports and in which
 * step, which pairs may collide, what queries return, how bodies move, and what is left of a
 * handle once its object is gone. The shape helpers fill in a ShapeDef, Scene puts it on a body in
 * a fresh world, and a test then steps by kDt and reads the event list. That list grows over the
 * steps until clearEvents(), so a test interested in the latest changes empties it first. The
 * userData numbers given to colliders are what events name as a and b and what overlap queries
 * return. The replaced global operator new counts into two globals, which the allocation tests
 * switch on around the calls they measure.
 */
#include "runtime/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Counts operator new calls while enabled, so tests can check that hot paths do
// not allocate. Box2D allocates through malloc and is not counted.
namespace {
// Off by default, so that what gtest and the setup code allocate is not counted. A measuring test
// zeroes gAllocations, raises this flag just before the calls under test and lowers it before its
// EXPECT lines, which may allocate themselves.
bool gCountAllocations = false;
long gAllocations = 0;
}  // namespace

// Replaces the allocation function for the whole test program. The standard operator new[]
// forwards to this one, so array allocations are counted as well.
void* operator new(std::size_t size) {
    if (gCountAllocations) ++gAllocations;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one. Null then means out of memory and becomes bad_alloc, as callers of operator
    // new never check for null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into callers, GCC would see new paired with free().
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// With sized deallocation the compiler may call this overload instead of the one above. Both must
// end in free(), because the memory came from malloc().
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using rt::BodyId;
using rt::BodyType;
using rt::ColliderDef;
using rt::ColliderId;
using rt::PhysicsEvent;
using rt::PhysicsWorld;
using rt::ShapeDef;
using rt::ShapeKind;
using rt::Vec2;
using Kind = PhysicsEvent::Kind;

// A fixed step of a sixtieth of a second: run(60) is one simulated second, and a speed gained in
// one step is the acceleration times kDt.
constexpr float kDt = 1.0f / 60.0f;
// All 32 bits set, one for each layer, so a query or collision mask with this value leaves no
// layer out.
constexpr uint32_t kAllLayers = ~uint32_t{0};

// size is the full width and height, not half of it: box({20, 1}) on a body at y = -0.5 has its
// top at y = 0. Offset and angle place the box relative to its body, not to the world.
ShapeDef box(Vec2 size, Vec2 offset = {}, float angleDeg = 0.0f) {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.offset = offset;
    s.angleDeg = angleDeg;
    return s;
}

ShapeDef circle(float radius) {
    ShapeDef s;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    return s;
}

// size is the full extent, round ends included. {2.0, 0.8} lies flat, with end circles of radius
// 0.4 centred 0.6 to either side of the middle and a box between them.
ShapeDef capsule(Vec2 size) {
    ShapeDef s;
    s.kind = ShapeKind::Capsule;
    s.size = size;
    return s;
}

ShapeDef polygon(std::vector<Vec2> points) {
    ShapeDef s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    return s;
}

// The order of the points decides which side is solid: the one to the left when walking from point
// to point. Ground that should hold things up from above is therefore listed left to right.
ShapeDef chain(std::vector<Vec2> points, bool loop = false) {
    ShapeDef s;
    s.kind = ShapeKind::Chain;
    s.points = std::move(points);
    s.loop = loop;
    return s;
}

// Starts at (radius, 0) and goes counter-clockwise. The corners lie on the circle but the edges
// cut inside it: with n = 12 and radius 2, the middle of an edge is 2 * cos(15°), about 1.93, from
// the centre.
std::vector<Vec2> regularPolygon(int n, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * rt::kPi * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

// Ignores the order, because which collider an event names as a depends on the shapes and on
// creation order. Tests find the pair with this first and check the order separately where it
// matters.
bool samePair(const PhysicsEvent& e, uint64_t x, uint64_t y) {
    return (e.a == x && e.b == y) || (e.a == y && e.b == x);
}

// A world plus the few helpers every test needs.
struct Scene {
    PhysicsWorld world;

    // With the default gravity a free body gains 10 / 60, about 0.167, of downward speed in a
    // step. Tests that need bodies to stay put or keep their speed pass {0, 0}.
    explicit Scene(Vec2 gravity = {0.0f, -10.0f}) : world(gravity) {}

    // Bodies made here cannot rotate, so a box lands flat and its centre rests half its height
    // above the surface. Tests that need a spin or a particular mass fill in a BodyDef themselves.
    BodyId body(BodyType type, Vec2 pos, float gravityScale = 1.0f) {
        rt::BodyDef d;
        d.type = type;
        d.position = pos;
        d.fixedRotation = true;
        d.gravityScale = gravityScale;
        return world.createBody(d);
    }

    ColliderId add(BodyId b, const ShapeDef& shape, uint64_t userData, bool trigger = false,
                   int layer = 0) {
        ColliderDef d;
        d.shape = shape;
        d.userData = userData;
        d.trigger = trigger;
        d.layer = layer;
        ColliderId id = world.addCollider(b, d);
        // EXPECT and not ASSERT: ASSERT leaves with a plain return, which does not compile in a
        // function that returns a value. Tests of rejected colliders call world.addCollider()
        // directly, as a refusal here fails the test.
        EXPECT_TRUE(id) << world.lastError();
        return id;
    }

    // 20 wide, top face at y = 0.
    ColliderId ground(uint64_t userData, bool trigger = false, int layer = 0) {
        return add(body(BodyType::Static, {0.0f, -0.5f}), box({20.0f, 1.0f}), userData, trigger,
                   layer);
    }

    // Leaves the events alone, so they pile up over all the steps. To see what a single step
    // reports, call clearEvents() first and then run(1).
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kDt);
    }

    // Returns copies in the order they were reported. They outlive a later clearEvents(), which
    // lets tests compare a saved enter with the exit that follows it.
    std::vector<PhysicsEvent> events(Kind kind, uint64_t x, uint64_t y) const {
        std::vector<PhysicsEvent> out;
        for (const PhysicsEvent& e : world.events()) {
            if (e.kind == kind && samePair(e, x, y)) out.push_back(e);
        }
        return out;
    }

    // Looks at events of all pairs, so it also notices one between colliders the test did not
    // expect to meet.
    int count(Kind kind) const {
        return static_cast<int>(std::count_if(world.events().begin(), world.events().end(),
                                              [&](const PhysicsEvent& e) { return e.kind == kind; }));
    }

    // Sorted so that results can be compared with a literal list whatever order the world finds
    // them in. Duplicates are kept on purpose: a collider reported twice makes the comparison
    // fail.
    std::vector<uint64_t> overlap(Vec2 c, float r, uint32_t mask = kAllLayers) const {
        std::vector<uint64_t> out;
        world.overlapCircle(c, r, mask, out);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// --- contact events --------------------------------------------------------------

TEST(PhysicsContacts, NormalPointsFromAToBWhicheverIsCreatedFirst) {
    // Each ground has its surface at y = 0 below the faller, and each faller starts with its
    // lowest point at y = 0.1. All combinations therefore land within about ten steps and should
    // touch at the same height.
    struct Case {
        const char* name;
        ShapeDef ground;
        Vec2 groundPos;
        ShapeDef faller;
        Vec2 fallerPos;
    };
    const Case cases[] = {
        {"box on box", box({20, 1}), {0, -0.5f}, box({1, 1}), {0, 0.6f}},
        {"circle on box", box({20, 1}), {0, -0.5f}, circle(0.5f), {0, 0.6f}},
        {"box on circle", circle(5.0f), {0, -5.0f}, box({1, 1}), {0, 0.6f}},
        {"box on chain", chain({{-10, 0}, {10, 0}}), {0, 0}, box({1, 1}), {0, 0.6f}},
        {"capsule on chain", chain({{-10, 0}, {10, 0}}), {0, 0}, capsule({0.6f, 1.6f}), {0, 0.9f}},
    };
    constexpr uint64_t kGround = 1, kFaller = 2;
    bool sawGroundAsA = false, sawGroundAsB = false;
    for (const Case& c : cases) {
        // Creation order is one of the things that decide which collider comes first in a Box2D
        // contact, so each combination runs both ways round.
        for (bool groundFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (groundFirst ? ", ground first" : ", faller first"));
            Scene s;
            auto makeGround = [&] { s.add(s.body(BodyType::Static, c.groundPos), c.ground, kGround); };
            BodyId faller;
            if (groundFirst) makeGround();
            faller = s.body(BodyType::Dynamic, c.fallerPos);
            s.add(faller, c.faller, kFaller);
            if (!groundFirst) makeGround();
            s.run(30);

            auto enters = s.events(Kind::ContactEnter, kGround, kFaller);
            ASSERT_EQ(enters.size(), 1u);
            const PhysicsEvent& e = enters[0];
            ASSERT_GE(e.pointCount, 1);
            // With the ground as a, the normal points up to the faller, (0, 1); with the faller as
            // a, it points down to the ground, (0, -1).
            const float expectedY = e.a == kGround ? 1.0f : -1.0f;
            (e.a == kGround ? sawGroundAsA : sawGroundAsB) = true;
            for (int i = 0; i < e.pointCount; ++i) {
                EXPECT_NEAR(e.points[i].normal.x, 0.0f, 1e-3f);
                EXPECT_NEAR(e.points[i].normal.y, expectedY, 1e-3f);
                EXPECT_NEAR(e.points[i].point.y, 0.0f, 0.05f);
            }

            // The exit names the pair in the order the enter did.
            s.world.clearEvents();
            // Far above the ground, so that the next step ends the touch. The reference e stays
            // good after clearEvents() because it refers to the copy in enters.
            s.world.setTransform(faller, {0, 50}, 0);
            s.run(1);
            auto exits = s.events(Kind::ContactExit, kGround, kFaller);
            ASSERT_EQ(exits.size(), 1u);
            EXPECT_EQ(exits[0].a, e.a);
            EXPECT_EQ(exits[0].b, e.b);
        }
    }
    // Both orientations must have come up, or the checks above prove little.
    EXPECT_TRUE(sawGroundAsA);
    EXPECT_TRUE(sawGroundAsB);
}

// The events after a step are the touches that began or ended in that step, once each:
// a circle flying through a box is heard in the step that ends with them overlapping and
// in the one that ends with them apart.
TEST(PhysicsContacts, TouchesAreReportedInTheStepTheyBeganAndEnded) {
    // At 18 units a second the mover covers 0.3 per step. The shapes overlap while its centre is
    // within 0.57 of the box's, a stretch of 1.14, so three or four steps end inside and the enter
    // and the exit fall in different steps.
    constexpr float kSpeed = 18.0f, kRadius = 0.25f, kHalfBox = 0.31f;
    constexpr float kReach = kRadius + kHalfBox + 0.01f;  // Box2D's polygon skin
    constexpr uint64_t kBox = 1, kMover = 2;
    struct Case {
        const char* name;
        bool trigger;
        BodyType mover, target;
    };
    // A Box2D contact needs at least one dynamic body, which is why each case has one. In the
    // solid case the mover is kinematic: a collision does not slow it, so its path stays
    // predictable up to the hit.
    const Case cases[] = {
        {"into a trigger", true, BodyType::Dynamic, BodyType::Static},
        {"into a solid body", false, BodyType::Kinematic, BodyType::Dynamic},
    };
    // Starts a few hundredths apart, so the overlap begins at other points of a step.
    for (const Case& c : cases) {
        for (float start : {-2.0f, -2.1f, -2.2f}) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
            Scene s({0, 0});
            s.add(s.body(c.target, {0, 0}, 0.0f), box({2 * kHalfBox, 2}), kBox, c.trigger);
            BodyId mover = s.body(c.mover, {start, 0}, 0.0f);
            s.add(mover, circle(kRadius), kMover);
            s.world.setVelocity(mover, {kSpeed, 0});
            Kind enter = c.trigger ? Kind::SensorEnter : Kind::ContactEnter;
            Kind exit = c.trigger ? Kind::SensorExit : Kind::ContactExit;
            int enters = 0, exits = 0;
            bool inside = false;
            for (int step = 1; step <= 20; ++step) {
                s.run(1);
                float x = s.world.position(mover).x;
                // Works out the overlap from the mover's x alone, as the target sits at x = 0
                // until it is hit and the path runs along y = 0. An event is due in exactly those
                // steps in which this answer changes.
                bool now = std::fabs(x) < kReach;
                int in = static_cast<int>(s.events(enter, kBox, kMover).size());
                int out = static_cast<int>(s.events(exit, kBox, kMover).size());
                // From -2.0 the mover is at -0.5 after step 5, its first position within 0.57, so
                // the enter belongs to step 5. After step 9 it is at 0.7, which brings the exit.
                EXPECT_EQ(in, now && !inside ? 1 : 0) << "step " << step << " at " << x;
                EXPECT_EQ(out, !now && inside ? 1 : 0) << "step " << step << " at " << x;
                enters += in;
                exits += out;
                inside = now;
                s.world.clearEvents();
                if (!c.trigger && enters > 0) break;  // the solid target is pushed on from here
            }
            EXPECT_EQ(enters, 1);
            EXPECT_EQ(exits, c.trigger ? 1 : 0);
        }
    }
}

TEST(PhysicsContacts, BoxLandingFlatReportsOneEnterWithBothCorners) {
    Scene s;
    s.ground(1);
    BodyId b = s.body(BodyType::Dynamic, {0, 2});
    s.add(b, box({1, 1}), 2);
    // The underside starts at y = 1.5 and needs about 0.55 seconds, or 33 steps, to reach the
    // ground. The remaining steps would reveal a bounce or a flickering touch as additional
    // events.
    s.run(90);

    auto enters = s.events(Kind::ContactEnter, 1, 2);
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(enters[0].pointCount, 2);
    float x0 = enters[0].points[0].point.x, x1 = enters[0].points[1].point.x;
    // The two points may come in either order, so they are sorted by x before being compared with
    // the corners at -0.5 and 0.5.
    if (x0 > x1) std::swap(x0, x1);
    EXPECT_NEAR(x0, -0.5f, 0.02f);
    EXPECT_NEAR(x1, 0.5f, 0.02f);
    for (const auto& p : enters[0].points) EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_EQ(s.count(Kind::ContactExit), 0);
    EXPECT_NEAR(s.world.position(b).y, 0.5f, 0.02f);  // resting, not bouncing
}

TEST(PhysicsContacts, EventKindFollowsTriggerFlags) {
    // One trigger in a pair is enough to make its events sensor events. Contact events need two
    // solid colliders, and of those the enter carries points while the exit has none.
    struct Case {
        bool movingTrigger, staticTrigger;
        Kind enter, exit;
    };
    const Case cases[] = {
        {true, true, Kind::SensorEnter, Kind::SensorExit},
        {true, false, Kind::SensorEnter, Kind::SensorExit},
        {false, true, Kind::SensorEnter, Kind::SensorExit},
        {false, false, Kind::ContactEnter, Kind::ContactExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moving trigger " << c.movingTrigger << ", static trigger "
                                        << c.staticTrigger);
        Scene s;
        s.ground(1, c.staticTrigger);
        BodyId b = s.body(BodyType::Dynamic, {0, 0.6f});
        s.add(b, circle(0.5f), 2, c.movingTrigger);
        // Where a trigger is involved nothing holds the ball up. In 20 steps it drops about 0.58,
        // to a centre near y = 0.02, still well inside the ground that reaches down to -1. Many
        // more steps would let it fall out below and add an exit.
        s.run(20);

        ASSERT_EQ(s.world.events().size(), 1u);
        const PhysicsEvent& e = s.world.events()[0];
        EXPECT_EQ(e.kind, c.enter);
        EXPECT_TRUE(samePair(e, 1, 2));
        if (c.enter == Kind::SensorEnter) EXPECT_EQ(e.pointCount, 0);
        else EXPECT_GT(e.pointCount, 0);

        s.world.clearEvents();
        s.world.destroyBody(b);
        ASSERT_EQ(s.world.events().size(), 1u);
        EXPECT_EQ(s.world.events()[0].kind, c.exit);
        EXPECT_EQ(s.world.events()[0].pointCount, 0);
    }
}

TEST(PhysicsContacts, ChainSegmentsOfOneColliderCountAsOneTouch) {
    Scene s;
    // Box2D keeps a separate contact for each edge of a chain, so a box across a vertex has two at
    // once, one with the edge on either side. The world has to fold them into a single touch of
    // the two colliders.
    s.add(s.body(BodyType::Static, {0, 0}), chain({{-6, 0}, {-3, 0}, {0, 0}, {3, 0}, {6, 0}}), 1);
    BodyId b = s.body(BodyType::Dynamic, {0, 0.6f});  // straddles the vertex at x = 0
    s.add(b, box({1, 1}), 2);
    s.run(30);
    EXPECT_EQ(s.events(Kind::ContactEnter, 1, 2).size(), 1u);

    // Over the middle of one segment: the neighbour's touch ends, the pair's does not.
    s.world.clearEvents();
    // The box now covers x from 1 to 2, within the edge from 0 to 3. The contact with the edge
    // left of x = 0 ends, while the pair as a whole goes on touching and so must stay silent.
    s.world.setTransform(b, {1.5f, 0.5f}, 0);
    s.run(5);
    EXPECT_TRUE(s.world.events().empty());

    s.world.setTransform(b, {1.5f, 5.0f}, 0);
    s.run(1);
    EXPECT_EQ(s.events(Kind::ContactExit, 1, 2).size(), 1u);
    EXPECT_EQ(s.world.events().size(), 1u);
}

TEST(PhysicsContacts, MultiPieceCollidersCountAsOneTouch) {
    struct Case {
        const char* name;
        ShapeDef shape;  // several Box2D fixtures, all inside the zone
    };
    const Case cases[] = {
        {"capsule", capsule({2.0f, 0.8f})},
        {"12-sided polygon", polygon(regularPolygon(12, 0.8f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s({0, 0});
        s.add(s.body(BodyType::Static, {0, 0}), box({6, 6}), 1, /*trigger=*/true);
        BodyId b = s.body(BodyType::Dynamic, {0, 0});
        s.add(b, c.shape, 2);
        s.run(2);
        // Checking the total next to the pair's own count rules out extra events of another kind.
        EXPECT_EQ(s.world.events().size(), 1u);
        EXPECT_EQ(s.events(Kind::SensorEnter, 1, 2).size(), 1u);

        s.world.clearEvents();
        s.world.setTransform(b, {20, 0}, 0);
        s.run(1);
        EXPECT_EQ(s.world.events().size(), 1u);
        EXPECT_EQ(s.events(Kind::SensorExit, 1, 2).size(), 1u);
    }
}

TEST(PhysicsContacts, ExitKeepsTheEntersOrderWhenAnotherPieceEndsTheTouch) {
    // Box2D orders circle-vs-polygon contacts polygon first, but polygon-vs-polygon
    // by creation. The capsule enters the post through an end circle (post is a) and
    // leaves through its middle box (capsule is Box2D's A); the exit must still name
    // the post as a.
    constexpr uint64_t kCapsule = 1, kPost = 2;
    Scene s({0, 0});
    // At x = -0.9 the right end circle is centred at -0.3 and reaches to 0.1, across the post,
    // which spans -0.1 to 0.1. The middle box ends at -0.3 and stays clear.
    BodyId cap = s.body(BodyType::Dynamic, {-0.9f, 0});  // right circle over the post
    s.add(cap, capsule({2.0f, 0.8f}), kCapsule);
    s.add(s.body(BodyType::Static, {0, 0}), box({0.2f, 0.2f}), kPost, /*trigger=*/true);
    s.run(1);
    auto enters = s.events(Kind::SensorEnter, kCapsule, kPost);
    ASSERT_EQ(enters.size(), 1u);
    // Secures the starting point: unless the enter names the post as a, the check on the exit at
    // the end shows nothing about a kept order.
    ASSERT_EQ(enters[0].a, kPost);
    s.world.clearEvents();

    // The middle box now reaches to 0.1 while the circle still covers the post. This step in
    // between lets the box's contact begin before the circle's ends, so the touch passes from one
    // piece to the other without a gap.
    s.world.setTransform(cap, {-0.5f, 0}, 0);  // circle and box over the post
    s.run(1);
    // The end circles are now centred at -0.6 and 0.6 and come no closer to the middle than 0.2,
    // outside the post.
    s.world.setTransform(cap, {0, 0}, 0);  // only the box
    s.run(1);
    EXPECT_TRUE(s.world.events().empty());

    s.world.setTransform(cap, {10, 0}, 0);
    s.run(1);
    auto exits = s.events(Kind::SensorExit, kCapsule, kPost);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].a, kPost);
    EXPECT_EQ(exits[0].b, kCapsule);
}

TEST(PhysicsContacts, ChainSolidSideIsLeftOfTravel) {
    struct Case {
        const char* name;
        ShapeDef shape;
        float restY;  // where a box dropped from above comes to rest
    };
    const std::vector<Vec2> square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};  // counter-clockwise
    std::vector<Vec2> squareCw(square.rbegin(), square.rend());
    // Clockwise, the top edge runs from (-2, 2) to (2, 2) with its left side facing up, so the box
    // lands on the outside at 2 + 0.5. Counter-clockwise, the edges are solid towards the inside:
    // the box passes the top edge from above and lands on the bottom one, at -2 + 0.5.
    const Case cases[] = {
        {"ground listed left to right", chain({{-5, 0}, {5, 0}}), 0.5f},
        {"ground listed right to left", chain({{5, 0}, {-5, 0}}), -1e9f},
        {"clockwise loop is solid", chain(squareCw, true), 2.5f},
        {"counter-clockwise loop is a room", chain(square, true), -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.add(s.body(BodyType::Static, {0, 0}), c.shape, 1);
        BodyId b = s.body(BodyType::Dynamic, {0, 3.5f});
        s.add(b, box({1, 1}), 2);
        s.run(180);
        // A restY below -1e8 stands for a box that finds no support. In 180 steps it falls about
        // 45 units, far past the limit of -10.
        if (c.restY > -1e8f) EXPECT_NEAR(s.world.position(b).y, c.restY, 0.05f);
        else EXPECT_LT(s.world.position(b).y, -10.0f);
    }
}

// --- ignored pairs -----------------------------------------------------------------

class IgnoredPairs : public testing::Test {
protected:
    static constexpr uint64_t kLedge = 1, kBox = 2;
    // Ledge spans y in [-0.25, 0.25]; the box rests with its centre at 0.75.
    void SetUp() override {
        ledge = s.add(s.body(BodyType::Static, {0, 0}), box({4, 0.5f}), kLedge);
        // Starts 0.05 above its resting height, so unless the pair is ignored it lands after about
        // six steps.
        body = s.body(BodyType::Dynamic, {0, 0.8f});
        crate = s.add(body, box({1, 1}), kBox);
    }
    // gtest builds a new fixture object for each TEST_F, so neither ignores nor events carry over
    // from one test to the next.
    Scene s;
    ColliderId ledge, crate;
    BodyId body;
};

TEST_F(IgnoredPairs, IgnoringARestingPairEndsTheTouchAndLetsItFall) {
    s.run(120);  // long enough for the box to fall asleep on the ledge
    ASSERT_EQ(s.events(Kind::ContactEnter, kLedge, kBox).size(), 1u);
    s.world.clearEvents();

    // Nothing else disturbs the sleeping box, so the ignore itself has to wake it. Otherwise the
    // touch would live on and the box would hang where it was.
    s.world.setIgnored(crate, ledge, true);
    // Set as crate and ledge, asked for in both orders: an ignore belongs to the pair and has no
    // direction.
    EXPECT_TRUE(s.world.ignored(ledge, crate));
    EXPECT_TRUE(s.world.ignored(crate, ledge));
    s.run(1);
    EXPECT_EQ(s.events(Kind::ContactExit, kLedge, kBox).size(), 1u);
    s.run(60);
    EXPECT_LT(s.world.position(body).y, -2.0f);
    // Still just the exit. While falling, the box keeps overlapping the ledge for a while, and
    // that must not count as a new touch.
    EXPECT_EQ(s.world.events().size(), 1u);
}

TEST_F(IgnoredPairs, IgnoredBeforeTouchingNeverTouches) {
    s.world.setIgnored(ledge, crate, true);
    s.run(60);
    EXPECT_TRUE(s.world.events().empty());
    EXPECT_LT(s.world.position(body).y, -2.0f);
}

TEST_F(IgnoredPairs, UnignoringWhileOverlappingReportsTheTouchOnTheNextStep) {
    // The loop below relies on this ignore to end: a box held up by the ledge would stay at 0.75
    // and never get down to 0.1. At 0.1 the box spans about -0.4 to 0.6, right across the ledge.
    s.world.setIgnored(ledge, crate, true);
    while (s.world.position(body).y > 0.1f) s.run(1);  // now sunk into the ledge
    ASSERT_TRUE(s.world.events().empty());

    s.world.setIgnored(ledge, crate, false);
    EXPECT_FALSE(s.world.ignored(ledge, crate));
    s.run(1);
    // Nobody moved the box for this: lifting the ignore must bring back a contact for shapes that
    // overlap already, not just for pairs that meet later.
    EXPECT_EQ(s.events(Kind::ContactEnter, kLedge, kBox).size(), 1u);
}

TEST_F(IgnoredPairs, TriggersHonourIgnoredPairs) {
    // The zone spans y from -4 to -2, in the path of a box that falls more than 11 units in 90
    // steps. If triggers took no notice of ignores, an enter and an exit would show up here.
    ColliderId zone = s.add(s.body(BodyType::Static, {0, -3}), box({4, 2}), 3, /*trigger=*/true);
    s.world.setIgnored(ledge, crate, true);
    s.world.setIgnored(zone, crate, true);
    s.run(90);
    EXPECT_LT(s.world.position(body).y, -5.0f);  // fell through both
    EXPECT_TRUE(s.world.events().empty());
}

TEST_F(IgnoredPairs, RemovedColliderTakesItsIgnoresAlong) {
    s.world.setIgnored(ledge, crate, true);
    s.world.removeCollider(ledge);
    // The new ledge reuses the freed slot; it must not inherit the old ignore.
    ColliderId fresh = s.add(s.body(BodyType::Static, {0, 0}), box({4, 0.5f}), kLedge);
    // Makes sure the slot really was reused; with a different index the next check would hold for
    // a trivial reason.
    EXPECT_EQ(fresh.index, ledge.index);
    EXPECT_FALSE(s.world.ignored(fresh, crate));
    s.run(60);
    EXPECT_NEAR(s.world.position(body).y, 0.75f, 0.02f);
}

// --- layers --------------------------------------------------------------------------

TEST(PhysicsLayers, PairCollidesOnlyIfBothMasksAllowIt) {
    using Masks = std::array<uint32_t, 32>;
    // Entry n of the masks belongs to layer n, and bit k in it says whether layer n accepts layer
    // k. Both sides have to agree: clearing bit 5 in m[2] is enough to let a box on layer 5 fall
    // through ground on layer 2, although m[5] still accepts layer 2.
    struct Case {
        const char* name;
        int groundLayer, boxLayer;
        void (*edit)(Masks&);
        bool collide;
    };
    // The category and mask bits of a Box2D filter are 16 bits wide by default, so layers 20 and
    // 31 check that the upper half of the 32 layers works like the lower one.
    const Case cases[] = {
        {"default masks", 0, 0, [](Masks&) {}, true},
        {"ground's mask drops the box layer", 2, 5, [](Masks& m) { m[2] &= ~(1u << 5); }, false},
        {"box's mask drops the ground layer", 2, 5, [](Masks& m) { m[5] &= ~(1u << 2); }, false},
        {"layers above 16", 20, 31, [](Masks&) {}, true},
        {"layer 31 collides with nothing", 20, 31, [](Masks& m) { m[31] = 0; }, false},
        {"each layer only with itself", 4, 4,
         [](Masks& m) {
             // Leaves each layer just its own bit. For layer 4 the mask becomes 1 << 4, so ground
             // and box, both on layer 4, still collide.
             for (int i = 0; i < 32; ++i) m[i] = 1u << i;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Masks masks;
        masks.fill(kAllLayers);
        c.edit(masks);
        s.world.setLayerCollisions(masks);
        s.ground(1, false, c.groundLayer);
        BodyId b = s.body(BodyType::Dynamic, {0, 0.6f});
        s.add(b, box({1, 1}), 2, false, c.boxLayer);
        s.run(60);
        EXPECT_EQ(s.events(Kind::ContactEnter, 1, 2).size(), c.collide ? 1u : 0u);
        // 0.4 separates the two outcomes clearly: a box that is held up rests at 0.5, one that
        // falls for 60 steps is near -4.5.
        EXPECT_EQ(s.world.position(b).y > 0.4f, c.collide);
    }
}

TEST(PhysicsLayers, ChangingMasksEndsExistingTouches) {
    Scene s;
    s.ground(1, false, 3);
    BodyId b = s.body(BodyType::Dynamic, {0, 0.6f});
    s.add(b, box({1, 1}), 2, false, 4);
    s.run(60);
    s.world.clearEvents();

    std::array<uint32_t, 32> masks;
    masks.fill(kAllLayers);
    // Layer 4 still accepts layer 3; the refusal from one side is enough to end the touch.
    masks[3] = ~(1u << 4);
    s.world.setLayerCollisions(masks);
    // The new masks have to reach a touch that already exists and a box that has come to rest, not
    // just pairs that meet afterwards.
    s.run(1);
    EXPECT_EQ(s.events(Kind::ContactExit, 1, 2).size(), 1u);
    s.run(30);
    EXPECT_LT(s.world.position(b).y, 0.0f);
}

// --- queries ---------------------------------------------------------------------------

TEST(PhysicsQueries, OverlapCircleFiltersByMaskAndReportsEachColliderOnce) {
    Scene s({0, 0});
    BodyId stat = s.body(BodyType::Static, {0, 0});
    s.add(stat, box({1, 1}, {1.2f, 0}), 1, false, 0);                       // solid, touches
    // Queries treat triggers like solid colliders. This one reaches down to y = 0.7, inside the
    // query circle of radius 1.
    s.add(s.body(BodyType::Dynamic, {0, 1.2f}), circle(0.5f), 2, true, 3);  // trigger, touches
    s.add(stat, chain({{-3, -0.5f}, {-1, -0.3f}, {0, -0.5f}, {1, -0.3f}, {3, -0.5f}}), 3);  // many edges
    s.add(s.body(BodyType::Kinematic, {-1.2f, 0}), capsule({0.6f, 3}), 4);  // three pieces
    s.add(stat, box({1, 1}, {5, 0}), 5);                                    // far away
    ColliderId off = s.add(stat, box({1, 1}, {0, 0}), 6);                   // disabled
    s.world.setColliderEnabled(off, false);
    s.add(stat, box({1, 1}, {0, 0}), 7, false, 7);  // layer not asked for
    BodyId disabledBody = s.body(BodyType::Static, {0, 0});
    s.add(disabledBody, circle(1), 8);
    s.world.setEnabled(disabledBody, false);
    // The rotated box's bounding box reaches the circle, its shape does not.
    s.add(stat, box({1, 1}, {1.45f, 1.45f}, 45.0f), 9);

    // Colliders 1, 3 and 4 are on layer 0 and collider 2 is on layer 3. Collider 9 is on layer 0
    // too but fails the exact test: its bounding box begins near 0.74 on both axes, while its
    // nearest face is about 1.55 from the centre.
    const uint32_t mask = (1u << 0) | (1u << 3);
    EXPECT_EQ(s.overlap({0, 0}, 1.0f, mask), (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(s.overlap({0, 0}, 1.0f, 1u << 7), (std::vector<uint64_t>{7}));
    EXPECT_TRUE(s.overlap({0, 0}, 1.0f, 0).empty());

    std::vector<uint64_t> out = {42, 43};
    s.world.overlapCircle({20, 20}, 1.0f, kAllLayers, out);
    EXPECT_TRUE(out.empty());  // cleared, not appended to
}

TEST(PhysicsQueries, OverlapCircleDoesNotAllocateWhenOutHasCapacity) {
    Scene s({0, 0});
    BodyId stat = s.body(BodyType::Static, {0, 0});
    for (int i = 0; i < 10; ++i) s.add(stat, circle(0.5f), static_cast<uint64_t>(i));
    std::vector<uint64_t> out;
    // Room for more than the ten ids expected, so filling the vector does not allocate during the
    // count.
    out.reserve(16);
    gAllocations = 0;
    gCountAllocations = true;
    // Calls the world directly, since Scene::overlap builds a vector of its own whose allocation
    // would be counted.
    s.world.overlapCircle({0, 0}, 1.0f, kAllLayers, out);
    gCountAllocations = false;
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(gAllocations, 0);
}

TEST(PhysicsQueries, BigConvexPolygonIsCoveredCompletely) {
    // 12 points are more than one Box2D polygon holds; every part of the outline
    // must still be solid, and nothing outside it.
    Scene s({0, 0});
    s.add(s.body(BodyType::Static, {0, 0}), polygon(regularPolygon(12, 2.0f)), 1);
    // The 24 directions are 15 degrees apart and hit a corner and the middle of an edge in turn,
    // at distances 2 and about 1.93. A probe at 1.8 is inside either way and one at 2.1 outside,
    // so a gap between the pieces or a bulge would show.
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        float a = 2.0f * rt::kPi * static_cast<float>(i) / 24.0f;
        Vec2 dir{std::cos(a), std::sin(a)};
        EXPECT_EQ(s.overlap(dir * 1.8f, 0.02f).size(), 1u);
        EXPECT_TRUE(s.overlap(dir * 2.1f, 0.02f).empty());
    }
    // A wide circle meets several of the pieces the polygon is made of and must still name the
    // collider once.
    EXPECT_EQ(s.overlap({0, 0}, 1.5f), (std::vector<uint64_t>{1}));
}

// --- shapes -----------------------------------------------------------------------------

TEST(PhysicsShapes, InvalidShapesAreRejectedWithAReason) {
    struct Case {
        const char* name;
        ShapeDef shape;
        int layer;
    };
    // The first polygon bends inwards at (1, 0.5); the other three enclose no area. Layers run
    // from 0 to 31, so 32 and -1 lie just beyond either end.
    const Case cases[] = {
        {"concave polygon", polygon({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}), 0},
        {"two-point polygon", polygon({{0, 0}, {1, 0}}), 0},
        {"collinear polygon", polygon({{0, 0}, {1, 0}, {2, 0}}), 0},
        {"duplicate points only", polygon({{0, 0}, {0, 0}, {0, 0}}), 0},
        {"flat box", box({1, 0}), 0},
        {"negative radius", circle(-1), 0},
        {"capsule without width", capsule({0, 2}), 0},
        {"one-point chain", chain({{0, 0}}), 0},
        {"two-point loop", chain({{0, 0}, {1, 0}}, true), 0},
        {"chain with repeated point", chain({{0, 0}, {1, 0}, {1, 0}, {2, 0}}), 0},
        {"layer out of range", box({1, 1}), 32},
        {"negative layer", box({1, 1}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Goes to addCollider() directly, because Scene::add treats a refusal as a test failure. A
        // refused collider gives back an empty handle and leaves the reason in lastError().
        ColliderDef d;
        d.shape = c.shape;
        d.layer = c.layer;
        BodyId b = s.body(BodyType::Static, {0, 0});
        EXPECT_FALSE(s.world.addCollider(b, d));
        EXPECT_FALSE(s.world.lastError().empty());
    }
}

TEST(PhysicsShapes, OutlinesWithHarmlessExtrasAreAccepted) {
    const ShapeDef cases[] = {
        polygon({{0, 0}, {0, 2}, {2, 2}, {2, 0}}),                    // clockwise
        polygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}),            // point on an edge
        polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}),            // closing point repeated
        chain({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, true),        // closing point repeated
    };
    for (const ShapeDef& shape : cases) {
        Scene s;
        ColliderDef d;
        d.shape = shape;
        d.userData = 1;
        EXPECT_TRUE(s.world.addCollider(s.body(BodyType::Static, {0, 0}), d)) << s.world.lastError();
        // Probes just above the middle of the bottom edge, which runs from (0, 0) to (2, 0) in all
        // of these shapes. That is close enough to hit the hollow chain loop as well as the filled
        // polygons.
        EXPECT_EQ(s.overlap({1, 0.02f}, 0.01f), (std::vector<uint64_t>{1}));
    }
}

TEST(PhysicsShapes, OffsetAndAngleMoveTheShapeOnTheBody) {
    Scene s({0, 0});
    ShapeDef bar = box({4, 0.2f}, {1, 1}, 90.0f);  // becomes a vertical bar at x = 1
    BodyId b = s.body(BodyType::Static, {10, 0});
    s.add(b, bar, 1);
    // Turned by 90 degrees and offset by (1, 1), the bar spans y from -1 to 3 at x = 11, so the
    // first probe hits near its upper end. The second sits where an unturned bar, reaching from x
    // = 9 to 13 at y = 1, would be.
    EXPECT_EQ(s.overlap({11, 2.8f}, 0.05f).size(), 1u);
    EXPECT_TRUE(s.overlap({12.5f, 1}, 0.05f).empty());

    s.world.setTransform(b, {0, 0}, 90.0f);  // body turned: offset (1,1) now points to (-1,1)
    EXPECT_NEAR(s.world.angleDeg(b), 90.0f, 1e-4f);
    // A quarter turn maps (x, y) to (-y, x), so the point (1, 2.8) near the bar's end moves to
    // (-2.8, 1).
    EXPECT_EQ(s.overlap({-2.8f, 1}, 0.05f).size(), 1u);
}

// --- motion ---------------------------------------------------------------------------------

TEST(PhysicsMotion, ForceActsForOneStepOnly) {
    Scene s({0, 0});
    rt::BodyDef d;
    d.type = BodyType::Dynamic;
    d.mass = 2.0f;
    BodyId b = s.world.createBody(d);
    ColliderDef cd;
    cd.shape = box({1, 1});
    cd.density = 7.0f;  // must not change the mass
    s.world.addCollider(b, cd);

    const Vec2 f{10.0f, -4.0f};
    s.world.addForce(b, f);
    s.run(1);
    Vec2 v = s.world.velocity(b);
    // Speed gained is force / mass * time: 10 / 2 / 60, about 0.083. With the mass taken from the
    // density, 7 for a box of area 1, it would come out smaller.
    EXPECT_NEAR(v.x, f.x / 2.0f * kDt, 1e-6f);
    EXPECT_NEAR(v.y, f.y / 2.0f * kDt, 1e-6f);
    s.run(3);
    // Compared exactly: without gravity, and with the force used up in the first step, nothing is
    // left to change the velocity.
    EXPECT_EQ(s.world.velocity(b), v);
}

TEST(PhysicsMotion, MassIsExactlyWhatTheBodyAskedFor) {
    struct Case {
        const char* name;
        BodyType type;
        float mass;
        ShapeDef shape;
        bool trigger;
        float expected;
    };
    // Like Box2D, which gives mass to dynamic bodies alone, the world reports 0 for kinematic and
    // static ones whatever mass was asked for.
    const Case cases[] = {
        {"dense box", BodyType::Dynamic, 2.5f, box({3, 3}), false, 2.5f},
        {"small circle", BodyType::Dynamic, 0.3f, circle(0.1f), false, 0.3f},
        {"trigger only", BodyType::Dynamic, 3.0f, circle(2), true, 3.0f},
        {"kinematic", BodyType::Kinematic, 5.0f, box({1, 1}), false, 0.0f},
        {"static", BodyType::Static, 5.0f, box({1, 1}), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        rt::BodyDef d;
        d.type = c.type;
        d.mass = c.mass;
        BodyId b = s.world.createBody(d);
        // The mass is checked without a collider, with one, and after a second has come and gone,
        // since Box2D works out a body's mass again from fixture densities when fixtures change.
        // By density the 3 x 3 box would weigh 45, not 2.5.
        EXPECT_FLOAT_EQ(s.world.mass(b), c.expected);
        ColliderDef cd;
        cd.shape = c.shape;
        cd.trigger = c.trigger;
        cd.density = 5.0f;
        s.world.addCollider(b, cd);
        EXPECT_FLOAT_EQ(s.world.mass(b), c.expected);
        ColliderId extra = s.world.addCollider(b, cd);
        s.world.removeCollider(extra);
        EXPECT_FLOAT_EQ(s.world.mass(b), c.expected);
        EXPECT_EQ(s.world.type(b), c.type);
    }
}

TEST(PhysicsMotion, GravityScaleScalesTheFall) {
    for (float scale : {0.0f, 0.5f, 1.0f, 2.0f, -1.0f}) {
        SCOPED_TRACE(scale);
        Scene s;
        BodyId b = s.body(BodyType::Dynamic, {0, 0}, scale);
        s.add(b, circle(0.5f), 1);
        EXPECT_FLOAT_EQ(s.world.gravityScale(b), scale);
        s.run(1);
        // One step of scaled gravity from rest: scale 2 gives -0.333, scale 0 leaves the body
        // still and scale -1 makes it rise.
        EXPECT_NEAR(s.world.velocity(b).y, -10.0f * scale * kDt, 1e-6f);
    }
}

TEST(PhysicsMotion, NewGravityScaleWakesASleepingBody) {
    Scene s;
    BodyId b = s.body(BodyType::Dynamic, {0, 0}, 0.0f);
    s.add(b, circle(0.5f), 1);
    s.run(120);  // at rest long enough to sleep
    // A sleeping body is left out of the simulation, so without a wake-up here its speed would
    // stay 0 in spite of the new scale.
    s.world.setGravityScale(b, 1.0f);
    s.run(1);
    EXPECT_LT(s.world.velocity(b).y, 0.0f);
}

TEST(PhysicsMotion, SetVelocityMovesDynamicAndKinematicBodies) {
    struct Case {
        BodyType type;
        bool moves;
    };
    for (Case c : {Case{BodyType::Dynamic, true}, Case{BodyType::Kinematic, true},
                   Case{BodyType::Static, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Scene s({0, 0});
        BodyId b = s.body(c.type, {1, 2});
        s.add(b, box({1, 1}), 1);
        const Vec2 v{3.0f, -1.5f};
        s.world.setVelocity(b, v);
        s.run(30);
        // Static bodies take no velocity, so neither speed nor position may change. The others
        // travel for half a second: x goes from 1 to 1 + 3 * 0.5 = 2.5 and y from 2 to 1.25.
        const Vec2 expectedV = c.moves ? v : Vec2{};
        EXPECT_EQ(s.world.velocity(b), expectedV);
        Vec2 p = s.world.position(b);
        EXPECT_NEAR(p.x, 1.0f + expectedV.x * 30 * kDt, 1e-4f);
        EXPECT_NEAR(p.y, 2.0f + expectedV.y * 30 * kDt, 1e-4f);
    }
}

TEST(PhysicsMotion, TeleportingAPlatformDropsWhatSleptOnIt) {
    Scene s;
    BodyId platform = s.body(BodyType::Static, {0, -0.5f});
    s.add(platform, box({4, 1}), 1);
    BodyId b = s.body(BodyType::Dynamic, {0, 0.5f});
    s.add(b, box({1, 1}), 2);
    s.run(120);  // asleep on the platform
    // The sleeping box is not simulated, so moving the platform has to wake it; otherwise it would
    // stay hanging at y = 0.5.
    s.world.setTransform(platform, {100, -0.5f}, 0);
    s.run(30);
    EXPECT_LT(s.world.position(b).y, 0.0f);
}

// A change between steps that ends a touch holds in the very next step's solving: a box
// resting on a ledge falls freely from that step, not held one step by a stale touch.
TEST(PhysicsMotion, WhatEndsATouchBetweenStepsLetsGoInTheNextStep) {
    // Gathers everything a case may want to change, so that all the changes fit one function
    // pointer type and can be written as lambdas without captures.
    struct Resting {
        PhysicsWorld& world;
        BodyId box, ledge;
        ColliderId boxCollider, ledgeCollider;
    };
    const struct {
        const char* name;
        void (*change)(Resting&);
    } cases[] = {
        {"the box teleported up", [](Resting& r) { r.world.setTransform(r.box, {0, 5}, 0); }},
        {"the ledge teleported away", [](Resting& r) { r.world.setTransform(r.ledge, {100, -0.5f}, 0); }},
        {"the pair ignored", [](Resting& r) { r.world.setIgnored(r.boxCollider, r.ledgeCollider, true); }},
        {"the ledge disabled", [](Resting& r) { r.world.setColliderEnabled(r.ledgeCollider, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        BodyId ledge = s.body(BodyType::Static, {0, -0.5f});
        ColliderId ledgeCollider = s.add(ledge, box({4, 1}), 1);
        BodyId b = s.body(BodyType::Dynamic, {0, 0.5f});
        ColliderId boxCollider = s.add(b, box({1, 1}), 2);
        s.run(60);
        ASSERT_NEAR(s.world.velocity(b).y, 0.0f, 1e-3f) << "resting";
        Resting r{s.world, b, ledge, boxCollider, ledgeCollider};
        c.change(r);
        s.run(1);
        // A free fall of one step from rest gives -10 / 60, about -0.167. If the old contact were
        // still solved in this step, it would hold the speed near 0.
        EXPECT_NEAR(s.world.velocity(b).y, -10.0f * kDt, 1e-4f);
    }
}

TEST(PhysicsMotion, ATurningBodyMovesEachPointByItsSpin) {
    Scene s({0, 0});
    rt::BodyDef d;
    d.type = BodyType::Kinematic;
    d.position = {1, 2};
    BodyId b = s.world.createBody(d);
    s.add(b, box({2, 1}), 1);
    s.world.setVelocity(b, {1, 0});
    s.world.setAngularVelocity(b, 90);
    EXPECT_NEAR(s.world.angularVelocity(b), 90.0f, 1e-4f);
    // A point one unit right of the centre: the slide plus a quarter turn a second upward.
    Vec2 v = s.world.velocityAt(b, {2, 2});
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    // 90 degrees a second is pi / 2 radians a second, and at a distance of 1 from the centre that
    // is a speed of about 1.571 upward. The x part is the body's own slide.
    EXPECT_NEAR(v.y, rt::kPi / 2, 1e-5f);
    s.run(60);  // one second
    EXPECT_NEAR(s.world.angleDeg(b), 90.0f, 0.01f);
    EXPECT_EQ(s.world.velocityAt(BodyId{}, {0, 0}), Vec2{}) << "an empty handle stands still";
}

// --- enabling, disabling, destroying -------------------------------------------------------

TEST(PhysicsLifetime, DisabledColliderStopsTouchingAndLeavesQueries) {
    struct Case {
        bool trigger;
        Vec2 boxPos;
        float gravityScale;
        Kind enter, exit;
    };
    // The ground spans y from -1 to 0. A trigger does not hold the box up, so that case turns
    // gravity off for the box and places it inside, where it stays through the 120 steps.
    const Case cases[] = {
        {false, {0, 0.5f}, 1.0f, Kind::ContactEnter, Kind::ContactExit},  // resting on it
        {true, {0, -0.5f}, 0.0f, Kind::SensorEnter, Kind::SensorExit},    // floating inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger ? "trigger" : "solid");
        Scene s;
        ColliderId g = s.ground(1, c.trigger);
        BodyId b = s.body(BodyType::Dynamic, c.boxPos, c.gravityScale);
        s.add(b, box({1, 1}), 2);
        s.run(120);  // long enough to sleep
        ASSERT_EQ(s.events(c.enter, 1, 2).size(), 1u);
        s.world.clearEvents();

        // Nothing moves at this point and the box may be asleep, so the change itself must see to
        // it that the next step ends the touch.
        s.world.setColliderEnabled(g, false);
        EXPECT_FALSE(s.world.colliderEnabled(g));
        // Probes at x = 5, well away from the box at x = 0, so the ground alone can answer.
        EXPECT_EQ(s.overlap({5, -0.5f}, 0.1f), std::vector<uint64_t>{});
        s.run(1);
        EXPECT_EQ(s.events(c.exit, 1, 2).size(), 1u);
        EXPECT_EQ(s.world.events().size(), 1u);

        s.world.clearEvents();
        s.world.setColliderEnabled(g, true);
        EXPECT_EQ(s.overlap({5, -0.5f}, 0.1f), std::vector<uint64_t>{1});
        // In the one step without ground the solid case's box has dropped by just 10 / 60 / 60,
        // about 0.003. It still touches when the ground comes back, so the enter is due at once.
        s.run(1);
        EXPECT_EQ(s.events(c.enter, 1, 2).size(), 1u);
    }
}

TEST(PhysicsLifetime, ColliderCreatedDisabledNeverTouches) {
    Scene s;
    ColliderDef d;
    d.shape = box({20, 1});
    d.userData = 1;
    d.enabled = false;
    // Scene::add has no parameter for enabled, so the definition is filled in by hand. The box
    // below starts exactly on the ground's surface, and a collider that was active for even one
    // step would leave an event.
    ColliderId g = s.world.addCollider(s.body(BodyType::Static, {0, -0.5f}), d);
    EXPECT_FALSE(s.world.colliderEnabled(g));
    BodyId b = s.body(BodyType::Dynamic, {0, 0.5f});
    s.add(b, box({1, 1}), 2);
    s.run(30);
    EXPECT_TRUE(s.world.events().empty());
    EXPECT_LT(s.world.position(b).y, 0.0f);
}

TEST(PhysicsLifetime, EndingAnObjectReportsItsExitsAtOnce) {
    // The box rests on the ground inside a zone; each way of ending it must report
    // both ended touches before the next step, in the same a/b order as the enters.
    struct Case {
        const char* name;
        // Each way of ending gets both handles and uses the one it needs.
        void (*end)(PhysicsWorld&, BodyId, ColliderId);
    };
    const Case cases[] = {
        {"destroy body", [](PhysicsWorld& w, BodyId b, ColliderId) { w.destroyBody(b); }},
        {"remove collider", [](PhysicsWorld& w, BodyId, ColliderId c) { w.removeCollider(c); }},
        {"disable body", [](PhysicsWorld& w, BodyId b, ColliderId) { w.setEnabled(b, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.ground(1);
        // The zone spans y from -1 to 3 and overlaps the ground too, but two static bodies form no
        // contact in Box2D. Its one touch is with the box, which keeps the expected total at two.
        s.add(s.body(BodyType::Static, {0, 1}), box({4, 4}), 3, /*trigger=*/true);
        BodyId b = s.body(BodyType::Dynamic, {0, 0.5f});
        ColliderId crate = s.add(b, box({1, 1}), 2);
        s.run(30);
        auto contactIn = s.events(Kind::ContactEnter, 1, 2);
        auto sensorIn = s.events(Kind::SensorEnter, 3, 2);
        ASSERT_EQ(contactIn.size(), 1u);
        ASSERT_EQ(sensorIn.size(), 1u);
        s.world.clearEvents();

        c.end(s.world, b, crate);
        ASSERT_EQ(s.world.events().size(), 2u);
        auto contactOut = s.events(Kind::ContactExit, 1, 2);
        auto sensorOut = s.events(Kind::SensorExit, 3, 2);
        ASSERT_EQ(contactOut.size(), 1u);
        ASSERT_EQ(sensorOut.size(), 1u);
        EXPECT_EQ(contactOut[0].a, contactIn[0].a);
        EXPECT_EQ(sensorOut[0].a, sensorIn[0].a);
        s.world.clearEvents();
        // Exits that were reported at once must not be reported again when later steps drop the
        // contacts.
        s.run(5);
        EXPECT_TRUE(s.world.events().empty());
    }
}

TEST(PhysicsLifetime, StaleHandlesAreHarmless) {
    Scene s({0, 0});
    BodyId old = s.body(BodyType::Dynamic, {1, 1});
    ColliderId oldC = s.add(old, box({1, 1}), 1);
    s.world.destroyBody(old);

    // The new body and collider reuse the freed slots.
    BodyId fresh = s.body(BodyType::Dynamic, {5, 5});
    ColliderId freshC = s.add(fresh, box({1, 1}), 2);
    // The shared slot is what gives this test its force: if the world looked at the index alone,
    // it would take the old handles for the new objects.
    ASSERT_EQ(fresh.index, old.index);
    ASSERT_EQ(freshC.index, oldC.index);

    EXPECT_FALSE(s.world.valid(old));
    EXPECT_FALSE(s.world.valid(oldC));
    // Reading through a stale handle gives a neutral answer: zero, false or an empty handle.
    EXPECT_EQ(s.world.position(old), Vec2{});
    EXPECT_EQ(s.world.velocity(old), Vec2{});
    EXPECT_EQ(s.world.mass(old), 0.0f);
    EXPECT_FALSE(s.world.bodyOf(oldC));
    EXPECT_EQ(s.world.userData(oldC), 0u);
    EXPECT_FALSE(s.world.colliderEnabled(oldC));
    EXPECT_FALSE(s.world.addCollider(old, ColliderDef{}));
    EXPECT_FALSE(s.world.lastError().empty());

    // Writing through stale handles must do nothing. Had these calls reached the new body, it
    // would have been set moving, put at the origin, switched off or destroyed, and the checks
    // after the step would show it.
    s.world.setVelocity(old, {9, 9});
    s.world.addForce(old, {100, 0});
    s.world.setTransform(old, {0, 0}, 45);
    s.world.setGravityScale(old, 3);
    s.world.setEnabled(old, false);
    s.world.setColliderEnabled(oldC, false);
    s.world.setIgnored(oldC, freshC, true);
    s.world.removeCollider(oldC);
    s.world.destroyBody(old);
    s.world.destroyBody(BodyId{});
    s.run(1);

    EXPECT_TRUE(s.world.valid(fresh));
    EXPECT_TRUE(s.world.valid(freshC));
    EXPECT_EQ(s.world.position(fresh), (Vec2{5, 5}));
    EXPECT_EQ(s.world.velocity(fresh), Vec2{});
    EXPECT_TRUE(s.world.enabled(fresh));
    EXPECT_TRUE(s.world.colliderEnabled(freshC));
    EXPECT_EQ(s.world.bodyOf(freshC), fresh);
    EXPECT_FALSE(s.world.ignored(oldC, freshC));
    EXPECT_EQ(s.overlap({5, 5}, 0.1f), std::vector<uint64_t>{2});

    // A default-made handle tests as false. That is why other tests can check for a failed
    // addCollider() with a plain EXPECT_FALSE.
    EXPECT_FALSE(BodyId{});
    EXPECT_FALSE(ColliderId{});
}

TEST(PhysicsLifetime, SteadyStateStepDoesNotAllocate) {
    // Balls bouncing between walls through a row of zones: touches begin and end
    // every few steps, solid and sensor alike.
    Scene s({0, 0});
    BodyId walls = s.body(BodyType::Static, {0, 0});
    s.add(walls, box({1, 20}, {-10, 0}), 1);
    s.add(walls, box({1, 20}, {10, 0}), 2);
    for (int i = 0; i < 8; ++i) {
        s.add(s.body(BodyType::Static, {-8.0f + 2.3f * static_cast<float>(i), 0}), box({1, 20}),
              10 + static_cast<uint64_t>(i), /*trigger=*/true);
    }
    for (int i = 0; i < 6; ++i) {
        // The rows are 2 apart and the balls have radius 0.4, so balls meet walls and zones but
        // not each other. Full restitution, no friction and no gravity keep them going, and the
        // two speeds spread the touches over different steps.
        BodyId ball = s.body(BodyType::Dynamic, {0, -5.0f + 2.0f * static_cast<float>(i)});
        ColliderDef d;
        d.shape = circle(0.4f);
        d.restitution = 1.0f;
        d.friction = 0.0f;
        d.userData = 100 + static_cast<uint64_t>(i);
        s.world.addCollider(ball, d);
        s.world.setVelocity(ball, {i % 2 ? 12.0f : -15.0f, 0});
    }
    std::vector<PhysicsEvent> log;
    // Appending to log happens inside the counted stretch too, so its memory has to be there
    // beforehand; a reallocation would be blamed on step().
    log.reserve(20000);
    // Uncounted steps first, in which the world's own buffers can grow to their working size.
    // Their events are logged as well, because the pairing check below has to start from a state
    // in which nothing touches.
    for (int i = 0; i < 120; ++i) {
        s.world.step(kDt);
        log.insert(log.end(), s.world.events().begin(), s.world.events().end());
        s.world.clearEvents();
    }

    gAllocations = 0;
    gCountAllocations = true;
    for (int i = 0; i < 300; ++i) {
        s.world.step(kDt);
        log.insert(log.end(), s.world.events().begin(), s.world.events().end());
        s.world.clearEvents();
    }
    gCountAllocations = false;
    EXPECT_EQ(gAllocations, 0);

    // Under all that churn every exit must close an open touch and every enter open
    // a closed one.
    std::set<std::pair<uint64_t, uint64_t>> touching;
    int exits = 0;
    for (const PhysicsEvent& e : log) {
        // minmax gives the same key for either order of a and b. It returns references into e,
        // which remain good here because e is an element of log.
        auto key = std::minmax(e.a, e.b);
        if (e.kind == Kind::ContactEnter || e.kind == Kind::SensorEnter) {
            // insert() reports false when the key is already present, which would mean a second
            // enter without an exit in between. In the same way erase() returns 0 for an exit
            // whose touch was never opened.
            EXPECT_TRUE(touching.insert(key).second) << e.a << "-" << e.b;
        } else {
            EXPECT_EQ(touching.erase(key), 1u) << e.a << "-" << e.b;
            ++exits;
        }
    }
    // Makes sure that enough touches ended for the check above to mean something.
    EXPECT_GT(exits, 50);
}

TEST(PhysicsLifetime, ManySimultaneousTouchesAreAllCounted) {
    // More pairs than the touch table starts with, entering and leaving together.
    Scene s({0, 0});
    BodyId zone = s.body(BodyType::Static, {0, 0});
    s.add(zone, box({40, 40}), 1, /*trigger=*/true);
    std::set<uint64_t> balls;
    // 600 balls, 1 apart with radius 0.3, so they do not touch one another. They span x from -15
    // to 14 and y from -10 to 9, well inside the 40 x 40 zone, and their ids 1000 to 1599 cannot
    // be mistaken for the zone's 1.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            uint64_t id = 1000 + static_cast<uint64_t>(y * 30 + x);
            s.add(s.body(BodyType::Dynamic, {-15.0f + static_cast<float>(x), -10.0f + static_cast<float>(y)}),
                  circle(0.3f), id);
            balls.insert(id);
        }
    }
    s.run(1);
    std::set<uint64_t> entered;
    for (const PhysicsEvent& e : s.world.events()) {
        ASSERT_EQ(e.kind, Kind::SensorEnter);
        // The zone may be named on either side, so the ball is whichever id is not 1. The insert
        // fails for a ball that was reported twice, and comparing the sets afterwards finds any
        // that was left out.
        EXPECT_TRUE(entered.insert(e.a == 1 ? e.b : e.a).second);
    }
    EXPECT_EQ(entered, balls);

    s.world.clearEvents();
    // No step follows: destroying the zone has to put all 600 exits in the list before it returns.
    s.world.destroyBody(zone);
    std::set<uint64_t> left;
    for (const PhysicsEvent& e : s.world.events()) {
        ASSERT_EQ(e.kind, Kind::SensorExit);
        EXPECT_TRUE(left.insert(e.a == 1 ? e.b : e.a).second);
    }
    EXPECT_EQ(left, balls);
}

}  // namespace

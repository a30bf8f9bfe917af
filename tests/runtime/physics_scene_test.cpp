// Physics as components see it: bodies and colliders from scene data, and the sensor
// and contact hooks delivered after each step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// One hook call kept as plain values. The names are strings of its own, so a record can still be
// read after the objects it speaks of are gone.
struct Seen {
    std::string what;
    std::string receiver;
    std::string other;
    int points = 0;
    rt::Vec2 normals[2]{};
};
// A file-wide list, because Watch components are created by class name from scene data and have no
// other way to hand their records to the test. Records stand in the order the hooks ran; the
// fixture clears them before each test.
std::vector<Seen> seen;

// Put on both objects of a pair, it leaves two records for one touch, one per receiver, which is
// why the tests expect two enters.
class Watch : public rt::Component {
public:
    void onSensorEnter(rt::Collider& o) { seen.push_back({"sensorEnter", object().name(), o.object().name(), 0, {}}); }
    void onSensorExit(rt::Collider& o) { seen.push_back({"sensorExit", object().name(), o.object().name(), 0, {}}); }
    // Both normals are copied whatever pointCount is, so a reader has to stop at `points` and
    // leave the rest alone.
    void onContactEnter(const rt::Contact& c) {
        seen.push_back({"contactEnter", object().name(), c.other().name(), c.pointCount,
                        {c.points[0].normal, c.points[1].normal}});
    }
    void onContactExit(const rt::Contact& c) { seen.push_back({"contactExit", object().name(), c.other().name(), 0, {}}); }
};

// Destroys whatever tagged "Shot" enters it, as enemies do with bullets.
class Eater : public rt::Component {
public:
    static void describe(rt::ClassInfo<Eater>& c) { c.field("eaten", &Eater::eaten); }
    // The tag check comes before the count, so other visitors leave `eaten` unchanged. The shot is
    // destroyed from inside the hook, while other hooks about the same shot may still be waiting
    // to run.
    void onSensorEnter(rt::Collider& o) {
        if (!o.object().compareTag("Shot")) return;
        ++eaten;
        destroy(o.object());
    }
    int eaten = 0;
};

// The strings here are the "class" values used in the scene data below. The function goes to the
// TestWorld constructor, so the names are known by the time scene() builds.
void addClasses(rt::Registry& r) {
    r.add<Watch>("Watch");
    r.add<Eater>("Eater");
}

// Returns copies in arrival order, so a result stays valid after `seen` grows or is cleared.
std::vector<Seen> kinds(const std::string& what) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.what == what) out.push_back(s);
    return out;
}

// The box is 1 high and centred on y 0, so its top is at y 0.5. The start and rest heights in the
// tests build on that: a box 1 high rests with its centre at 1.0.
const char* kGround = R"({"id": "ground", "name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, 0],
   "components": [{"class": "BoxCollider", "size": [20, 1]}, {"class": "Watch"}]})";

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
    // Takes one or more JSON objects joined by commas. It must not be empty: the comma after the
    // ground is written regardless, and a trailing comma is not valid JSON.
    void scene(const std::string& objects) {
        w.build(std::string(R"({"objects": [)") + kGround + "," + objects + "]}");
    }
    TestWorld w{addClasses};
};

// The box starts with its underside at 1.2 - 0.5 = 0.7, which is 0.2 above the ground, so the
// touch begins during the run. Fixed rotation keeps it level, so both lower corners land together.
TEST_F(PhysicsSceneTest, ALandingBoxReportsBothPointsWithNormalsTowardEachReceiver) {
    scene(R"({"name": "Box", "position": [0, 1.2], "components": [
        {"class": "RigidBody", "fixedRotation": true}, {"class": "BoxCollider", "size": [1, 1]}, {"class": "Watch"}]})");
    w.frames(30);
    auto enters = kinds("contactEnter");
    ASSERT_EQ(enters.size(), 2u) << "one enter per side";
    for (const Seen& s : enters) {
        EXPECT_EQ(s.points, 2) << "a flat landing touches at two points, in one record";
        float expectY = s.receiver == "Box" ? 1.0f : -1.0f;  // from the other toward the receiver
        for (int p = 0; p < s.points; ++p) EXPECT_NEAR(s.normals[p].y, expectY, 1e-4) << s.receiver;
    }
    EXPECT_TRUE(kinds("sensorEnter").empty());
}

// The flag covers x 2.5 to 3.5 and the runner is 0.8 wide, so the overlap lasts while the runner's
// centre is between 2.1 and 3.9.
TEST_F(PhysicsSceneTest, TriggersGiveSensorHooksToBothSidesAndNoContact) {
    scene(R"({"name": "Flag", "position": [3, 1.5], "components": [
          {"class": "BoxCollider", "size": [1, 2], "isTrigger": true}, {"class": "Watch"}]},
        {"name": "Runner", "position": [0, 1.0], "components": [
          {"class": "RigidBody", "fixedRotation": true}, {"class": "BoxCollider", "size": [0.8, 0.98]}, {"class": "Watch"}]})");
    w.frames(10);
    // Drops the records of the runner settling on the ground, so that only the run itself is
    // judged.
    seen.clear();
    auto runner = w.named("Runner").getComponent<rt::RigidBody>();
    for (int i = 0; i < 100; ++i) {
        // Set again before every frame so that friction with the ground cannot slow the run. The
        // current vertical speed is handed back unchanged, which leaves falling to gravity.
        runner->setVelocity({6, runner->velocity().y});
        w.frames(1);
    }
    auto enters = kinds("sensorEnter");
    auto exits = kinds("sensorExit");
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_EQ(exits.size(), 2u) << "the runner passed through and left";
    for (const Seen& s : kinds("contactEnter")) EXPECT_NE(s.other, "Flag") << "a trigger never touches";
}

// The pair is ignored before the first frame, so no touch has begun. It is set as ghost and ground
// but asked for as ground and ghost, since the order must not matter.
TEST_F(PhysicsSceneTest, IgnoredPairsPassThroughAndReportNothing) {
    scene(R"({"name": "Ghost", "position": [0, 2], "components": [
        {"class": "RigidBody"}, {"class": "BoxCollider", "size": [1, 1]}, {"class": "Watch"}]})");
    rt::Physics& ph = w.world().physics();
    auto ghost = w.named("Ghost").getComponent<rt::BoxCollider>();
    auto ground = w.named("Ground").getComponent<rt::BoxCollider>();
    ph.setIgnored(*ghost, *ground, true);
    EXPECT_TRUE(ph.ignored(*ground, *ghost));
    w.frames(60);
    EXPECT_LT(w.named("Ghost").position().y, -2.0f) << "fell through the ground";
    EXPECT_TRUE(kinds("contactEnter").empty());
}

// Both boxes are 1 high and rest on the ground at a centre of 1.0. Had they collided, the hero
// would have come to rest on top of the enemy, near 2.0.
TEST_F(PhysicsSceneTest, LayersThatNeverTouchPassThrough) {
    // runtime.json of the test world: Player and Enemy ignore each other.
    scene(R"({"name": "Enemy", "layer": "Enemy", "position": [0, 1], "components": [
          {"class": "RigidBody"}, {"class": "BoxCollider", "size": [1, 1]}]},
        {"name": "Hero", "layer": "Player", "position": [0, 3], "components": [
          {"class": "RigidBody"}, {"class": "BoxCollider", "size": [1, 1]}, {"class": "Watch"}]})");
    w.frames(60);
    for (const Seen& s : kinds("contactEnter"))
        if (s.receiver == "Hero") {
            EXPECT_NE(s.other, "Enemy");
        }
    EXPECT_NEAR(w.named("Hero").position().y, w.named("Enemy").position().y, 0.05) << "they overlap at rest";
}

// The circle covers y 0.4 to 1.0, reaching both the ground's top at 0.5 and the coin at 0.6 to
// 1.0, so the mask alone decides which is found. The same vector serves all three calls, so a size
// of 1 in the second also shows that old hits are replaced.
TEST_F(PhysicsSceneTest, OverlapCircleFiltersByLayerMask) {
    scene(R"({"name": "Coin", "tag": "Coin", "position": [0, 0.8], "components": [
        {"class": "CircleCollider", "radius": 0.2, "isTrigger": true}]})");
    rt::Physics& ph = w.world().physics();
    std::vector<rt::Collider*> hits;
    rt::LayerMask groundOnly{1u << 1};
    ph.overlapCircle({0, 0.7f}, 0.3f, groundOnly, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->object().name(), "Ground");
    ph.overlapCircle({0, 0.7f}, 0.3f, rt::LayerMask{1u}, hits);  // Default layer: the coin (a trigger)
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->object().name(), "Coin");
    ph.overlapCircle({0, 5}, 0.3f, rt::LayerMask{0xFFFFFFFFu}, hits);
    EXPECT_TRUE(hits.empty());
}

// With gravity scaled to 0 the force is the one thing that changes the speed. physicsStep is
// called directly so that exactly one step of 0.02 runs between the checks.
TEST_F(PhysicsSceneTest, AForceActsForOneStepAsForceOverMass) {
    scene(R"({"name": "Puck", "position": [0, 5], "components": [
        {"class": "RigidBody", "mass": 2, "gravityScale": 0}, {"class": "CircleCollider", "radius": 0.25}]})");
    auto body = w.named("Puck").getComponent<rt::RigidBody>();
    body->addForce({0, 100});
    w.world().physicsStep();
    EXPECT_NEAR(body->velocity().y, 100.0f / 2.0f * 0.02f, 1e-5);  // F/m * dt = 1
    w.world().physicsStep();
    EXPECT_NEAR(body->velocity().y, 1.0f, 1e-5) << "the force does not carry into the next step";
}

// The child has a collider but no RigidBody, so its box has to hold up the parent's body.
TEST_F(PhysicsSceneTest, ChildCollidersRideTheParentsBody) {
    scene(R"({"name": "Hero", "position": [0, 3], "components": [{"class": "RigidBody", "fixedRotation": true}],
        "children": [{"name": "Feet", "position": [0, -0.5], "components": [{"class": "BoxCollider", "size": [0.5, 0.2]}]}]})");
    w.frames(60);
    // Resting on its feet: the child's box sits on the ground top (y 0.5).
    EXPECT_NEAR(w.named("Hero").position().y, 0.5f + 0.1f + 0.5f, 0.03f);
    // The scene gives the child's position relative to its parent, while position() answers in
    // world terms: the hero at 1.1 less 0.5 is 0.6.
    EXPECT_NEAR(w.named("Feet").position().y, 0.6f, 0.03f);
}

// The crate starts inside the zone, so the enters come without any movement. Deactivating the zone
// must then end the touch although neither object has moved.
TEST_F(PhysicsSceneTest, DeactivatingAnObjectEndsItsTouches) {
    scene(R"({"name": "Zone", "position": [0, 1.5], "components": [
          {"class": "BoxCollider", "size": [4, 2], "isTrigger": true}, {"class": "Watch"}]},
        {"name": "Crate", "position": [0, 1.0], "components": [
          {"class": "RigidBody"}, {"class": "BoxCollider", "size": [0.98, 0.98]}, {"class": "Watch"}]})");
    w.frames(5);
    ASSERT_EQ(kinds("sensorEnter").size(), 2u);
    seen.clear();
    w.named("Zone").setActive(false);
    w.frames(5);
    auto exits = kinds("sensorExit");
    ASSERT_EQ(exits.size(), 1u) << "only the active side hears of it";
    EXPECT_EQ(exits[0].receiver, "Crate");
    std::vector<rt::Collider*> hits;
    // The point (0, 2) is inside the zone's span of y 0.5 to 2.5 and above the crate's top at
    // 1.49, so only the zone could be found here.
    w.world().physics().overlapCircle({0, 2}, 0.1f, rt::LayerMask{0xFFFFFFFFu}, hits);
    EXPECT_TRUE(hits.empty()) << "an inactive collider is not found";
}

// Both targets stand in the same place, so the shot enters both at once. The first hook to run
// destroys the shot, and the second target must then hear nothing. Summing the two counts keeps
// the test independent of which target is served first.
TEST_F(PhysicsSceneTest, AShotDestroyedByOneTargetIsNotSeenByAnother) {
    scene(R"({"name": "E1", "position": [0, 3], "components": [
          {"class": "BoxCollider", "size": [1, 1], "isTrigger": true}, {"class": "Eater"}]},
        {"name": "E2", "position": [0, 3], "components": [
          {"class": "BoxCollider", "size": [1, 1], "isTrigger": true}, {"class": "Eater"}]},
        {"name": "Shot", "tag": "Shot", "position": [0, 3], "components": [
          {"class": "RigidBody", "gravityScale": 0}, {"class": "CircleCollider", "radius": 0.1}]})");
    w.frames(2);
    int eaten = w.named("E1").getComponent<Eater>()->eaten + w.named("E2").getComponent<Eater>()->eaten;
    EXPECT_EQ(eaten, 1);
    EXPECT_FALSE(w.world().findWithTag("Shot"));
}

}  // namespace

namespace {

TEST_F(PhysicsSceneTest, ChildTriggersTurnRoundWithTheirCharacter) {
    scene(R"({"name": "Soldier", "position": [0, 5], "components": [{"class": "RigidBody", "gravityScale": 0}],
        "children": [{"name": "Sight", "position": [2, 0], "components": [
          {"class": "BoxCollider", "size": [1, 1], "isTrigger": true}]}]})");
    rt::Physics& ph = w.world().physics();
    std::vector<rt::Collider*> hits;
    // The soldier has no collider and the ground lies far below y 5, so any hit at this height is
    // the sight.
    auto sightAt = [&](float x) {
        ph.overlapCircle({x, 5}, 0.1f, rt::LayerMask{~0u}, hits);
        return !hits.empty();
    };
    EXPECT_TRUE(sightAt(2));
    EXPECT_FALSE(sightAt(-2));
    rt::GameObject& soldier = w.named("Soldier");
    // Mirroring the parent moves the child's offset from +2 to -2. No frame runs before the
    // queries, so the change has to reach the collider without waiting for a step.
    soldier.setLocalScale({-1, 1, 1});
    EXPECT_TRUE(sightAt(-2)) << "the sight looks the way the soldier faces";
    EXPECT_FALSE(sightAt(2));
    seen.clear();
    // The soldier is still mirrored, so the sight's centre is now at 1 - 2 = -1.
    soldier.setPosition({1, 5, 0});  // moving alone never rebuilds the shape
    EXPECT_TRUE(sightAt(-1));
}

}  // namespace

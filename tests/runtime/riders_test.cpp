// Moving platforms: a kinematic body that an animation moves goes by velocity each
// physics step, and dynamic bodies made its children ride along with their own physics.
#include <gtest/gtest.h>

#include <string>

#include "runtime/anim/Animator.h"
#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;
using testing_support::writeFile;

namespace {

// Counts the contacts its object loses.
class ExitCounter : public rt::Component {
public:
    void onContactExit(const rt::Contact&) { ++exits; }
    int exits = 0;
};

void addClasses(rt::Registry& r) { r.add<ExitCounter>("ExitCounter"); }

constexpr double kStep = 0.02;  // one physics step a frame

// A 4-wide platform (top at y 0.25) sent along `path` in 1 s, and two frictionless
// boxes resting on it, apart: "Rider" is made the platform's child, "Loose" is not.
struct Ride {
    explicit Ride(const std::string& path) {
        w.world().setContent(&w.content());
        writeFile(w.dir() / "animations" / "path.json",
                  R"({"clips": {"go": {"length": 1, "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [1, )" +
                      path + R"(]]}]}}, "layers": [{"name": "Base", "default": "go", "states": {"go": {"clip": "go"}}}]})");
        w.build(R"({"objects": [
          {"name": "Platform", "components": [{"class": "RigidBody", "bodyType": "kinematic"},
             {"class": "BoxCollider", "size": [4, 0.5], "friction": 0}, {"class": "Animator", "controller": "path"}]},
          {"name": "Rider", "position": [-1.5, 0.75], "components": [{"class": "RigidBody", "fixedRotation": true},
             {"class": "BoxCollider", "size": [0.8, 1], "friction": 0}, {"class": "ExitCounter"}]},
          {"name": "Loose", "position": [1.5, 0.75], "components": [{"class": "RigidBody", "fixedRotation": true},
             {"class": "BoxCollider", "size": [0.8, 1], "friction": 0}]}]})");
        rider().setParent(&platform());
    }
    rt::GameObject& platform() { return w.named("Platform"); }
    rt::GameObject& rider() { return w.named("Rider"); }
    rt::RigidBody& body(const char* name) { return *w.named(name).getComponent<rt::RigidBody>(); }
    rt::Vec2 bodyAt(const char* name) { return w.world().physics().raw().position(body(name).id()); }
    void frames(int n) { w.frames(n, kStep); }

    TestWorld w{addClasses, "riders"};
};

TEST(Riders, TheAnimatedPlatformMovesByVelocityAndIsDrawnBetweenSteps) {
    Ride r("[2, 0]");     // 2 units a second to the right
    r.frames(11);         // the first step enters the clip: 0.2 s
    EXPECT_NEAR(r.platform().position().x, 0.4f, 1e-4);
    EXPECT_NEAR(r.bodyAt("Platform").x, 0.4f, 1e-4) << "body and object agree";
    EXPECT_NEAR(r.body("Platform").velocity().x, 2.0f, 1e-3);
    // Half way to the next step the platform and its rider are drawn half a step back.
    r.w.world().frame(kStep / 2);
    float fraction = r.w.world().stepFraction();
    EXPECT_NEAR(r.body("Platform").drawOffset(fraction).tx, -0.02f, 1e-4);
    EXPECT_NEAR(r.body("Rider").drawOffset(fraction).tx, -0.02f, 1e-4);
    r.frames(60);  // past the end of the clip
    EXPECT_NEAR(r.platform().position().x, 2.0f, 1e-4);
    EXPECT_NEAR(r.body("Platform").velocity().x, 0.0f, 1e-4) << "a still pose stops the body";
}

TEST(Riders, AChildRidesAlongAndTheOthersStayBehind) {
    struct Case {
        const char* path;
        rt::Vec2 move;
    };
    const Case cases[] = {{"[2, 0]", {2, 0}}, {"[-2, 0]", {-2, 0}}, {"[0, 3]", {0, 3}}, {"[0, -1]", {0, -1}}, {"[2, 2]", {2, 2}}};
    for (const Case& c : cases) {
        Ride r(c.path);
        r.frames(60);
        rt::Vec3 p = r.rider().position();
        EXPECT_NEAR(p.x, -1.5f + c.move.x, 0.01) << c.path;
        EXPECT_NEAR(p.y - r.platform().position().y, 0.75f, 0.02) << c.path << ": it stays on top";
        EXPECT_NEAR(r.bodyAt("Rider").x, p.x, 1e-4) << c.path << ": its body went along";
        EXPECT_NEAR(r.body("Rider").velocity().x, 0, 0.01) << c.path << ": its velocity is its own, on the platform";
        EXPECT_EQ(r.rider().getComponent<ExitCounter>()->exits, 0) << c.path << ": it never lost the platform";
        EXPECT_NEAR(r.w.named("Loose").position().x, 1.5f, 0.01) << c.path << ": nothing pulls a loose box along";
    }
}

TEST(Riders, ARiderKeepsItsOwnPhysicsAndItsSpeedWhenLetGo) {
    Ride r("[2, 0]");
    r.frames(26);  // 0.5 s: the platform is at 1
    // A jump: its own velocity up, on top of the ride.
    r.body("Rider").setVelocity({0, 4});
    r.frames(10);
    EXPECT_NEAR(r.rider().position().x, -1.5f + 1.4f, 0.01) << "carried sideways while in the air";
    EXPECT_NEAR(r.rider().position().y, 0.75f + 4 * 0.2f - 5 * 0.2f * 0.2f, 0.05) << "rising by its own velocity";
    // Let go in the air: where it is stays, and so does the platform's speed it had.
    rt::Vec3 before = r.rider().position();
    r.rider().setParent(nullptr);
    EXPECT_NEAR(r.rider().position().x, before.x, 1e-5);
    EXPECT_NEAR(r.rider().position().y, before.y, 1e-5);
    r.frames(5);
    EXPECT_NEAR(r.body("Rider").velocity().x, 2.0f, 0.01) << "the ride's speed is kept as its own";
    EXPECT_NEAR(r.rider().position().x, before.x + 0.2f, 0.01);
}

TEST(Riders, ARideOnARiderGoesAlongToo) {
    // The top box is made first, so its body steps before the one it stands on.
    TestWorld w{addClasses, "stack"};
    w.world().setContent(&w.content());
    writeFile(w.dir() / "animations" / "slide.json",
              R"({"clips": {"go": {"length": 1, "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [2, 0]]]}]}},
                 "layers": [{"name": "Base", "default": "go", "states": {"go": {"clip": "go"}}}]})");
    w.build(R"({"objects": [
      {"name": "Top", "position": [0, 1.75], "components": [{"class": "RigidBody", "fixedRotation": true},
         {"class": "BoxCollider", "size": [0.8, 1], "friction": 0}]},
      {"name": "Bottom", "position": [0, 0.75], "components": [{"class": "RigidBody", "fixedRotation": true},
         {"class": "BoxCollider", "size": [0.8, 1], "friction": 0}]},
      {"name": "Platform", "components": [{"class": "RigidBody", "bodyType": "kinematic"},
         {"class": "BoxCollider", "size": [4, 0.5], "friction": 0}, {"class": "Animator", "controller": "slide"}]}]})");
    w.named("Bottom").setParent(&w.named("Platform"));
    w.named("Top").setParent(&w.named("Bottom"));
    w.frames(30, kStep);  // under way
    for (const char* name : {"Top", "Bottom"}) {
        rt::Vec2 body = w.world().physics().raw().position(w.named(name).getComponent<rt::RigidBody>()->id());
        EXPECT_NEAR(w.named(name).position().x, body.x, 1e-4) << name << " is drawn where its body is";
    }
    w.frames(30, kStep);
    EXPECT_NEAR(w.named("Bottom").position().x, 2.0f, 0.01);
    EXPECT_NEAR(w.named("Top").position().x, 2.0f, 0.01);
    EXPECT_NEAR(w.named("Top").position().y - w.named("Bottom").position().y, 1.0f, 0.02) << "still on it";
}

TEST(Riders, AnAnimatedTurnSpinsTheBody) {
    TestWorld w{addClasses, "turn"};
    w.world().setContent(&w.content());
    writeFile(w.dir() / "animations" / "turn.json",
              R"({"clips": {"go": {"length": 1, "tracks": [{"path": "", "property": "rotation", "keys": [[0, 0], [1, 90]]}]}},
                 "layers": [{"name": "Base", "default": "go", "states": {"go": {"clip": "go"}}}]})");
    w.build(R"({"objects": [{"name": "Wheel", "position": [3, 1], "components": [{"class": "RigidBody", "bodyType": "kinematic"},
        {"class": "BoxCollider", "size": [2, 0.2]}, {"class": "Animator", "controller": "turn"}]}]})");
    w.frames(26, kStep);  // 0.5 s
    rt::RigidBody& body = *w.named("Wheel").getComponent<rt::RigidBody>();
    EXPECT_NEAR(w.named("Wheel").rotation().z, 45.0f, 0.01);
    EXPECT_NEAR(w.world().physics().raw().angleDeg(body.id()), 45.0f, 0.01);
    EXPECT_NEAR(w.world().physics().raw().angularVelocity(body.id()), 90.0f, 0.1);
    EXPECT_NEAR(w.named("Wheel").position().x, 3.0f, 1e-4) << "turning in place";
}

}  // namespace

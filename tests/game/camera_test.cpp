// The follow cameras: where they aim, the turn timers, the rewarded-video count near the
// start of a level, and time restarting when a level begins.
#include <gtest/gtest.h>

#include "game/player/Hero.h"
#include "game/world/NamedFollowCamera.h"
#include "game/world/TaggedFollowCamera.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// `bounds` is pasted in as settings of the camera component, so it must be a list of JSON pairs
// without a trailing comma. The ground's top is at y 0, just under the player's start at 0.05.
std::string scene(const char* cameraClass, const char* bounds) {
    return std::string(R"({"objects": [
      {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
       "components": [{"class": "BoxCollider", "size": [400, 1]}]},
      {"id": "flag", "name": "Goal Flag", "position": [150, 0]},
      {"prefab": "Player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}},
      {"name": "Main Camera", "position": [0, 3, -10], "components": [{"class": ")") +
           cameraClass + R"(", )" + bounds + "}]}]}";
}

const char* kWide = R"("xMin": -100, "xMax": 100, "yMin": -100, "yMax": 100)";

TEST(FollowCamera, AimsAheadOnTheFacedSideInsideItsBounds) {
    struct Case {
        const char* bounds;
        float playerX;
        bool faceRight;
        float aimX;
    };
    // The aim is 4 units from the player on the faced side, then held inside the bounds. From x 0
    // facing right, 4 is raised to an xMin of 5; facing left, -4 is raised to -2; from x 20, 24 is
    // lowered to 3.
    const Case cases[] = {
        {kWide, 0, true, 4},
        {kWide, 0, false, -4},
        {R"("xMin": 5, "xMax": 100, "yMin": -100, "yMax": 100)", 0, true, 5},    // held at xMin, not 4
        {R"("xMin": -2, "xMax": 100, "yMin": -100, "yMax": 100)", 0, false, -2},  // near the left edge
        {R"("xMin": -100, "xMax": 3, "yMin": -100, "yMax": 100)", 20, true, 3},
    };
    for (const Case& c : cases) {
        GameWorld w;
        w.build(scene("CameraFollow", c.bounds));
        w.frames(1);
        w.named("PlayerObject").setPosition({c.playerX, 0.05f, 0});
        // The player turns by walking left for one step. The axis is then released and the player
        // put back, so the distance walked does not shift the aim.
        if (!c.faceRight) {
            w.world().input().setAxis("Horizontal", -1);
            w.steps(1);
            w.world().input().setAxis("Horizontal", 0);
            w.named("PlayerObject").setPosition({c.playerX, 0.05f, 0});
        }
        w.steps(1);
        EXPECT_FLOAT_EQ(w.the<TaggedFollowCamera>("Main Camera").destination.x, c.aimX) << c.bounds << " " << c.playerX;
    }
}

TEST(FollowCamera, TheSecondCameraLooksThreeHigherAndFindsThePlayerByName) {
    GameWorld w;
    w.build(scene("SeconCameraFollow", R"("xMin": -100, "xMax": 100, "yMin": 0, "yMax": 2)"));
    w.frames(1);
    w.named("PlayerObject").setPosition({0, 9, 0});  // above yMax
    w.steps(1);
    // The height is held to yMax first and the 3 is added after, so the aim of 5 may lie above
    // yMax.
    EXPECT_FLOAT_EQ(w.the<NamedFollowCamera>("Main Camera").destination.y, 2 + 3);
}

TEST(FollowCamera, SmoothingMovesGraduallyAndSettles) {
    GameWorld w;
    w.build(scene("CameraFollow", kWide));
    w.frames(1);
    float x0 = w.named("Main Camera").position().x;
    w.steps(1);
    float x1 = w.named("Main Camera").position().x;
    EXPECT_GT(x1, x0);
    EXPECT_LT(x1, 4.0f) << "a single step does not jump to the aim";
    w.steps(200);
    EXPECT_NEAR(w.named("Main Camera").position().x, 4.0f, 1e-3);
}

TEST(FollowCamera, TurnTimersClimbByStepsAndReset) {
    GameWorld w;
    w.build(scene("CameraFollow", kWide));
    w.frames(1);
    auto& cam = w.the<TaggedFollowCamera>("Main Camera");
    auto& player = w.the<Hero>("PlayerObject");
    // Axes only: direction stays 0 and so do both timers.
    w.world().input().setAxis("Horizontal", 1);
    w.steps(20);
    EXPECT_EQ(cam.rightTurnTime, 0.0f);
    EXPECT_EQ(cam.leftTurnTime, 0.0f);
    w.world().input().setAxis("Horizontal", 0);
    // Facing left on the control: rightTurnTime climbs 0.15 a step and stops once past 4.
    player.BMovement(-1);
    // After 26 steps the timer reads 3.9, still short of 4, so the 27th takes it to 4.05. The
    // other 13 steps add nothing.
    w.steps(40);
    EXPECT_NEAR(cam.rightTurnTime, 4.05f, 1e-4);
    player.BMovement(1);
    w.steps(1);
    EXPECT_EQ(cam.leftTurnTime, 0.0f) << "facing right with rightTurnTime past duration resets ltime";
}

TEST(FollowCamera, ClearsTheVideoCountNearTheStartOnly) {
    for (float x : {0.0f, 20.0f}) {
        GameWorld w;
        w.store().setFloat("ads_nmb", 2);
        w.build(scene("CameraFollow", kWide));
        w.frames(1);
        w.named("PlayerObject").setPosition({x, 0.05f, 0});
        // The count is cleared somewhere between 0.4 s and 0.6 s of steps, hence a check on each
        // side. At x 20 the same time passes and the count stays.
        w.steps(20);  // 0.4 s: not yet
        EXPECT_EQ(w.store().getFloat("ads_nmb"), 2.0f) << x;
        w.steps(10);
        EXPECT_EQ(w.store().getFloat("ads_nmb"), x < 10 ? 0.0f : 2.0f) << x;
    }
}

TEST(FollowCamera, BeginningRestartsTime) {
    GameWorld w;
    // Time is stopped before the level is built, so the scale of 1 below must have been set while
    // the level was built and begun.
    w.world().setTimeScale(0);
    w.build(scene("CameraFollow", kWide));
    w.frames(1);
    EXPECT_EQ(w.world().timeScale(), 1.0f);
}

}  // namespace

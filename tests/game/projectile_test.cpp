// Shots in flight and explosion effects.
#include <gtest/gtest.h>

#include "game/player/Hero.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/GunBullet.h"
#include "game/projectiles/VehicleRocket.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

TEST(Projectiles, KeepTheirExactVelocityAfterAKnock) {
    GameWorld w;
    w.build(R"({"objects": [{"prefab": "PistolShot", "position": [0, 5]}]})");
    rt::ObjectRef shot = w.world().findByName("PistolShot");
    shot->getComponent<GunBullet>()->Initialize({-1, 0});
    w.steps(2);
    auto body = shot->getComponent<rt::RigidBody>();
    EXPECT_EQ(body->velocity(), (rt::Vec2{-18, 0}));
    // The shot sets its velocity anew in each step, which discards whatever a knock left in the
    // body. A force takes effect after that, so it shows for one step and is overwritten in the
    // next.
    body->setVelocity({3, 7});  // knocked aside: the next step flies true again
    w.steps(1);
    EXPECT_EQ(body->velocity(), (rt::Vec2{-18, 0}));
    body->addForce({0, 500});  // a push during a step bends that step only
    w.steps(1);
    EXPECT_GT(body->velocity().y, 0.0f);
    w.steps(1);
    EXPECT_EQ(body->velocity(), (rt::Vec2{-18, 0}));
    // A vector longer than one scales the speed.
    shot->getComponent<GunBullet>()->Initialize({2, 0});
    // The direction is not normalised: 2 times the speed of 18 gives 36, so callers must pass a
    // unit vector to get the normal speed.
    w.steps(1);
    EXPECT_EQ(body->velocity(), (rt::Vec2{36, 0}));
}

TEST(Projectiles, AnExplosionGoesAtTheFirstStepPastNineTenths) {
    GameWorld w;
    w.build(R"({"objects": [{"prefab": "Explosion", "position": [0, 0]}]})");
    // The same sum the effect makes, step by step.
    float timer = 0;
    int expected = 0;
    // Counting with the same float additions matters, since 0.02 has no exact binary form and the
    // rounding decides whether the sum passes 0.9 at step 45 or 46.
    while (timer <= 0.9f) {
        timer += 0.02f;
        ++expected;
    }
    int steps = 0;
    // The limit of 100 keeps an effect that never goes from hanging the test.
    while (w.world().findByName("Explosion") && steps < 100) {
        w.steps(1);
        ++steps;
    }
    EXPECT_EQ(steps, expected);
    w.world().setTimeScale(0);
    w.build(R"({"objects": [{"prefab": "Explosion", "position": [0, 0]}]})");
    // At normal speed 200 frames would be 4 s, over four times the life of the effect.
    w.frames(200);
    EXPECT_TRUE(w.world().findByName("Explosion")) << "frozen with the time scale at 0";
}

TEST(Projectiles, TheVehiclesRocketBurstsOnAVulnerablePlayerOnly) {
    for (bool invulnerable : {false, true}) {
        GameWorld w;
        w.build(R"({"objects": [
          {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
           "components": [{"class": "BoxCollider", "size": [40, 1]}]},
          {"id": "flag", "name": "Goal Flag", "position": [30, 0]},
          {"prefab": "Player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}},
          {"prefab": "EnemyRocket", "name": "Rocket", "position": [4, 1]}
        ]})");
        w.the<Hero>("PlayerObject").health.invulnerable = invulnerable;
        w.the<VehicleRocket>("Rocket").Initialize({-1, 0});
        // The reference turns false once its object is destroyed, so it is taken before the flight
        // and tells afterwards whether the rocket survived.
        rt::ObjectRef rocket = w.world().findByName("Rocket");
        bool exploded = false;
        // The loop ends in the step in which the explosion appears, so the health read below is
        // the health after a single touch. The invulnerable case runs the full 100 steps.
        for (int i = 0; i < 100 && !exploded; ++i) {
            w.steps(1);
            exploded = static_cast<bool>(w.world().findByName("Explosion"));
        }
        EXPECT_EQ(exploded, !invulnerable);
        EXPECT_EQ(static_cast<bool>(rocket), invulnerable) << "it flies on past an invulnerable player";
        if (exploded) {
            EXPECT_FALSE(w.world().findByName("Rocket"));
            // Both sides hear the touch: the rocket bursts first, then the player is hurt.
            EXPECT_FLOAT_EQ(w.the<Hero>("PlayerObject").health.points, 90);
        }
    }
}

}  // namespace

namespace {

TEST(Projectiles, AShotThatLeavesTheViewIsRemovedAndOneNeverSeenFliesOn) {
    GameWorld w;
    // The view is 10 high, so it reaches 5 up and down; the shot at y = 40 flies level and never
    // enters it.
    w.build(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "viewHeight": 10}]},
      {"prefab": "PistolShot", "name": "Seen", "position": [0, 0]},
      {"prefab": "PistolShot", "name": "Unseen", "position": [0, 40]}
    ]})");
    w.the<GunBullet>("Seen").Initialize({1, 0});
    w.the<GunBullet>("Unseen").Initialize({1, 0});
    rt::ObjectRef seen = w.world().findByName("Seen"), unseen = w.world().findByName("Unseen");
    w.frames(20);  // 0.4 s at 18 units a second: 7.2 units, inside the view (8.9 units either side)
    EXPECT_TRUE(seen);
    // After 50 frames in all the seen shot has gone 18 units, about twice the half width of the
    // view.
    w.frames(30);
    EXPECT_FALSE(seen) << "left the view";
    EXPECT_TRUE(unseen) << "never in view, so never told it left";
}

}  // namespace

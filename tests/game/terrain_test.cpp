// Springs, moving platforms and pass-through ledges, with the shipped templates and the
// real player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/player/Hero.h"
#include "game/world/MovingPlatform.h"
#include "game/world/PassThroughLedge.h"
#include "game/world/Spring.h"
#include "game/world/StickyPlatform.h"
#include "runtime/anim/Animator.h"
#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Ground from -20 to 60 with its top at 0, the goal flag far off, the player standing at
// `playerAt` unless told otherwise, the sound banks, and `extra` objects.
std::string scene(const std::string& extra, const char* playerAt = "[0, 0.05]") {
    return std::string(R"({"objects": [
      {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [20, -0.5],
       "components": [{"class": "BoxCollider", "size": [80, 1]}]},
      {"id": "flag", "name": "Goal Flag", "position": [55, 0]},
      {"prefab": "Player", "id": "player", "position": )") +
           playerAt + R"(, "set": {"PlayerScript": {"EndFlag": "flag"}}},)" + testing_support::kBanks +
           (extra.empty() ? "" : ",") + extra + "]}";
}

// A contact as the physics hands it to `receiver`, from `other`, with these normals.
rt::Contact contactFrom(rt::GameObject& receiver, rt::GameObject& other, const std::vector<rt::Vec2>& normals) {
    rt::Contact c;
    c.collider = receiver.getComponentInChildren<rt::Collider>().get();
    c.otherCollider = other.getComponent<rt::Collider>().get();
    c.pointCount = static_cast<int>(normals.size());
    for (size_t i = 0; i < normals.size(); ++i) c.points[i] = {{}, normals[i]};
    return c;
}

int count(const std::vector<std::string>& all, const std::string& one) {
    int n = 0;
    for (const auto& s : all) n += s == one;
    return n;
}

// --- springs ---

class SpringTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.build(scene(R"({"prefab": "SpringDesert", "id": "spring", "position": [6, 0]},
          {"name": "Walker", "tag": "Enemy", "position": [10, 0.05], "components": [
            {"class": "RigidBody", "fixedRotation": true}, {"class": "BoxCollider", "size": [0.6, 1], "offset": [0, 0.5]}]})"));
        w.frames(20);  // the player settles on the ground
    }
    Spring& spring() { return w.the<Spring>("Spring"); }
    Hero& player() { return w.the<Hero>("PlayerObject"); }
    rt::GameObject& playerObject() { return w.named("PlayerObject"); }

    GameWorld w;
};

TEST_F(SpringTest, BeginsWithItsAnimatorAndAnUpwardPush) {
    EXPECT_TRUE(spring().animator);
    EXPECT_EQ(spring().acceleration, rt::Vec2(0, 900)) << "(0, yForce), whatever the template says";
}

TEST(Springs, PushOncePerPointThatCameDownOnThem) {
    struct Case {
        std::vector<rt::Vec2> normals;
        int pushes;
    };
    const Case cases[] = {
        {{{0, -1}}, 1},
        {{{0, -1}, {0, -1}}, 2},             // a flat landing on two points pushes twice
        {{{0, -0.9f}}, 1},                   // the bound counts
        {{{0.3f, -0.95f}, {1, 0}}, 1},       // one corner from above, one from the side
        {{{1, 0}}, 0},                       // from the side
        {{{0, -0.89f}, {-0.2f, -0.5f}}, 0},  // glancing
        {{{0, 1}}, 0},                       // from below
    };
    for (const Case& c : cases) {
        GameWorld w;
        w.build(scene(R"({"prefab": "SpringDesert", "position": [6, 0]})"));
        w.frames(20);
        Hero& p = w.the<Hero>("PlayerObject");
        rt::GameObject& spring = w.named("Spring");
        float vy = p.rigidBody->velocity().y;
        w.the<Spring>("Spring").onContactEnter(contactFrom(spring, w.named("PlayerObject"), c.normals));
        EXPECT_EQ(p.movement.onSpring, c.pushes > 0) << c.pushes;
        EXPECT_EQ(count(w.sounds(), "AudioPickUp.spring@1.00"), c.pushes);
        w.steps(1);
        // Each push is a force of 900 on 1 kg for one 0.02 s step; gravity takes 2.6 g.
        float expected = c.pushes ? vy + 18.0f * static_cast<float>(c.pushes) - 2.6f * 9.81f * 0.02f : 0.0f;
        EXPECT_NEAR(p.rigidBody->velocity().y, expected, 0.05) << c.pushes << " pushes";
        w.frames(1);
        EXPECT_EQ(w.named("Spring").getComponent<rt::Animator>()->stateName(0), c.pushes ? "bounce" : "rest");
    }
}

TEST_F(SpringTest, AnEnemyGetsNothingAndLeavingClearsTheFlagWhateverTheSide) {
    spring().onContactEnter(contactFrom(w.named("Spring"), w.named("Walker"), {{0, -1}}));
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_EQ(w.named("Walker").getComponent<rt::RigidBody>()->velocity().y, 0.0f);

    player().movement.onSpring = true;
    spring().onContactExit(contactFrom(w.named("Spring"), w.named("Walker"), {}));
    EXPECT_TRUE(player().movement.onSpring) << "an enemy leaving changes nothing";
    spring().onContactExit(contactFrom(w.named("Spring"), playerObject(), {}));
    EXPECT_FALSE(player().movement.onSpring) << "a side touch ending clears it too";
}

TEST_F(SpringTest, APlayerLandingOnItIsThrownUpAndItsFlagLastsAsLongAsTheTouch) {
    playerObject().setPosition({6, 3, 0});  // drop onto the spring
    float highest = 0;
    bool sawFlag = false, flagInTheAir = false;
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        float y = playerObject().position().y;
        if (y > highest) highest = y;
        sawFlag = sawFlag || player().movement.onSpring;
        if (y > 1.5f && player().movement.onSpring) flagInTheAir = true;
    }
    EXPECT_GE(count(w.sounds(), "AudioPickUp.spring@1.00"), 1);
    EXPECT_TRUE(sawFlag);
    EXPECT_GT(highest, 4.0f) << "well above the 3-unit drop";
    EXPECT_FALSE(flagInTheAir) << "the flag ends with the touch, as he leaves the spring";
}

// --- moving platforms ---

// The shipped lift (MovingPlatform on its car, origin 2.35 under the deck) and moving
// platform (StickyPlatform on its deck), both at rest where placed, and bodies to touch them.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.build(scene(R"({"prefab": "LiftDesert", "position": [20, 0]},
          {"prefab": "MovingPlatformDesert", "position": [30, 0]},
          {"name": "Enemy Body", "tag": "Enemy", "position": [40, 5], "components": [
             {"class": "RigidBody", "gravityScale": 0}, {"class": "BoxCollider", "size": [0.5, 0.5]}]},
          {"name": "Crate", "position": [42, 5], "components": [
             {"class": "RigidBody", "gravityScale": 0}, {"class": "BoxCollider", "size": [0.5, 0.5]}]})"));
    }
    rt::GameObject& car() { return w.named("Car"); }
    rt::GameObject& deck() { return w.named("Deck"); }
    rt::Contact touch(rt::GameObject& platform, const std::string& other) {
        return contactFrom(platform, w.named(other), {{0, -1}});
    }

    GameWorld w;
};

TEST_F(PlatformTest, PickUpOnlyBodiesPastTheirHeightBound) {
    struct Case {
        const char* platform;
        float above;  // the other body's origin above the platform's
        bool picked;
    };
    const Case cases[] = {
        {"Car", 2.0f, false}, {"Car", 2.1f, false}, {"Car", 2.2f, true}, {"Car", -1.0f, false},
        {"Deck", 0.0f, false}, {"Deck", -0.3f, false},
        {"Deck", 0.01f, true},  // beside the deck but above its centre: a side touch picks it up too
    };
    for (const Case& c : cases) {
        rt::GameObject& platform = w.named(c.platform);
        rt::GameObject& body = w.named("Crate");
        body.setParent(nullptr);
        body.setPosition({platform.position().x + 1.5f, platform.position().y + c.above, 0});
        rt::Contact contact = touch(platform, "Crate");
        if (std::string(c.platform) == "Car")
            w.the<MovingPlatform>("Car").onContactEnter(contact);
        else
            w.the<StickyPlatform>("Deck").onContactEnter(contact);
        EXPECT_EQ(body.parent() == &platform, c.picked) << c.platform << " " << c.above;
        if (c.picked) {
            EXPECT_NEAR(body.position().y, platform.position().y + c.above, 1e-5) << "kept where it was";
        }
    }
}

TEST_F(PlatformTest, LeavingReleasesOnlyWhomEachPlatformReleases) {
    struct Case {
        const char* platform;
        const char* rider;
        bool released;
    };
    const Case cases[] = {
        {"Car", "PlayerObject", true}, {"Car", "Enemy Body", true}, {"Car", "Crate", false},
        {"Deck", "PlayerObject", true}, {"Deck", "Enemy Body", false}, {"Deck", "Crate", false},
    };
    for (const Case& c : cases) {
        rt::GameObject& platform = w.named(c.platform);
        rt::GameObject& rider = w.named(c.rider);
        rider.setParent(&platform);
        rt::Vec3 at = rider.position();
        rt::Contact contact = touch(platform, c.rider);
        if (std::string(c.platform) == "Car")
            w.the<MovingPlatform>("Car").onContactExit(contact);
        else
            w.the<StickyPlatform>("Deck").onContactExit(contact);
        EXPECT_EQ(rider.parent() == nullptr, c.released) << c.platform << " " << c.rider;
        EXPECT_NEAR(rider.position().x, at.x, 1e-5) << "released where it is";
        rider.setParent(nullptr);
    }
}

TEST_F(PlatformTest, StepsAcrossToTheNextPlatformWithoutBeingDropped) {
    rt::GameObject& player = w.named("PlayerObject");
    player.setParent(&deck());
    // He stands on the lift's car before his touch with the deck ends.
    player.setParent(&car());
    w.the<StickyPlatform>("Deck").onContactExit(touch(deck(), "PlayerObject"));
    EXPECT_EQ(player.parent(), &car()) << "leaving one platform does not take him off the next";
}

// The player standing on a shipped platform that its animation moves, high above the
// ground so that only the platform holds him.
TEST(MovingPlatforms, CarryThePlayerAlongAndLetHimWalkOff) {
    struct Case {
        const char* prefab;
        const char* carrier;  // the object he becomes a child of
        const char* playerAt;  // on its deck
        int framesToTheEnd;    // through the first pause and the move out
    };
    const Case cases[] = {
        {"MovingPlatformDesert", "Deck", "[20, 10.3]", 125},  // 4 to the right
        {"LiftTomb", "Car", "[20, 12.65]", 150},              // 4 up
    };
    for (const Case& c : cases) {
        GameWorld w;
        w.build(scene(std::string(R"({"prefab": ")") + c.prefab + R"(", "position": [20, 10]})", c.playerAt));
        rt::GameObject& player = w.named("PlayerObject");
        rt::GameObject& platform = w.named(c.carrier);
        w.frames(10);
        ASSERT_EQ(player.parent(), &platform) << c.prefab << ": he rides";
        rt::Vec3 start = player.position();
        rt::Vec3 platformStart = platform.position();
        w.frames(c.framesToTheEnd);
        rt::Vec3 moved = platform.position() - platformStart;
        EXPECT_NEAR(moved.x + moved.y, 4.0f, 0.01) << c.prefab << ": the platform went along its path";
        EXPECT_NEAR(player.position().x - start.x, moved.x, 0.05) << c.prefab;
        EXPECT_NEAR(player.position().y - start.y, moved.y, 0.05) << c.prefab;
        EXPECT_TRUE(testing_support::field<bool>(w.the<Hero>("PlayerObject"), "isGrounded"))
            << c.prefab << ": he stands on it all the way";
        // Walk off the end: released where he is, and he falls to the ground.
        w.the<Hero>("PlayerObject").BMovement(1);
        w.frames(60);
        EXPECT_EQ(player.parent(), nullptr) << c.prefab;
        EXPECT_LT(player.position().y, platform.position().y) << c.prefab << ": off it and falling";
    }
}

// --- pass-through ledges ---

class LedgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plank's top is at 2.5 + 0.156.
        w.build(scene(R"({"prefab": "LedgeOasis", "id": "ledge", "position": [4, 2.5]})"));
        w.frames(20);
        ledge = &w.the<PassThroughLedge>("Pass Zone");
    }
    bool passable() { return w.world().physics().ignored(*ledge->solid, *ledge->playerCollider); }
    rt::GameObject& player() { return w.named("PlayerObject"); }

    GameWorld w;
    PassThroughLedge* ledge = nullptr;
};

TEST_F(LedgeTest, BeginsWithThePlayersColliderAndItsOwnPairIgnored) {
    EXPECT_EQ(ledge->playerCollider.get(), player().getComponent<rt::Collider>().get());
    EXPECT_TRUE(w.world().physics().ignored(*ledge->solid, *ledge->passArea));
    EXPECT_FALSE(passable());
}

TEST_F(LedgeTest, TheJumpGoesUpThroughItAndLandsOnIt) {
    player().setPosition({4, 0.05f, 0});  // under the ledge, inside its zone
    w.frames(3);
    EXPECT_TRUE(passable()) << "inside the zone";
    w.the<Hero>("PlayerObject").BJump();
    w.frames(80);
    EXPECT_FALSE(passable()) << "solid again once he left the zone";
    EXPECT_NEAR(player().position().y, 2.5f + 0.156f, 0.05) << "standing on the ledge";
    // He walks off its end and drops to the ground; walking back under it is passing again.
    w.the<Hero>("PlayerObject").BMovement(1);
    w.frames(40);
    EXPECT_LT(player().position().y, 0.1f);
    w.the<Hero>("PlayerObject").BMovement(-1);
    while (player().position().x > 4.5f && w.world().frameCount() < 2000) w.frames(1);
    EXPECT_TRUE(passable());
}

TEST_F(LedgeTest, StaysPassableWhileHeIsInsideEvenFallingBackDownThroughIt) {
    player().setPosition({4, 0.05f, 0});
    w.frames(3);
    // A hop too low to clear the plank: his head goes up into it and he falls back.
    player().getComponent<rt::RigidBody>()->setVelocity({0, 8});
    bool alwaysPassable = true;
    float highestHead = 0;
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        alwaysPassable = alwaysPassable && passable();
        highestHead = std::max(highestHead, player().position().y + 1.7f);
    }
    EXPECT_GT(highestHead, 2.5f + 0.156f) << "his head went through the plank";
    EXPECT_TRUE(alwaysPassable);
    EXPECT_LT(player().position().y, 0.1f) << "back on the ground, not stuck in the ledge";
}

TEST_F(LedgeTest, EveryOtherBodyAlwaysLandsOnIt) {
    w.build(R"({"objects": [{"name": "Box", "position": [3.5, 5], "components": [
        {"class": "RigidBody", "fixedRotation": true}, {"class": "BoxCollider", "size": [0.5, 0.5]}]}]})");
    player().setPosition({4, 0.05f, 0});  // the player inside the zone makes it passable for him only
    w.frames(100);
    EXPECT_TRUE(passable());
    EXPECT_NEAR(w.named("Box").position().y, 2.5f + 0.156f + 0.25f, 0.03) << "the box rests on the plank";
}

}  // namespace

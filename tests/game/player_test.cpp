// The player on the ground: the left edge, the ground check, jumps, drifting after the
// control is let go, the walk-off past the goal flag, and the three weapons.
#include <gtest/gtest.h>

#include <cmath>

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"
#include "game/projectiles/GunBullet.h"
#include "game/projectiles/PlayerRocket.h"
#include "game/projectiles/RifleBullet.h"
#include "runtime/anim/Animator.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Each test starts with the player already at rest on the ground. One frame is 0.02 s in these
// tests, so 60 frames are 1.2 s. The ground box is 80 wide around x = 20, so it spans x from -20
// to 60 with its top at y = 0; a test that moves the player beyond that has no floor under him.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The literal ends in a comma because kBanks supplies the next entries of the objects
        // array before the last string closes it.
        w.build(std::string(R"({"objects": [
          {"id": "ground", "name": "Ground", "tag": "Ground", "layer": "Ground", "position": [20, -0.5],
           "components": [{"class": "BoxCollider", "size": [80, 1]}]},
          {"id": "flag", "name": "Goal Flag", "position": [40, 0]},
          {"prefab": "Player", "id": "player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}},)") +
                testing_support::kBanks + "]}");
        w.frames(30);  // settle on the ground
    }
    Hero& player() { return w.the<Hero>("PlayerObject"); }
    rt::RigidBody& body() { return *player().rigidBody; }
    rt::Animator& anim() { return *player().animator; }
    rt::Vec3 pos() { return w.named("PlayerObject").position(); }
    bool grounded() { return testing_support::field<bool>(player(), "isGrounded"); }

    GameWorld w;
};

TEST_F(PlayerTest, IsPutBackAtTheLeftEdgeWithZCleared) {
    w.named("PlayerObject").setPosition({-12.5f, 1.0f, 3.0f});
    w.steps(1);
    EXPECT_EQ(pos().x, -12.0f);
    EXPECT_EQ(pos().z, 0.0f);
    EXPECT_NEAR(pos().y, 1.0f, 0.05f) << "y is kept";
    // x = 200 lies far beyond the end of the ground, so he is falling by now; that is why a single
    // step is run and y is not checked.
    w.named("PlayerObject").setPosition({200.0f, 1.0f, 0});
    w.steps(1);
    EXPECT_NEAR(pos().x, 200.0f, 1e-3) << "no limit on the right";
}

TEST_F(PlayerTest, IsNeverGroundedWhileRising) {
    w.steps(1);
    EXPECT_TRUE(grounded()) << "standing on the ground";
    // At 0.5 units a second he rises about 0.01 in one step, so he is still practically touching
    // the ground when the check says no: upward motion counts, not the distance.
    body().setVelocity({0, 0.5f});
    w.steps(1);
    EXPECT_FALSE(grounded());
}

TEST_F(PlayerTest, AnAxisJumpPushesTwiceInOneStepAndTheControlOnce) {
    // The step starts from rest, so the expected speed is that of one 0.02 s step: each push adds
    // F / m * dt, and gravity takes its share g * dt in the same step. The body's gravity scale is
    // part of g, so the sum holds for whatever the prefab sets.
    const float g = -9.81f * body().gravityScale(), dt = 0.02f, F = player().movement.jumpForce, m = body().mass();
    struct Case {
        const char* how;
        int pushes;
    };
    for (Case c : {Case{"axis", 2}, Case{"control", 1}}) {
        w.frames(30);
        w.world().audio().clearRecord();
        ASSERT_TRUE(grounded()) << c.how;
        if (std::string(c.how) == "axis") w.world().input().setAxis("Vertical", 1);
        else player().BJump();
        w.steps(1);
        // The axis goes back to 0 before further frames run, or it would stay held and could make
        // him jump again after landing.
        w.world().input().setAxis("Vertical", 0);
        EXPECT_NEAR(body().velocity().y, c.pushes * F / m * dt + g * dt, 0.05f) << c.how;
        EXPECT_EQ(w.sounds(), std::vector<std::string>(static_cast<size_t>(c.pushes), "AudioManager.jump@1.00")) << c.how;
        w.frames(120);  // land again
    }
}

TEST_F(PlayerTest, TheControlDoesNothingInTheAirOrWhenDead) {
    player().BJump();
    w.steps(3);
    float vy = body().velocity().y;
    ASSERT_GT(vy, 0);
    player().BJump();  // in the air
    w.steps(1);
    // Without a second push gravity alone acts, so the upward speed must have dropped since vy was
    // read; a jump that worked would have raised it.
    EXPECT_LT(body().velocity().y, vy);
    // He must land before his health goes to 0. In the air the jump would be silent anyway, and
    // the check would prove nothing about being dead.
    w.frames(120);
    player().health.points = 0;
    w.world().audio().clearRecord();
    player().BJump();
    player().BMovement(1);
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_EQ(player().movement.direction, 1.0f) << "the control only stores its value while dead";
}

TEST_F(PlayerTest, ALetGoInTheAirDriftsAtThirtyPercentUntilLanding) {
    player().BMovement(1);
    w.steps(10);
    EXPECT_NEAR(body().velocity().x, player().movement.movementSpeed, 1e-4);
    player().BJump();
    w.steps(3);
    // The order matters: full speed first, then the jump, and the release only once he is off the
    // ground, so that the factor of 0.3 applies to a known speed.
    player().BStopMove();
    w.steps(5);
    EXPECT_FALSE(grounded());
    EXPECT_NEAR(body().velocity().x, 0.3f * player().movement.movementSpeed, 1e-4);
    w.frames(100);
    EXPECT_TRUE(grounded());
    EXPECT_EQ(player().movement.direction, 0.0f);
    EXPECT_EQ(body().velocity().x, 0.0f) << "stops at once on landing";
}

TEST_F(PlayerTest, TheFacingFollowsTheControlWhileHeldAndTheAxisOtherwise) {
    float scale = w.named("PlayerObject").localScale().x;
    w.world().input().setAxis("Horizontal", -1);
    w.steps(2);
    EXPECT_FALSE(player().movement.facingRight);
    EXPECT_EQ(w.named("PlayerObject").localScale().x, -scale);
    player().BMovement(0.5f);  // the control wins while held
    w.steps(2);
    EXPECT_TRUE(player().movement.facingRight);
    // Both inputs are cleared before the next step runs. With the axis still at -1 the release
    // would hand the facing back to it and turn him left.
    player().BStopMove();
    w.world().input().setAxis("Horizontal", 0);
    w.steps(3);
    EXPECT_TRUE(player().movement.facingRight) << "Flip(0) keeps the facing";
}

TEST_F(PlayerTest, PastTheFlagHeStandsThreeSecondsThenWalksOffRight) {
    // He is placed one unit past the flag at x = 40, so the wait begins without a walk up to it.
    // After 149 frames he is 0.02 s short of three seconds; the three frames that follow bring him
    // to 3.04 s, enough to start walking whatever the rounding of the sum.
    w.named("PlayerObject").setPosition({41, 0.05f, 0});
    w.frames(149);  // 2.98 s of frames
    EXPECT_TRUE(player().movement.facingRight);
    EXPECT_EQ(body().velocity().x, 0.0f);
    EXPECT_NEAR(pos().x, 41.0f, 0.05f);
    w.frames(3);
    EXPECT_EQ(player().movement.direction, 1.0f);
    EXPECT_NEAR(body().velocity().x, player().movement.movementSpeed, 1e-3);
    EXPECT_EQ(anim().getFloat("speed"), 1.0f);
}

// One row per weapon. The layer is the animator layer whose weight of 1 puts that weapon in hand,
// the sound is written as source.clip@volume, and the offsets are added to the muzzle position.
// The two sides are listed separately because y differs too, so one is not the mirror of the
// other.
struct WeaponCase {
    int layer;
    const char* sound;
    rt::Vec3 offsetRight;
    rt::Vec3 offsetLeft;
};

TEST_F(PlayerTest, EachWeaponFiresItsShotFromTheMuzzleInTheFacedDirection) {
    const WeaponCase cases[] = {
        {1, "AudioManager.gun_1@0.60", {1.0f, 0.05f, 0}, {-1.0f, 0, 0}},
        {2, "AudioManager.gun_2@0.60", {1.2f, 0.03f, 0}, {-1.2f, 0.01f, 0}},
        {3, "AudioPickUp.rpgrelees@1.00", {1.65f, 0.1f, 0}, {-1.65f, 0.125f, 0}},
    };
    player().weapons.rpgNumber = 5;
    for (const WeaponCase& c : cases) {
        for (bool right : {true, false}) {
            for (int l = 1; l <= 3; ++l) anim().setLayerWeight(l, l == c.layer ? 1.0f : 0.0f);
            // Turning takes one step with the axis held. It is skipped when he already faces the
            // right way, and the axis is cleared so that he does not walk on.
            if (player().movement.facingRight != right) {
                w.world().input().setAxis("Horizontal", right ? 1.0f : -1.0f);
                w.steps(1);
                w.world().input().setAxis("Horizontal", 0);
            }
            w.frames(60);  // past the fire gap, for the launcher
            w.world().audio().clearRecord();
            rt::Vec3 muzzle = player().weapons.muzzle->position();
            size_t before = w.world().objects().size();
            player().BAttack();
            ASSERT_EQ(w.world().objects().size(), before + 1) << "layer " << c.layer;
            rt::GameObject& shot = *w.world().objects().back();
            rt::Vec3 expected = muzzle + (right ? c.offsetRight : c.offsetLeft);
            EXPECT_NEAR(shot.position().x, expected.x, 1e-5) << c.layer << right;
            EXPECT_NEAR(shot.position().y, expected.y, 1e-5) << c.layer << right;
            EXPECT_EQ(shot.rotation().z, right ? 0.0f : 180.0f);
            auto* p = shot.getComponent<Projectile>().get();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->direction, (right ? rt::Vec2{1, 0} : rt::Vec2{-1, 0}));
            bool rightClass = c.layer == 1   ? dynamic_cast<GunBullet*>(p) != nullptr
                              : c.layer == 2 ? dynamic_cast<RifleBullet*>(p) != nullptr
                                             : dynamic_cast<PlayerRocket*>(p) != nullptr;
            EXPECT_TRUE(rightClass) << "layer " << c.layer;
            EXPECT_EQ(w.sounds(), std::vector<std::string>{c.sound});
        }
    }
}

TEST_F(PlayerTest, RocketsWaitForTheGapAndAreCounted) {
    anim().setLayerWeight(3, 1);
    player().weapons.rpgNumber = 2;
    w.frames(60);  // fireTimer past the gap
    size_t before = w.world().objects().size();
    player().BAttack();
    EXPECT_EQ(player().weapons.rpgNumber, 1);
    w.frames(5);  // 0.1 s later
    player().BAttack();
    EXPECT_EQ(player().weapons.rpgNumber, 1) << "the second attack only sets the trigger";
    EXPECT_EQ(w.world().objects().size(), before + 1);
    // With a gun in hand the gap still resets, and no rocket is counted.
    anim().setLayerWeight(3, 0);
    anim().setLayerWeight(1, 1);
    w.frames(60);
    player().BAttack();
    EXPECT_EQ(player().weapons.rpgNumber, 1);
    size_t afterGun = w.world().objects().size();
    // No frames run between the gun attack and the next one, so the fire timer is still where the
    // gun left it and the launcher has to wait although it has a rocket.
    anim().setLayerWeight(1, 0);
    anim().setLayerWeight(3, 1);
    player().BAttack();
    EXPECT_EQ(w.world().objects().size(), afterGun) << "the gap was reset by the gun attack";
    // No weapon at all: only the trigger.
    anim().setLayerWeight(3, 0);
    w.frames(60);
    size_t none = w.world().objects().size();
    player().BAttack();
    EXPECT_EQ(w.world().objects().size(), none);
    // The count in none is taken before these frames, so it must stay the same through them; had
    // the gun worked in a dead hand, it would be one higher.
    player().health.points = 0;
    w.frames(60);
    anim().setLayerWeight(1, 1);
    player().BAttack();
    EXPECT_EQ(w.world().objects().size(), none) << "a dead player does not shoot";
}

TEST_F(PlayerTest, KeyBAttacksOncePerPress) {
    anim().setLayerWeight(1, 1);
    size_t before = w.world().objects().size();
    w.world().input().keyDown("B");
    w.frames(1);
    w.frames(3);  // held: no new press
    w.world().input().keyUp("B");
    EXPECT_EQ(w.world().objects().size(), before + 1);
}

// Hold to fire: a held key, gamepad button ("B") or on-screen fire button repeats the
// attack seven times a second; off, as in a new game, holding fires once. Shots are
// counted by their sounds.
TEST_F(PlayerTest, AHeldFireControlRepeatsOnlyWithHoldToFire) {
    anim().setLayerWeight(1, 1);
    struct Case {
        float setting;
        bool onScreen;
        size_t shots;  // in 0.9 s of holding
    } cases[] = {
        {0, false, 1}, {0, true, 1},  // one per press, as always
        {1, false, 7}, {1, true, 7},  // the press and a repeat every 1/7 s: 6 more by 0.857 s
    };
    for (const Case& c : cases) {
        w.store().setFloat(key::holdToFire, c.setting);
        w.world().audio().clearRecord();
        if (c.onScreen) player().BAttack();
        else w.world().input().keyDown("B");
        w.frames(45);
        if (c.onScreen) player().BStopAttack();
        else w.world().input().keyUp("B");
        w.frames(50);  // let go: no more
        std::vector<std::string> shots(c.shots, "AudioManager.gun_1@0.60");
        EXPECT_EQ(w.sounds(), shots) << "setting " << c.setting << (c.onScreen ? " on-screen" : " key");
    }
}

TEST_F(PlayerTest, TheRocketShowsInTheLauncherFromJustBeforeTheGap) {
    anim().setLayerWeight(3, 1);
    player().weapons.rpgNumber = 1;
    player().weapons.fireInterval = 1.0f;
    w.frames(1);
    player().BAttack();  // fireTimer back to 0 once the gap had passed: not yet, so nothing
    w.frames(60);
    player().BAttack();  // fires; timer 0
    w.frames(1);
    EXPECT_FALSE(player().weapons.rocketInHand->activeSelf()) << "no rocket left";
    // A rocket is available again from here, so time alone decides whether it shows: 39 frames
    // after the shot are 0.78 s, short of 0.8, and 41 are 0.82 s.
    player().weapons.rpgNumber = 1;
    w.frames(38);  // 0.78 s
    EXPECT_FALSE(player().weapons.rocketInHand->activeSelf());
    w.frames(2);  // 0.82 s: within 0.2 s of the gap
    EXPECT_TRUE(player().weapons.rocketInHand->activeSelf());
}

TEST(SoundBanks, NamesMatchExactlyAndEachPlaySetsItsVolume) {
    GameWorld w;
    w.build(std::string(R"({"objects": [)") + testing_support::kBanks + "]}");
    w.frames(1);
    PlayerSoundBank::PlaySound(w.world(), "gun_1");
    PlayerSoundBank::PlaySound(w.world(), "hit");
    // Jump with a capital and rpg match no clip. They are passed over without a record, which is
    // why played[2] below is the lower-case jump.
    PlayerSoundBank::PlaySound(w.world(), "Jump");
    PlayerSoundBank::PlaySound(w.world(), "rpg");
    PlayerSoundBank::PlaySound(w.world(), "");
    PlayerSoundBank::PlaySound(w.world(), "jump");
    // The hit at 1.00 right after gun_1 at 0.60 shows that a lowered volume does not stick to the
    // sounds that follow.
    EXPECT_EQ(w.sounds(), (std::vector<std::string>{"AudioManager.gun_1@0.60", "AudioManager.hit@1.00",
                                                    "AudioManager.jump@1.00"}));
    const auto& played = w.world().audio().played();
    EXPECT_EQ(played[0].clip, "A_10");
    EXPECT_EQ(played[2].clip, "A_12");
    // Sound off: the bank's player is disabled and everything falls silent.
    w.named("Player Sounds").getComponent<rt::SoundPlayer>()->setEnabled(false);
    PlayerSoundBank::PlaySound(w.world(), "jump");
    EXPECT_EQ(played.size(), 3u);
}

}  // namespace

// What touches do to the player: the damage table, invulnerability and blinking,
// pickups, hearts, kill zones, checkpoints and stomping, and the health bar.
#include <gtest/gtest.h>

#include "game/enemies/Beetle.h"
#include "game/enemies/Scorpion.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/CoinCounter.h"
#include "game/player/HealthBar.h"
#include "game/player/Hero.h"
#include "runtime/anim/Animator.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Stands a player on flat ground, lets tagged objects touch him, and checks what changes in his
// health, blink, weapon layers, the store and the sounds. touch() builds a trigger on top of him,
// runs one physics step and returns a reference that is empty if the touch destroyed the object.
// Invulnerability from one touch carries over to the next, so a test that needs several hits has
// to clear it. The continue and health bar tests build worlds of their own, since they need a
// different start.
class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.build(std::string(R"({"objects": [
          {"id": "ground", "name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
           "components": [{"class": "BoxCollider", "size": [200, 1]}]},
          {"id": "flag", "name": "Goal Flag", "position": [90, 0]},
          {"prefab": "Player", "id": "player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}},
          {"name": "Coins", "tag": "CoinDisp", "components": [{"class": "Coin_Score"}]},)") +
                testing_support::kBanks + "]}");
        // The ground's top is at y = 0 (centre -0.5, height 1) and the player starts 0.05 above
        // it. These frames let him settle, and the record is cleared afterwards so that tests see
        // only the sounds they cause.
        w.frames(20);
        w.world().audio().clearRecord();
    }
    Hero& player() { return w.the<Hero>("PlayerObject"); }
    // Something with the tag touching the player as a trigger, by the next physics step.
    rt::ObjectRef touch(const std::string& tag, const std::string& name = "Thing") {
        rt::Vec3 p = w.named("PlayerObject").position();
        // With radius 0.3 and its centre 0.9 above his position, the circle spans 0.6 to 1.2 over
        // his feet, so it meets him and not the ground.
        w.build(R"({"objects": [{"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
                std::to_string(p.x) + ", " + std::to_string(p.y + 0.9f) +
                R"(], "components": [{"class": "CircleCollider", "radius": 0.3, "isTrigger": true}]}]})");
        // Looked up before the step, because the touch may destroy the object and a later lookup
        // would find nothing.
        rt::ObjectRef thing = w.world().findByName(name);
        w.steps(1);
        return thing;
    }
    GameWorld w;
};

struct Hit {
    const char* tag;
    float health;  // after a touch at 50
    bool destroyed;
    bool invulnerable;
    bool hitSound;
};

TEST_F(DamageTest, EachTagDoesWhatTheDamageTableSays) {
    // Tags are told apart by case: ERPG costs 10 and is used up, Erpg costs 10 but stays, and ERPg
    // does nothing. The death tag sets health to 0 without starting a blink.
    const Hit hits[] = {
        {"EBullet1", 43, true, true, true}, {"EBullet2", 43, true, true, true}, {"ERPG", 40, true, true, true},
        {"Smock", 43, false, true, true},   {"fire", 40, false, true, true},    {"Erpg", 40, false, true, true},
        {"death", 0, false, false, false},  {"SHeart", 60, true, false, false}, {"ERPg", 50, false, false, false},
    };
    for (const Hit& h : hits) {
        player().health.points = 50;
        // Without this reset the blink from one row would make the next row's shot pass through
        // him.
        player().health.invulnerable = false;
        w.world().audio().clearRecord();
        rt::ObjectRef thing = touch(h.tag);
        EXPECT_FLOAT_EQ(player().health.points, h.health) << h.tag;
        EXPECT_EQ(!thing, h.destroyed) << h.tag;
        EXPECT_EQ(player().health.invulnerable, h.invulnerable) << h.tag;
        bool hit = false;
        for (const auto& s : w.sounds()) hit = hit || s == "AudioManager.hit@1.00";
        EXPECT_EQ(hit, h.hitSound) << h.tag;
        // Things that survive their touch, such as fire, would still overlap him in the next row,
        // so they are removed and a step is run before it.
        if (thing) w.world().destroy(*thing);
        w.steps(1);
    }
}

TEST_F(DamageTest, AKillingShotPlaysNoHitButStillStartsTheBlink) {
    player().health.points = 5;
    rt::ObjectRef shot = touch("EBullet1");
    // 5 - 7 = -2: health is not held at 0, so a check for death cannot rely on exactly 0.
    EXPECT_FLOAT_EQ(player().health.points, -2);
    EXPECT_FALSE(shot);
    EXPECT_TRUE(player().health.invulnerable);
    EXPECT_TRUE(w.sounds().empty());
}

TEST_F(DamageTest, WhileBlinkingShotsPassAndPickupsStayButKillZonesStillKill) {
    touch("EBullet1", "First");
    ASSERT_TRUE(player().health.invulnerable);
    w.frames(50);  // one second later
    rt::ObjectRef second = touch("EBullet1", "Second");
    EXPECT_TRUE(second) << "passes through and flies on";
    // 100 - 7 = 93: the first shot counted, the second did not.
    EXPECT_FLOAT_EQ(player().health.points, 93);
    rt::ObjectRef coin = touch("Coin", "Coin");
    EXPECT_TRUE(coin) << "a coin touched while blinking stays";
    EXPECT_EQ(w.the<CoinCounter>("Coins").coinScore, 0.0f);
    touch("death", "Pit");
    EXPECT_EQ(player().health.points, 0.0f);
}

TEST_F(DamageTest, TheBlinkLastsTwoAndAHalfSecondsWithTheHurtLookFirst) {
    touch("Smock");
    w.steps(1);  // the blink runs in the player's physics step
    rt::Animator& anim = *player().animator;
    auto shown = [&] { return player().health.spritePieces[0]->visible(); };
    EXPECT_EQ(anim.layerWeight(4), 1.0f);
    EXPECT_FALSE(shown()) << "hidden in the first 0.07 s";
    w.steps(4);  // 0.1 s
    EXPECT_TRUE(shown());
    // 1 + 4 + 23 = 28 steps of 0.02 s make 0.56 s, the first step past the 0.55 s mark.
    w.steps(23);  // 0.56 s
    EXPECT_EQ(anim.layerWeight(4), 0.0f) << "the hurt look ends after 0.55 s";
    // 128 steps since the touch make 2.56 s, just past the end of the blink.
    w.steps(100);
    EXPECT_FALSE(player().health.invulnerable);
    EXPECT_TRUE(shown());
}

// Reduced flashing: he stays in sight, half transparent where he would vanish; the
// setting switched off mid-blink (from the pause screen) blinks him out as before.
TEST_F(DamageTest, WithReducedFlashingTheBlinkIsHalfTransparent) {
    // The blink lambda captures this pointer by reference, so it must not be called until the
    // pointer is set after the touch below.
    rt::SpriteRenderer* sprite = nullptr;
    // Over 0.2 s of physics steps: hidden, half transparent and opaque steps seen.
    auto blink = [&](int& hidden, int& half, int& opaque) {
        hidden = half = opaque = 0;
        // 0.07 s is 3.5 steps, so ten steps are enough to see him both ways, and each look is
        // expected in at least three of them.
        for (int i = 0; i < 10; ++i) {
            w.steps(1);
            if (!sprite->visible()) ++hidden;
            else if (sprite->color.a == 0.5f) ++half;
            else if (sprite->color.a == 1) ++opaque;
        }
    };
    w.store().setFloat(key::reducedFlashing, 1);
    touch("Smock");
    w.steps(1);
    sprite = player().health.spritePieces[0].get();
    EXPECT_TRUE(sprite->visible());
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f) << "the first 0.07 s";
    int hidden, half, opaque;
    blink(hidden, half, opaque);
    EXPECT_EQ(hidden, 0);
    EXPECT_GE(half, 3);
    EXPECT_GE(opaque, 3);

    // The setting is looked at while the blink runs, not just when it starts, so the change shows
    // without a new hit.
    w.store().setFloat(key::reducedFlashing, 0);
    blink(hidden, half, opaque);
    EXPECT_GE(hidden, 3);
    EXPECT_EQ(half, 0) << "shown again means opaque";
    EXPECT_GE(opaque, 3);
    // 151 steps since the touch are about 3 s, so the blink is over. It must leave him both
    // visible and opaque, whichever look it used last.
    w.steps(130);
    EXPECT_FALSE(player().health.invulnerable);
    EXPECT_TRUE(sprite->visible());
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
}

TEST_F(DamageTest, HeartsHealByTenUpToAHundred) {
    // The limit applies to the sum: 95 + 10 stops at 100, and 150 is even brought down to 100.
    for (auto [before, after] : {std::pair{95.0f, 100.0f}, {100.0f, 100.0f}, {150.0f, 100.0f}, {40.0f, 50.0f}}) {
        player().health.points = before;
        touch("SHeart");
        EXPECT_FLOAT_EQ(player().health.points, after) << before;
    }
}

TEST_F(DamageTest, CoinsAreCountedOnTheDisplay) {
    touch("Coin", "C1");
    touch("Coin", "C2");
    EXPECT_EQ(w.the<CoinCounter>("Coins").coinScore, 2.0f);
    EXPECT_FALSE(w.world().findByName("C1"));
}

TEST_F(DamageTest, WeaponPickupsSwitchLayersAndRocketsAddUp) {
    rt::Animator& anim = *player().animator;
    player().weapons.rpgNumber = 3;
    touch("Gun_22");
    // 3 + 4 = 7: the pickup adds four rockets to those he has. Gun_11 then changes the layer but
    // leaves the count alone.
    EXPECT_EQ(player().weapons.rpgNumber, 7);
    EXPECT_EQ(anim.layerWeight(3), 1.0f);
    touch("Gun_11");
    EXPECT_EQ(player().weapons.rpgNumber, 7);
    EXPECT_EQ(anim.layerWeight(3), 0.0f);
    EXPECT_EQ(anim.layerWeight(2), 1.0f);
    EXPECT_EQ(anim.layerWeight(1), 0.0f);
    player().health.invulnerable = true;
    touch("Gun_00");
    EXPECT_EQ(anim.layerWeight(1), 1.0f) << "weapons are picked up while blinking too";
}

TEST_F(DamageTest, CheckpointsStoreTheReturnPointAndTheWeapon) {
    rt::Animator& anim = *player().animator;
    struct Case {
        const char* tag;
        float l1, l2, l3;
        float dx;
        int code;
    };
    // edgeR stores a point 4 to the left of him and edgeL 4 to the right. The code is not simply a
    // layer at full weight: with layers 1 and 2 both at 1 it is 2, and layer 1 at 1 beside layer 3
    // at 0.5 gives 0.
    for (Case c : {Case{"edgeR", 0, 1, 0, -4, 2}, Case{"edgeL", 1, 0, 0, 4, 1}, Case{"edgeR", 1, 1, 0, -4, 2},
                   Case{"edgeR", 0, 0, 1, -4, 3}, Case{"edgeL", 0, 0, 0, 4, 0}, Case{"edgeR", 1, 0, 0.5f, -4, 0}}) {
        anim.setLayerWeight(1, c.l1);
        anim.setLayerWeight(2, c.l2);
        anim.setLayerWeight(3, c.l3);
        rt::Vec3 p = w.named("PlayerObject").position();
        touch(c.tag);
        EXPECT_FLOAT_EQ(w.store().getFloat("xposition"), p.x + c.dx) << c.tag;
        EXPECT_NEAR(w.store().getFloat("yposition"), p.y, 0.02f);
        EXPECT_EQ(w.store().getInt("LayerWeight"), c.code) << c.l1 << c.l2 << c.l3;
        w.world().destroy(w.named("Thing"));
        w.steps(1);
    }
}

TEST_F(DamageTest, AContinueDropsHimAboveTheCheckpointWithItsWeapon) {
    // The store has to be filled before the player is built, which the fixture's own player no
    // longer allows. This world has no ground, so only one frame is run before his position is
    // read.
    GameWorld again;
    again.store().setFloat("adson", 1);
    again.store().setFloat("xposition", 96);
    again.store().setFloat("yposition", 2);
    again.store().setInt("LayerWeight", 2);
    again.build(R"({"objects": [{"id": "flag", "name": "Goal Flag", "position": [190, 0]},
        {"prefab": "Player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}}]})");
    again.frames(1);
    rt::Vec3 p = again.named("PlayerObject").position();
    EXPECT_NEAR(p.x, 96, 0.01);
    // The stored height 2 plus 5; the tolerance leaves room for one frame of falling.
    EXPECT_NEAR(p.y, 7, 0.05);
    EXPECT_EQ(again.the<Hero>("PlayerObject").animator->layerWeight(2), 1.0f);
    // The continue is used up by this start, so the flag does not carry over to the next one.
    EXPECT_EQ(again.store().getFloat("adson"), 0.0f);
    EXPECT_EQ(again.store().getFloat("SolderDied"), 0.0f);
}

TEST(HealthBar, SlidesAlongItsAnchorWithHealth) {
    GameWorld w;
    w.build(R"({"objects": [{"id": "flag", "name": "Goal Flag", "position": [90, 0]},
        {"prefab": "Player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag"}}},
        {"id": "anchor", "name": "Anchor", "position": [200, 30]},
        {"name": "Bar", "components": [{"class": "HealthBare", "image": "anchor"}]}]})");
    // The factor rises by 0.0139 per health point from -0.14: 50 gives -0.14 + 0.695 = 0.555,
    // which puts the bar at x = 111 for an anchor at 200. It multiplies the anchor's own x, while
    // y is taken over unchanged.
    for (auto [health, factor] : {std::pair{50.0f, 0.555f}, {100.0f, 1.25f}, {0.0f, -0.14f}}) {
        w.the<Hero>("PlayerObject").health.points = health;
        w.frames(1);
        EXPECT_NEAR(w.named("Bar").position().x, 200 * factor, 1e-3) << health;
        EXPECT_EQ(w.named("Bar").position().y, 30.0f);
    }
}

}  // namespace

namespace {

TEST_F(DamageTest, LandingOnAWalkerStompsItAndASideTouchHurts) {
    // From above: the contact normal points up at the player.
    w.build(R"({"objects": [{"prefab": "Beetle", "name": "Below", "position": [6, 0.05]}]})");
    w.named("PlayerObject").setPosition({6.4f, 3, 0});
    w.world().audio().clearRecord();
    w.steps(40);
    // The stomp takes the walker's health far below 0, and the landing costs the player nothing.
    EXPECT_EQ(w.the<Beetle>("Below").health, -200.0f);
    EXPECT_FLOAT_EQ(player().health.points, 100);
    bool stomp = false;
    for (const auto& s : w.sounds()) stomp = stomp || s == "EnemySounds.tb3ij@0.80";
    EXPECT_TRUE(stomp);
    // From the side: the walker walks into him.
    w.build(R"({"objects": [{"prefab": "Scorpion", "name": "Side", "position": [-3, 0.05]}]})");
    w.named("PlayerObject").setPosition({-1.5f, 0.05f, 0});
    w.world().audio().clearRecord();
    // 120 steps are 2.4 s, shorter than the 2.5 s blink, so a second bump cannot count within this
    // run.
    w.steps(120);
    EXPECT_FLOAT_EQ(player().health.points, 95) << "one bump costs 5; the blink keeps off the rest";
    EXPECT_GT(w.the<Scorpion>("Side").health, 0.0f);
}

}  // namespace

// The soldier, the mummy and the vehicle with the shipped templates and the real player:
// the firing zone, the weapon cycles, turning, hits, death, and the sight area.
//
// Scenes have no ground and no gravity on the enemy or the player, so both stay exactly
// where they are put and the offsets between them are the ones written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/ArmedEnemy.h"
#include "game/enemies/Soldier.h"
#include "game/player/Hero.h"
#include "game/projectiles/Projectile.h"
#include "runtime/anim/Animator.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;
using Heading = ArmedEnemy::Heading;

namespace {

constexpr Heading kPlus = Heading::PlusX, kMinus = Heading::MinusX;
constexpr rt::Vec2 kAt{30, 0};          // where the enemy stands, clear of the level's left edge
constexpr rt::Vec2 kFarAway{-20, 30};  // a player out of every zone and turning rule

// std::to_string writes six decimals, so an offset such as 0.79f reaches the scene text rounded to
// a millionth. That is finer than the 1e-5 tolerance of the position checks.
std::string num(float v) { return std::to_string(v); }

// One enemy from its template at `at`, the player at an offset from it, and whatever
// else the test adds (objects of scene text, comma first).
struct Scene {
    // The prefab name serves twice: it picks the template and it is the name the enemy is looked
    // up by afterwards. The player's place is worked out from `at`, so moving the enemy keeps the
    // offset: with `at` y of -10.05 and an offset y of 30 the player is put at 19.95.
    Scene(const char* prefab, rt::Vec2 playerOffset, const std::string& extra = "", rt::Vec2 at = kAt)
        : name(prefab) {
        // The ids "enemy" and "player" are what objects in `extra` refer to. `extra` goes in last,
        // directly before the closing bracket, so an empty string still leaves valid scene text
        // and a filled one has to bring its own leading comma.
        w.build(std::string(R"({"objects": [)") + testing_support::kBanks + R"(,
          {"id": "flag", "name": "Goal Flag", "position": [100, 0]},
          {"prefab": "Player", "id": "player", "position": [)" +
                num(at.x + playerOffset.x) + ", " + num(at.y + playerOffset.y) + R"(],
           "set": {"PlayerScript": {"EndFlag": "flag"}, "RigidBody": {"gravityScale": 0}}},
          {"prefab": ")" + prefab + R"(", "id": "enemy", "position": [)" + num(at.x) + ", " + num(at.y) + R"(],
           "set": {"RigidBody": {"gravityScale": 0}}})" +
                extra + "]}");
    }

    // The enemy is looked up afresh on every call and its component is dereferenced unchecked.
    // Once the enemy may have been removed, ask enemyPresent() instead, which goes to the world
    // without needing the object.
    ArmedEnemy& enemy() { return *w.named(name).getComponent<ArmedEnemy>(); }
    bool enemyPresent() { return static_cast<bool>(w.world().findByName(name)); }
    rt::GameObject& body() { return w.named(name); }
    rt::Animator& anim() { return *body().getComponent<rt::Animator>(); }
    rt::RigidBody& rigidbody() { return *body().getComponent<rt::RigidBody>(); }
    Hero& player() { return w.the<Hero>("PlayerObject"); }
    // Returns a reference into the component, so tests write private state through it as well as
    // read it. The name has to match the registered field as spelled there, "wepenTimer" included.
    float& value(const char* f) { return field<float>(enemy(), f); }
    // ChangeDirection flips whatever heading there is, so it is called just when the heading
    // differs. Asking for the present heading leaves the drawing and its scale alone.
    void face(Heading h) {
        if (enemy().heading() != h) enemy().ChangeDirection();
    }
    // The offset counts from the enemy, not from where the player is now, so repeating a call puts
    // the player in the same place.
    void movePlayerBy(rt::Vec2 offset) {
        rt::Vec3 e = body().position();
        w.named("PlayerObject").setPosition({e.x + offset.x, e.y + offset.y, 0});
    }
    // Matches the whole text of an entry, the part after the @ included, so a sound played with
    // another number there does not count.
    int count(const std::string& sound) {
        auto s = w.sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), sound));
    }

    GameWorld w;
    std::string name;
};

// Objects of one name as they appear, whether or not they are still there later.
class Spawns {
public:
    // The first fresh() marks what the scene already holds as seen and drops the result. A Spawns
    // made after a step therefore ignores what that step created, so the point of construction
    // decides what counts as new.
    Spawns(GameWorld& w, std::string name) : w_(w), name_(std::move(name)) { fresh(); }
    // The objects of that name made since the last call.
    std::vector<rt::GameObject*> fresh() {
        // Objects already destroyed are passed over and not remembered, so one that comes and goes
        // between two calls is never reported. Tests that need the moment of a shot call this
        // after every step. The pointers belong to the world; read them before stepping on.
        std::vector<rt::GameObject*> out;
        for (rt::GameObject* o : w_.world().objects()) {
            if (o->destroyed() || o->name() != name_) continue;
            if (std::find(seen_.begin(), seen_.end(), o->ref()) != seen_.end()) continue;
            seen_.push_back(o->ref());
            out.push_back(o);
        }
        return out;
    }

private:
    GameWorld& w_;
    std::string name_;
    std::vector<rt::ObjectRef> seen_;
};

// Measured from kAt, not from the `at` given to a Scene, so the helpers built on it fit scenes
// that leave the enemy at its default place.
std::string position(rt::Vec2 fromEnemy) {
    return "[" + num(kAt.x + fromEnemy.x) + ", " + num(kAt.y + fromEnemy.y) + "]";
}

// A stationary object of a template, at an offset from the enemy (shots fly only once
// their shooter hands them a direction).
std::string placed(const char* prefab, rt::Vec2 fromEnemy) {
    return std::string(R"(, {"prefab": ")") + prefab + R"(", "position": )" + position(fromEnemy) + "}";
}

std::string marker(const char* tag) {
    // The box is 3 high and its offset lifts it by half of that, so it rises from the enemy's own
    // position and overlaps it from the first step, with no walking needed.
    return std::string(R"(, {"name": "Marker", "tag": ")") + tag + R"(", "layer": "Marker", "position": )" +
           position({0, 0}) + R"(, "components": [{"class": "BoxCollider", "size": [0.5, 3],
           "offset": [0, 1.5], "isTrigger": true}]})";
}

// --- facing and walking ---

TEST(ArmedEnemies, TheDrawingFacesTheHeadingAtTheStartAndAfterEachTurn) {
    struct Case {
        const char* prefab;
        Heading start;
    };
    // fRight is false for all three at the start although the foot enemies head +x, so it cannot
    // be read as the heading. Heading and fRight are checked apart for that reason.
    for (Case c : {Case{"Soldier", kPlus}, Case{"Mummy", kPlus}, Case{"Vehicle", kMinus}}) {
        Scene s(c.prefab, kFarAway);
        s.w.steps(1);
        EXPECT_FALSE(s.enemy().fRight) << c.prefab;
        EXPECT_EQ(s.enemy().heading(), c.start) << c.prefab;
        for (int turn = 0; turn < 3; ++turn) {
            float sx = s.body().localScale().x;
            EXPECT_EQ(sx > 0, s.enemy().heading() == kPlus) << c.prefab << " turn " << turn << ": art faces +x unmirrored";
            // GetDirection follows fRight rather than heading(): at turn 0 the soldier heads +x,
            // has fRight false and so reports -1, 0.
            EXPECT_EQ(s.enemy().GetDirection(), (s.enemy().fRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0}));
            s.enemy().ChangeDirection();
            // A turn mirrors the drawing by negating x of the scale while keeping its size. z must
            // stay 1, so the scale may not be negated as a whole.
            EXPECT_EQ(s.body().localScale().x, -sx);
            EXPECT_EQ(s.body().localScale().z, 1.0f);
        }
    }
}

TEST(ArmedEnemies, WalkTheirHeadingAtMovementSpeedTimesTheStep) {
    for (const char* prefab : {"Soldier", "Mummy", "Vehicle"}) {
        for (Heading h : {kPlus, kMinus}) {
            Scene s(prefab, kFarAway);
            s.w.steps(1);
            s.face(h);
            // The animator's "speed" is what sets the enemy walking, so the test raises it by hand
            // instead of waiting for the idle pause to end.
            s.anim().setFloat("speed", 1);
            s.w.steps(1);
            // The step length of 0.02 s is a factor of the velocity itself, not just of the
            // distance covered: a movementSpeed of 100 would give a velocity of 2, not 100.
            float expected = s.enemy().movementSpeed * 0.02f * (h == kPlus ? 1.0f : -1.0f);
            EXPECT_FLOAT_EQ(s.rigidbody().velocity().x, expected) << prefab;
            EXPECT_EQ(s.enemy().heading(), h) << prefab << ": a walk never turns it";
        }
    }
}

TEST(ArmedEnemies, TheSoldiersIdlePauseIsDrawnFromThreeFourOrFiveEachFrame) {
    Scene s("Soldier", kFarAway);
    std::vector<float> drawn;
    for (int i = 0; i < 200; ++i) {
        s.w.frames(1);
        drawn.push_back(s.value("idleDuration"));
    }
    // std::unique drops equal neighbours and nothing else, so the values are sorted first. What
    // remains has to be exactly 3, 4 and 5: a value outside the set fails the test, and so does
    // one that never came up in 200 frames.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, (std::vector<float>{3, 4, 5}));
}

// --- firing ---

TEST(ArmedEnemies, FireOnlyAtAPlayerInTheirFiringZone) {
    struct Case {
        const char* prefab;
        rt::Vec2 player;  // from the enemy
        bool engages;
    };
    // Distances come in pairs just inside and exactly on a limit, which pins the comparison as
    // strict: 8.9 engages and 9 does not. Changing a limit in the game means moving both rows of
    // its pair.
    const Case cases[] = {
        // The soldier and the mummy head +x: in front, under 9 away, under 0.8 higher or lower.
        {"Soldier", {8.9f, 0}, true},
        {"Soldier", {9, 0}, false},
        {"Soldier", {4, 0.79f}, true},
        {"Soldier", {4, 0.8f}, false},
        {"Soldier", {4, -0.8f}, false},
        {"Soldier", {-4, 0}, false},
        {"Mummy", {8.9f, 0}, true},
        {"Mummy", {9, 0}, false},
        // The vehicle heads -x and looks from one unit up: under 13 away, under 2 above or below.
        {"Vehicle", {-12.9f, 0}, true},
        {"Vehicle", {-13, 0}, false},
        {"Vehicle", {-6, 1.9f}, true},
        {"Vehicle", {-6, 2}, false},
        {"Vehicle", {-6, -1.9f}, true},
        {"Vehicle", {-6, -2}, false},
    };
    for (const Case& c : cases) {
        Scene s(c.prefab, c.player);
        s.w.steps(1);
        // The weapon clock starts in the first step with the player in the zone, so it tells
        // engagement for all three enemies. Waiting for a shot would not do for the vehicle, which
        // fires only after more than 4 s.
        bool engaged = s.value("wepenTimer") > 0;
        EXPECT_EQ(engaged, c.engages) << c.prefab << " player at " << c.player.x << ", " << c.player.y;
    }
}

TEST(ArmedEnemies, ASoldierTurnsToAPlayerCloseBehindAndEngagesInTheSameStep) {
    // The soldier starts heading +x, so this player is behind it, inside the reach of just under 3
    // that TurningRules probes. The turn has to come before the zone check within the step, or the
    // shot would be one step late.
    Scene s("Soldier", {-2.5f, 0});
    Spawns shots(s.w, "EnemyShot");
    s.w.steps(1);
    EXPECT_EQ(s.enemy().heading(), kMinus);
    EXPECT_EQ(shots.fresh().size(), 1u);
}

TEST(ArmedEnemies, TheFootEnemiesFireOnceAtTheStartOfEachWeaponCycle) {
    struct Case {
        const char* prefab;
        const char* shot;
        int sounds;  // "bullet" per shot
    };
    for (Case c : {Case{"Soldier", "EnemyShot", 1}, Case{"Mummy", "Smoke", 0}}) {
        Scene s(c.prefab, {5, 0});
        Spawns shots(s.w, c.shot);
        std::vector<int> firedAt;
        // A cycle is 81 steps, or 1.62 s: shots come at 1, 1 + 81 = 82 and 82 + 81 = 163. The next
        // would be due at 244, so 170 steps hold exactly three.
        for (int step = 1; step <= 170; ++step) {
            s.w.steps(1);
            if (!shots.fresh().empty()) firedAt.push_back(step);
            if (step == 1) {
                EXPECT_TRUE(s.anim().getBool("close")) << c.prefab;
            }
            if (step == 20) {
                EXPECT_FALSE(s.anim().getBool("close")) << c.prefab << ": resting";
            }
        }
        // One shot, then nothing for 80 steps, then the next.
        EXPECT_EQ(firedAt, (std::vector<int>{1, 82, 163})) << c.prefab;
        EXPECT_EQ(s.count("EnemySounds.bullet@0.80"), 3 * c.sounds) << c.prefab;
        EXPECT_EQ(s.anim().getFloat("speed"), 0.0f) << "standing while it engages";
    }
}

TEST(ArmedEnemies, TheVehiclesClockCountsTimeInItsZoneOverAllVisits) {
    Scene s("Vehicle", {-6, 0});
    Spawns rockets(s.w, "EnemyRocket");
    // Steps are 0.02 s, so this is 3 s of the vehicle's clock. The later 50 steps bring it to 4 s,
    // which does not fire yet, and the single step after them passes the limit.
    s.w.steps(150);
    EXPECT_TRUE(rockets.fresh().empty());
    float clock = s.value("wepenTimer");
    s.movePlayerBy({-6, 5});  // out of the zone, above it
    s.w.steps(100);
    EXPECT_TRUE(rockets.fresh().empty());
    // Compared exactly, since a clock that stands still gains no rounding. Any time added or taken
    // off during the 100 steps outside would show.
    EXPECT_EQ(s.value("wepenTimer"), clock) << "leaving keeps the clock";
    s.movePlayerBy({-6, 0});
    s.w.steps(50);
    EXPECT_TRUE(rockets.fresh().empty()) << "4 s in the zone is not yet more than 4 s";
    s.w.steps(1);
    EXPECT_EQ(rockets.fresh().size(), 1u);
    EXPECT_EQ(s.value("wepenTimer"), 0.0f);
}

TEST(ArmedEnemies, NoneFiresAtADeadPlayerWhileTheirClocksRunOn) {
    struct Case {
        const char* prefab;
        rt::Vec2 player;
        const char* shot;
    };
    const Case cases[] = {{"Soldier", {5, 0}, "EnemyShot"}, {"Mummy", {5, 0}, "Smoke"}, {"Vehicle", {-6, 0}, "EnemyRocket"}};
    for (const Case& c : cases) {
        Scene s(c.prefab, c.player);
        s.player().health.points = 0;
        Spawns shots(s.w, c.shot);
        int restarts = 0;
        for (int i = 0; i < 300; ++i) {
            // A restart is seen as the clock falling within one step, because it otherwise only
            // grows. Over 300 steps a cycle of 81 ends at most three times, as 3 x 81 = 243 and 4
            // x 81 = 324.
            float before = s.value("wepenTimer");
            s.w.steps(1);
            if (s.value("wepenTimer") < before) ++restarts;
            ASSERT_FALSE(s.anim().getBool("close")) << c.prefab << " step " << i;
        }
        EXPECT_TRUE(shots.fresh().empty()) << c.prefab;
        if (std::string(c.prefab) == "Vehicle") {
            // 300 steps of 0.02 s make 6 s, well past the 4 s at which a living player would have
            // drawn a rocket and set the clock back to 0. The tolerance covers the rounding of 300
            // additions.
            EXPECT_NEAR(s.value("wepenTimer"), 6.0f, 1e-3) << "never reset while the player is dead";
        } else {
            EXPECT_EQ(restarts, 3) << c.prefab << ": restarts every 1.62 s";
        }
    }
}

TEST(ArmedEnemies, ShotsLeaveFromTheMuzzleInTheHeading) {
    struct Case {
        const char* prefab;
        Heading heading;
        const char* shot;
        rt::Vec3 offset, rotation;
    };
    // The two headings of an enemy are not mirror images: the soldier's shot starts 0.1 above the
    // muzzle one way and 0.125 the other, the mummy's smoke 2.86 and 2.82. Both are listed because
    // neither follows from the other.
    const Case cases[] = {
        {"Soldier", kPlus, "EnemyShot", {1.65f, 0.1f, 0}, {0, 0, 0}},
        {"Soldier", kMinus, "EnemyShot", {-1.65f, 0.125f, 0}, {0, 0, 180}},
        {"Mummy", kPlus, "Smoke", {3.9f, 2.86f, 0}, {0, 0, -10}},
        {"Mummy", kMinus, "Smoke", {-3.9f, 2.82f, 0}, {180, 0, 170}},
        {"Vehicle", kPlus, "EnemyRocket", {1.6f, 0, 0}, {0, 0, 0}},
        {"Vehicle", kMinus, "EnemyRocket", {-1.6f, 0, 0}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        Scene s(c.prefab, kFarAway);
        s.w.steps(1);
        s.face(c.heading);
        Spawns shots(s.w, c.shot);
        // Called directly with the player out of the zone, so the enemy has not fired by itself
        // and exactly one shot is new.
        s.enemy().fireRifle(0);
        auto made = shots.fresh();
        ASSERT_EQ(made.size(), 1u) << c.prefab;
        // The muzzle is read after the turn and before another step, so the offset is added to the
        // point the shot really left from.
        rt::Vec3 expected = s.enemy().muzzlePoint->position() + c.offset;
        EXPECT_NEAR(made[0]->position().x, expected.x, 1e-5) << c.prefab;
        EXPECT_NEAR(made[0]->position().y, expected.y, 1e-5) << c.prefab;
        EXPECT_EQ(made[0]->rotation(), c.rotation) << c.prefab;
        EXPECT_EQ(made[0]->getComponent<Projectile>()->direction, (rt::Vec2{c.heading == kPlus ? 1.0f : -1.0f, 0}));
    }
}

// --- turning ---

TEST(ArmedEnemies, TurningRules) {
    // In StopsFacingAway two rules act in one call. With the vehicle heading +x and x at 0.3, B1
    // turns and stops it, then B3 finds it heading -x and turns it back, so it ends on its first
    // heading but standing still.
    enum Outcome { Keeps, Turns, TurnsAndStops, TurnsStopsAndRestartsIdle, StopsFacingAway };
    struct Case {
        const char* row;
        const char* prefab;
        Heading heading;
        float xDir, yDir;
        Outcome outcome;
    };
    // Zero counts for one side only: at 0, 0 the soldier turns from +x and keeps -x, so it cannot
    // flip back and forth. The limits are not symmetric either: B1 still acts at 12, B2 no longer
    // at -12. The B4 row at -0.3, 0 also fixes the order, since B2 coming after B4 would turn the
    // vehicle back.
    const Case cases[] = {
        {"A1", "Soldier", kPlus, 0, 0, TurnsAndStops},
        {"A1", "Soldier", kPlus, 2.9f, 0.85f, TurnsAndStops},
        {"A1", "Soldier", kPlus, 3, 0, Keeps},
        {"A1", "Soldier", kPlus, 1, 0.9f, Keeps},
        {"A1", "Mummy", kPlus, 2.5f, 0, TurnsAndStops},
        {"A2", "Soldier", kMinus, -2.9f, -0.85f, TurnsAndStops},
        {"A2", "Soldier", kMinus, 0, 0, Keeps},
        {"A3", "Soldier", kPlus, 0.3f, -3, Turns},
        {"A3", "Soldier", kPlus, 0.3f, -1.5f, Keeps},
        {"A3", "Soldier", kPlus, 0.5f, -3, Keeps},
        {"A4", "Soldier", kMinus, -0.3f, -1.5f, TurnsStopsAndRestartsIdle},
        {"A4", "Soldier", kMinus, -0.3f, -3.9f, TurnsStopsAndRestartsIdle},
        {"A4", "Soldier", kMinus, -0.5f, -1.5f, Keeps},
        {"A4", "Mummy", kMinus, -0.3f, -1.5f, TurnsStopsAndRestartsIdle},
        {"B1", "Vehicle", kPlus, 0, 2.9f, TurnsAndStops},
        {"B1", "Vehicle", kPlus, 12, -2.9f, TurnsAndStops},
        {"B1", "Vehicle", kPlus, 12.1f, 0, Keeps},
        {"B1", "Vehicle", kPlus, 5, 3, Keeps},
        {"B2", "Vehicle", kMinus, -11.9f, 0, TurnsAndStops},
        {"B2", "Vehicle", kMinus, -12, 0, Keeps},
        {"B3", "Vehicle", kMinus, 0.3f, 10, Turns},
        {"B3", "Vehicle", kMinus, 0.5f, 10, Keeps},
        {"B4", "Vehicle", kPlus, -0.3f, 10, TurnsStopsAndRestartsIdle},
        {"B4", "Vehicle", kPlus, -0.3f, 0, TurnsStopsAndRestartsIdle},
        {"B1+B3", "Vehicle", kPlus, 0.3f, 0, StopsFacingAway},
    };
    for (const Case& c : cases) {
        Scene s(c.prefab, kFarAway);
        s.w.steps(1);
        s.face(c.heading);
        float scale = s.body().localScale().x;
        // Speed, velocity and idle timer are all set to something other than 0 first, so that a 0
        // afterwards can only come from SeTarget.
        s.anim().setFloat("speed", 1);
        s.rigidbody().setVelocity({1, 0});
        s.value("idleTimer") = 1;
        // The offsets are written straight into the fields and SeTarget is called with no step
        // between, so each rule meets exactly the numbers of its row.
        s.value("xDir") = c.xDir;
        s.value("yDir") = c.yDir;
        s.enemy().SeTarget();
        // StopsFacingAway counts as not turned because just the final heading is compared, though
        // it does count as stopped.
        bool turned = c.outcome != Keeps && c.outcome != StopsFacingAway;
        bool stopped = c.outcome == TurnsAndStops || c.outcome == TurnsStopsAndRestartsIdle || c.outcome == StopsFacingAway;
        std::string what = std::string(c.row) + " " + c.prefab + " x " + num(c.xDir) + " y " + num(c.yDir);
        EXPECT_EQ(s.enemy().heading() != c.heading, turned) << what;
        EXPECT_EQ(s.body().localScale().x != scale, turned) << what;
        EXPECT_EQ(s.anim().getFloat("speed") == 0, stopped) << what;
        EXPECT_EQ(s.rigidbody().velocity().x == 0, stopped) << what;
        EXPECT_EQ(s.value("idleTimer") == 0, c.outcome == TurnsStopsAndRestartsIdle) << what;
    }
}

TEST(ArmedEnemies, MarkersTurnTheFootEnemiesAtAllThreeTagsAndTheVehicleAtEdgeOnly) {
    struct Case {
        const char* prefab;
        const char* tag;
        bool dead;
        bool turns;
    };
    // The tag must match in full and by case: "Edge" turns nobody. The rows at zero health show
    // that markers keep turning an enemy after its death.
    const Case cases[] = {
        {"Soldier", "edge", false, true},   {"Soldier", "edgeL", false, true}, {"Soldier", "edgeR", false, true},
        {"Mummy", "edgeL", false, true},    {"Vehicle", "edge", false, true},  {"Vehicle", "edgeL", false, false},
        {"Vehicle", "edgeR", false, false}, {"Soldier", "edge", true, true},   {"Mummy", "edge", true, true},
        {"Vehicle", "edge", true, true},    {"Soldier", "Edge", false, false},
    };
    for (const Case& c : cases) {
        Scene s(c.prefab, kFarAway, marker(c.tag));
        if (c.dead) s.enemy().health = 0;
        s.w.steps(1);
        bool startsPlus = std::string(c.prefab) != "Vehicle";
        EXPECT_EQ(s.enemy().heading() != (startsPlus ? kPlus : kMinus), c.turns)
            << c.prefab << " " << c.tag << (c.dead ? " dead" : "");
    }
}

// --- hits ---

TEST(ArmedEnemies, ShotsCostHealthByTagAndTurnTheEnemy) {
    struct Case {
        const char* prefab;
        const char* shot;
        float side;  // x of the shot from the enemy
        float damage;
        bool turns;
        const char* blast;  // spawned for a rocket
    };
    const Case cases[] = {
        // A bullet from the front turns the enemy's back to it; one from behind does not.
        {"Soldier", "PistolShot", 0.3f, 5, true, nullptr},
        {"Soldier", "PistolShot", -0.3f, 5, false, nullptr},
        {"Soldier", "RifleShot", 0.3f, 10, true, nullptr},
        {"Soldier", "RifleShot", -0.3f, 10, false, nullptr},
        {"Soldier", "PlayerRocket", 0.3f, 100, false, "SmallExplosion"},
        {"Mummy", "PistolShot", 0.3f, 5, true, nullptr},
        {"Mummy", "PlayerRocket", -0.3f, 100, false, "SmallExplosion"},
        // The vehicle heads -x; a rocket turns it to face the side the rocket came from.
        {"Vehicle", "PistolShot", -1, 5, true, nullptr},
        {"Vehicle", "RifleShot", 1, 10, false, nullptr},
        {"Vehicle", "PlayerRocket", 1, 100, true, "Explosion"},
        {"Vehicle", "PlayerRocket", -1, 100, false, "Explosion"},
    };
    for (const Case& c : cases) {
        // The shot is placed overlapping the enemy and has no direction, so it hits in the first
        // step from a known side.
        rt::Vec2 at{c.side, 0.8f};
        Scene s(c.prefab, kFarAway, placed(c.shot, at));
        float health = s.enemy().health;
        Heading start = std::string(c.prefab) == "Vehicle" ? kMinus : kPlus;
        // Rows without a blast watch a name that no object carries, so the Spawns stays empty and
        // is not asked.
        Spawns blasts(s.w, c.blast ? c.blast : "none");
        s.w.steps(1);
        std::string what = std::string(c.prefab) + " " + c.shot + " at " + num(c.side);
        EXPECT_FLOAT_EQ(health - s.enemy().health, c.damage) << what;
        EXPECT_EQ(s.enemy().heading() != start, c.turns) << what;
        EXPECT_FALSE(s.w.world().findByName(c.shot)) << what << ": the shot is used up";
        if (c.blast) {
            auto made = blasts.fresh();
            // For the vehicle the blast of a hit has the same name as the two bursts of its death.
            // Exactly one therefore also says that the rocket did not set off the death in this
            // step.
            ASSERT_EQ(made.size(), 1u) << what;
            // The blast is placed from the shot, not from the enemy: a rocket at 0.3 from the
            // soldier gives 30 + 0.3 + 0.7 = 31 across and 0.8 + 0.3 = 1.1 up.
            EXPECT_NEAR(made[0]->position().x, kAt.x + at.x + 0.7f, 1e-5) << what;
            EXPECT_NEAR(made[0]->position().y, kAt.y + at.y + 0.3f, 1e-5) << what;
            EXPECT_EQ(made[0]->rotation(), (rt::Vec3{0, 0, 0}));
        }
    }
}

// A flying shot meets the enemy partway through a step wherever it starts; its hit is
// heard in that step, with the shot still on the side it came from.
TEST(ArmedEnemies, AFlyingShotTurnsTheEnemyFromTheFrontAndNeverFromBehind) {
    struct Enemy {
        const char* prefab;
        float heading;  // +1 or -1 along x
        float reach;    // from its middle to where a shot first overlaps its capsule
    };
    const Enemy enemies[] = {{"Soldier", 1, 0.56f}, {"Mummy", 1, 0.56f}, {"Vehicle", -1, 1.95f}};
    const struct {
        const char* shot;
        float damage;
    } shots[] = {{"PistolShot", 5}, {"RifleShot", 10}};
    // Gaps before the overlap, spread over more than the longest flight of a step
    // (0.44 for the rifle) so the overlap begins at every point of a step.
    const float gaps[] = {0.03f, 0.11f, 0.19f, 0.27f, 0.35f, 0.43f, 1.6f};
    for (const Enemy& e : enemies) {
        for (const auto& shot : shots) {
            for (bool fromBehind : {true, false}) {
                for (float gap : gaps) {
                    // Behind is the side opposite the heading. For the vehicle, heading -1, a gap
                    // of 0.03 from behind gives 1 x (1.95 + 0.03) = 1.98, to its right; from the
                    // front it gives -1.98.
                    float side = (fromBehind ? -e.heading : e.heading) * (e.reach + gap);
                    Scene s(e.prefab, kFarAway, placed(shot.shot, {side, 0.8f}));
                    float health = s.enemy().health;
                    Heading start = e.heading > 0 ? kPlus : kMinus;
                    // The direction is the opposite of the side the shot starts on, so it flies at
                    // the enemy.
                    s.w.named(shot.shot).getComponent<Projectile>()->Initialize({side > 0 ? -1.0f : 1.0f, 0});
                    // Ends when the shot is used up. The limit of 20 steps turns a miss into a
                    // failed assertion instead of an endless loop.
                    for (int i = 0; i < 20 && s.w.world().findByName(shot.shot); ++i) s.w.steps(1);
                    std::string what = std::string(e.prefab) + " " + shot.shot +
                                       (fromBehind ? " from behind" : " from the front") + " at " + num(side);
                    ASSERT_FALSE(s.w.world().findByName(shot.shot)) << what << ": the shot never hit";
                    EXPECT_FLOAT_EQ(health - s.enemy().health, shot.damage) << what;
                    EXPECT_EQ(s.enemy().heading() != start, !fromBehind) << what;
                }
            }
        }
    }
}

TEST(ArmedEnemies, ShotsPassThroughTheDead) {
    for (const char* prefab : {"Soldier", "Mummy", "Vehicle"}) {
        for (const char* shot : {"PistolShot", "RifleShot", "PlayerRocket"}) {
            Scene s(prefab, kFarAway, placed(shot, {0.3f, 0.8f}));
            // Both blast names are watched because a rocket makes the small one on the foot
            // enemies and the big one on the vehicle.
            Spawns small(s.w, "SmallExplosion"), big(s.w, "Explosion");
            s.enemy().health = 0;
            s.w.steps(1);
            EXPECT_EQ(s.enemy().health, 0.0f) << prefab << " " << shot;
            EXPECT_TRUE(s.w.world().findByName(shot)) << prefab << " " << shot;
            // The vehicle's two blasts are its own death bursts, which come in this same step. A
            // rocket that still hit the wreck would make it three.
            size_t deathBlasts = std::string(prefab) == "Vehicle" ? 2 : 0;
            EXPECT_EQ(small.fresh().size() + big.fresh().size(), deathBlasts) << prefab << " " << shot;
        }
    }
}

// --- death ---

TEST(ArmedEnemies, AShotDeadSoldierGoesAfter300FramesAndIsCountedAMummyStays) {
    struct Case {
        const char* prefab;
        bool frozen;  // the game paused right after the death
        const char* sound;
        bool removed;
    };
    const Case cases[] = {
        {"Soldier", false, "EnemySounds.soldier@1.00", true},
        {"Soldier", true, "EnemySounds.soldier@1.00", true},
        {"Mummy", false, "EnemySounds.mummy@1.00", false},
    };
    for (const Case& c : cases) {
        Scene s(c.prefab, kFarAway, placed("PistolShot", {0.3f, 0.8f}));
        // One pistol shot costs 5, so this hit brings health to exactly 0, and that already has to
        // count as dead.
        s.enemy().health = 5;
        s.w.steps(1);  // the shot lands
        ASSERT_LE(s.enemy().health, 0.0f);
        // Starting from 2 shows that the counter is added to, giving 3, and not simply set to 1.
        s.w.store().setFloat("SolderDied", 2);
        // With the time scale at 0 frames go by but no steps run. Removal after the same 300
        // frames shows that the wait counts frames, not game time.
        if (c.frozen) s.w.world().setTimeScale(0);
        // The pair of 299 frames and then 1 pins the removal to the 300th frame exactly.
        s.w.frames(299);
        EXPECT_TRUE(s.enemyPresent()) << c.prefab;
        s.w.frames(1);
        EXPECT_EQ(s.enemyPresent(), !c.removed) << c.prefab << (c.frozen ? " frozen" : "");
        EXPECT_EQ(s.w.store().getFloat("SolderDied"), c.removed ? 3.0f : 2.0f) << c.prefab;
        if (c.frozen) continue;  // no step ran: the death is not played yet
        EXPECT_EQ(s.count(c.sound), 1) << c.prefab;
        if (!c.removed) {
            s.w.frames(100);
            EXPECT_TRUE(s.enemyPresent());
            EXPECT_EQ(s.anim().stateName(0), "dead");
        }
    }
}

TEST(ArmedEnemies, OnlyTheFootEnemiesAreRemovedBelowTheFloorAndNotCounted) {
    struct Case {
        const char* prefab;
        bool removed;
    };
    for (Case c : {Case{"Soldier", true}, Case{"Mummy", true}, Case{"Vehicle", false}}) {
        // The enemy is put below the floor limit from the start. The player's offset is taken from
        // this lower place, which leaves it far above at y 19.95.
        Scene s(c.prefab, kFarAway, "", {kAt.x, -10.05f});
        s.w.steps(1);
        // Set before the frame whose outcome is checked, so a fall that was counted like a shot
        // soldier would show as 3.
        s.w.store().setFloat("SolderDied", 2);
        s.w.frames(1);
        EXPECT_EQ(s.enemyPresent(), !c.removed) << c.prefab;
        EXPECT_EQ(s.w.store().getFloat("SolderDied"), 2.0f) << c.prefab;
    }
}

TEST(ArmedEnemies, ADeadVehicleBurstsTwiceOnceAndStaysAsAWreck) {
    Scene s("Vehicle", kFarAway);
    Spawns blasts(s.w, "Explosion");
    s.enemy().health = 0;
    s.w.steps(1);
    auto made = blasts.fresh();
    ASSERT_EQ(made.size(), 2u);
    // Compared by index, so the order matters: the burst further to the right, at 31.7, is made
    // first and the one at 30.7 second.
    const rt::Vec2 expected[] = {kAt + rt::Vec2{1.7f, 0.3f}, kAt + rt::Vec2{0.7f, 0.3f}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(made[i]->position().x, expected[i].x, 1e-5);
        EXPECT_NEAR(made[i]->position().y, expected[i].y, 1e-5);
    }
    // Health stays at 0 for all these frames, so the bursts have to be tied to the moment of death
    // and not to the health value, or they would repeat.
    s.w.frames(200);
    EXPECT_TRUE(blasts.fresh().empty());
    EXPECT_TRUE(s.enemyPresent());
    EXPECT_EQ(s.anim().stateName(0), "wreck");
}

// --- the sight area ---

TEST(TargetSight, NotesInTheLogOnlyWhenTheSoldierAndThePlayerFaceAlike) {
    struct Case {
        bool fRight, facingRight;
        bool filled;
        bool logged;
    };
    // The last row has both facing alike, which would log, but leaves "enmy" out: an unset
    // reference must silence the note.
    const Case cases[] = {
        {false, false, true, true}, {true, true, true, true}, {false, true, true, false},
        {true, false, true, false}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        std::string refs = c.filled ? R"("enmy": "enemy", "player": "player")" : R"("player": "player")";
        // The area lies 20 to the right of the enemy while the player is 20 to the left and 30 up,
        // so neither of them touches it and the shot added later is what sets it off.
        Scene s("Soldier", kFarAway, R"(, {"name": "Sight", "position": )" + position({20, 0}) + R"(, "components": [
            {"class": "BoxCollider", "size": [2, 2], "isTrigger": true}, {"class": "TargetSight", )" + refs + "}]}");
        s.w.steps(1);
        // Both facings are set after the first step and before the shot exists, so the note is
        // decided by these values and not by the ones the scene starts with.
        s.enemy().fRight = c.fRight;
        s.player().movement.facingRight = c.facingRight;
        // A second build adds to the running world: the enemy and player set up above are still
        // used afterwards. The shot appears already inside the area, so one step is enough.
        s.w.build(R"({"objects": [{"prefab": "PistolShot", "position": )" + position({20, 0}) + "}]}");
        s.w.steps(1);
        const auto& lines = s.w.world().log().lines();
        auto n = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "all of them are Right"; });
        EXPECT_EQ(n, c.logged ? 1 : 0) << c.fRight << c.facingRight << c.filled;
        EXPECT_EQ(s.enemy().fRight, c.fRight) << "changes nothing";
    }
}

}  // namespace

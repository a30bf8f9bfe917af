// The walking enemies with their shipped templates: walking and turning at markers and on
// bumping, hits and the beetle's death hop, the death countdown and the fall rule, the
// scorpion lying still once dead on the ground, the beetle's reaction to the player
// landing on it, and EnemyPassThrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/Beetle.h"
#include "game/enemies/Scorpion.h"
#include "game/player/Hero.h"
#include "runtime/anim/Animator.h"
#include "runtime/physics/Physics.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;

namespace {

// The loops below run over both, and some tests use the template name as the object name too, so
// the two strings must stay distinct.
const char* const kWalkers[] = {"Scorpion", "Beetle"};

std::string vec(float x, float y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

// A walker template at (x, y), with settings of its script given as JSON members.
std::string walker(const std::string& prefab, const std::string& name, float x, float y = 0,
                   const std::string& settings = "") {
    // `settings` is the bare member list, such as "health": 200, without braces. The script key is
    // chosen by prefab: "Beetle" gets SosoScript and every other string gets GogoScripte, so a
    // third kind of walker would need its own branch. With empty settings no "set" is written and
    // the template's values stand.
    std::string s = R"({"prefab": ")" + prefab + R"(", "name": ")" + name + R"(", "position": )" + vec(x, y);
    if (!settings.empty())
        s += std::string(R"(, "set": {")") + (prefab == "Beetle" ? "SosoScript" : "GogoScripte") + R"(": {)" +
             settings + "}}";
    return s + "}";
}

// Any other template at (x, y); a shot placed like this stays where it is.
std::string placed(const std::string& prefab, const std::string& name, float x, float y) {
    return R"({"prefab": ")" + prefab + R"(", "name": ")" + name + R"(", "position": )" + vec(x, y) + "}";
}

std::string marker(const std::string& tag, const std::string& name, float x) {
    // The offset of half the height puts the box from y 0 to 3, so a walker on the ground is
    // inside it. Being a trigger, it reports the touch without blocking the way.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": "Marker", "position": )" + vec(x, 0) +
           R"(, "components": [{"class": "BoxCollider", "size": [0.5, 3], "offset": [0, 1.5], "isTrigger": true}]})";
}

// Ground from x -40 to 40 with its top at y 0, and the sound banks.
class Level {
public:
    // The ground's centre is at -0.5 and it is 1 thick, which puts its top at 0. That lets walkers
    // be placed with y 0 as standing.
    Level() {
        add(std::string(R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
                           "components": [{"class": "BoxCollider", "size": [80, 1]}]},)") +
            testing_support::kBanks);
    }
    // Takes comma-separated objects without the enclosing array. It can be called again after
    // steps have run: the new objects join the world that is already there, which is how tests
    // drop markers and shots onto walkers that have settled.
    void add(const std::string& objects) { w.build(R"({"objects": [)" + objects + "]}"); }

    rt::GameObject& named(const std::string& name) { return w.named(name); }
    bool exists(const std::string& name) { return static_cast<bool>(w.world().findByName(name)); }
    // The walker script of either class.
    rt::Component& script(const std::string& name) {
        // Tries Scorpion first and otherwise dereferences the Beetle without a check, so the name
        // must belong to a walker. The common base type is enough for `field`, which finds the
        // member by its name.
        rt::GameObject& o = named(name);
        if (auto g = o.getComponent<Scorpion>()) return *g;
        return *o.getComponent<Beetle>();
    }
    // True means the walker heads toward -x with its scale mirrored, false means +x, as the first
    // test pins down. Both accessors return references, so tests can write through them as well as
    // read.
    bool& fRight(const std::string& name) { return field<bool>(script(name), "fRight"); }
    float& health(const std::string& name) { return field<float>(script(name), "health"); }
    void turn(const std::string& name) {
        if (auto g = named(name).getComponent<Scorpion>()) g->ChangeDirection();
        else named(name).getComponent<Beetle>()->ChangeDirection();
    }
    rt::RigidBody& body(const std::string& name) { return *named(name).getComponent<rt::RigidBody>(); }
    rt::Collider& collider(const std::string& name) { return *named(name).getComponent<rt::Collider>(); }
    bool ignored(const std::string& a, const std::string& b) {
        return w.world().physics().ignored(collider(a), collider(b));
    }
    // Compares the whole log entry, bank and "@0.80" suffix included, so the same clip logged with
    // another suffix is not counted.
    long played(const std::string& sound) {
        std::vector<std::string> s = w.sounds();
        return std::count(s.begin(), s.end(), "EnemySounds." + sound + "@0.80");
    }

    GameWorld w;
};

TEST(Walkers, WalkAtTheSpeedSettingTimesTheStepAndKeepTheirFall) {
    Level l;
    // The ground ends at x 40, so walkers at 50 and 60 touch nothing, and their velocity comes
    // from their script and gravity alone.
    float x = 50;  // in the air, past the end of the ground
    for (const char* prefab : kWalkers) {
        l.add(walker(prefab, prefab, x, 20));
        x += 10;
    }
    l.w.steps(5);
    for (const char* prefab : kWalkers) {
        EXPECT_FALSE(l.fRight(prefab)) << prefab;
        EXPECT_FLOAT_EQ(l.body(prefab).velocity().x, 60 * 0.02f) << prefab << " heads +x at 60 x 0.02 s";
        EXPECT_GT(l.named(prefab).localScale().x, 0) << prefab << ": the art faces right";
        l.turn(prefab);
    }
    l.w.steps(5);
    for (const char* prefab : kWalkers) {
        EXPECT_TRUE(l.fRight(prefab));
        EXPECT_EQ(l.named(prefab).localScale(), (rt::Vec3{-1, 1, 1})) << prefab;
        EXPECT_FLOAT_EQ(l.body(prefab).velocity().x, -1.2f) << prefab;
        // Ten steps have run, five before the turn and five after, giving -9.81 x 0.02 x 10 =
        // -1.962. A script that overwrote the vertical speed while setting the horizontal one
        // would fail here.
        EXPECT_NEAR(l.body(prefab).velocity().y, -9.81f * 0.02f * 10, 1e-3) << prefab << ": the fall goes on";
    }
}

TEST(Walkers, WalkToAMarkerAndBack) {
    for (const char* prefab : kWalkers) {
        Level l;
        // The marker spans x 1.75 to 2.25. At 1.2 units a second a walker that never turned would
        // be at about 2.4 after 2 s, so ending left of 2 shows that it came back.
        l.add(walker(prefab, "W", 0) + "," + marker("edge", "M", 2));
        l.w.steps(100);  // 2 s: there and turned
        EXPECT_TRUE(l.fRight("W")) << prefab;
        EXPECT_LT(l.body("W").velocity().x, 0) << prefab;
        EXPECT_LT(l.named("W").position().x, 2) << prefab;
    }
}

struct MarkerCase {
    const char* tag;
    bool turns;
};

TEST(Walkers, MarkersTurnLivingAndDeadWalkersAlikeByTheirExactTag) {
    // "Edge" differs from the first tag by its capital alone, which shows that the comparison
    // respects case.
    const MarkerCase markers[] = {{"edge", true}, {"edgeL", true}, {"edgeR", true}, {"Edge", false}};
    struct Case {
        std::string walker;
        MarkerCase marker;
        bool dead;
    };
    std::vector<Case> cases;
    Level l;
    for (const char* prefab : kWalkers)
        for (const MarkerCase& m : markers)
            for (bool dead : {false, true}) {
                cases.push_back({std::string(prefab) + "/" + m.tag + (dead ? "/dead" : "/alive"), m, dead});
                // The size is read after the push, so the 16 walkers stand from -33.5 to 34, all
                // on the ground. The 4.5 between them is far more than they walk in these few
                // steps, so none reaches a neighbour's marker.
                l.add(walker(prefab, cases.back().walker, -38.0f + 4.5f * static_cast<float>(cases.size())));
            }
    l.w.steps(5);  // standing on the ground
    for (const Case& c : cases) {
        // Health is cleared after the walkers have settled, not in the template: a scorpion that
        // is already dead when it lands loses its body and collider and could not meet the marker.
        if (c.dead) l.health(c.walker) = 0;
        // Placed at the walker's present position, since it has moved a little during the five
        // steps. The touch therefore begins at once.
        l.add(marker(c.marker.tag, c.walker + "/marker", l.named(c.walker).position().x));
    }
    l.w.steps(3);
    for (const Case& c : cases) {
        EXPECT_EQ(l.fRight(c.walker), c.marker.turns) << c.walker;
        EXPECT_EQ(l.named(c.walker).localScale().x < 0, c.marker.turns) << c.walker;
    }
}

TEST(Walkers, TwoThatBumpIntoEachOtherBothTurn) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Scorpion", "Beetle"}, {"Beetle", "Beetle"}, {"Scorpion", "Scorpion"}};
    std::vector<std::pair<std::string, std::string>> names;
    Level l;
    for (const auto& [a, b] : pairs) {
        // `names` grows by one per pair, so the pairs start at -30, -15 and 0, too far apart to
        // disturb one another.
        float x = -30.0f + 15.0f * static_cast<float>(names.size());
        names.emplace_back(std::string(a) + " left of " + b, std::string(b) + " right of " + a);
        l.add(walker(a, names.back().first, x) + "," + walker(b, names.back().second, x + 2.5f));
    }
    l.w.steps(1);
    // Walkers start out heading +x, so without this turn the right one would walk away at the same
    // speed and they would never meet.
    for (const auto& [left, right] : names) l.turn(right);  // it walks toward the left one
    l.w.steps(60);  // they meet after about 0.6 s
    for (const auto& [left, right] : names) {
        // The left one began with false and the right one was set to true by hand, so one turn
        // each gives true and false. A second turn on the same bump would restore the old values
        // and fail.
        EXPECT_TRUE(l.fRight(left)) << left << " turned once";
        EXPECT_FALSE(l.fRight(right)) << right << " turned once";
        EXPECT_LT(l.body(left).velocity().x, 0) << left;
        EXPECT_GT(l.body(right).velocity().x, 0) << right;
    }
}

struct ShotCase {
    const char* prefab;
    float loss;
};

TEST(Walkers, ShotsCostHealthByTagAndAreDestroyedButPassThroughTheDead) {
    const ShotCase shots[] = {{"PistolShot", 5}, {"RifleShot", 10}, {"PlayerRocket", 100}};
    struct Case {
        std::string walker;
        ShotCase shot;
        bool dead;
    };
    std::vector<Case> cases;
    Level l;
    for (const char* prefab : kWalkers)
        for (const ShotCase& s : shots)
            for (bool dead : {false, true}) {
                cases.push_back({std::string(prefab) + "/" + s.prefab + (dead ? "/dead" : "/alive"), s, dead});
                // 200 health outlasts even the rocket's 100, so no living walker dies from its
                // shot and the exact loss can be read: 195, 190 or 100 remains.
                l.add(walker(prefab, cases.back().walker, -38.0f + 6.0f * static_cast<float>(cases.size()), 0,
                             R"("health": 200)"));
            }
    l.w.steps(5);
    for (const Case& c : cases) {
        if (c.dead) l.health(c.walker) = 0;
        l.add(placed(c.shot.prefab, c.walker + "/shot", l.named(c.walker).position().x, 0.3f));
    }
    l.w.steps(2);
    for (const Case& c : cases) {
        // The shot's survival mirrors the walker's state: it is gone after hitting a living one,
        // and still there with the health left at 0 after overlapping a dead one.
        EXPECT_EQ(l.health(c.walker), c.dead ? 0 : 200 - c.shot.loss) << c.walker;
        EXPECT_EQ(l.exists(c.walker + "/shot"), c.dead) << c.walker;
        EXPECT_FALSE(l.fRight(c.walker)) << c.walker << ": hits never turn a walker";
    }
}

TEST(Walkers, ARocketKillsAtAHundredHealthOrLessAndSpawnsTheExplosionOffTheRocket) {
    Level l;
    struct Case {
        std::string walker;
        bool dies;
        rt::Vec3 rocket;
    };
    std::vector<Case> cases;
    for (const char* prefab : kWalkers)
        for (float health : {100.0f, 101.0f}) {
            cases.push_back({std::string(prefab) + " at " + std::to_string(health), health <= 100, {}});
            l.add(walker(prefab, cases.back().walker, -30.0f + 8.0f * static_cast<float>(cases.size()), 0,
                         R"("health": )" + std::to_string(health)));
        }
    l.w.steps(5);
    for (Case& c : cases) {
        // The rocket sits 0.2 right of the walker so that the two origins differ. An explosion
        // placed relative to the walker instead would miss the expected spot by that much.
        c.rocket = {l.named(c.walker).position().x + 0.2f, 0.35f, 0};
        l.add(placed("PlayerRocket", c.walker + "/rocket", c.rocket.x, c.rocket.y));
    }
    l.w.steps(1);
    for (const Case& c : cases) {
        EXPECT_EQ(l.health(c.walker) <= 0, c.dies) << c.walker;
        EXPECT_FALSE(l.exists(c.walker + "/rocket")) << c.walker;
    }
    std::vector<rt::Vec3> explosions;
    // An object marked destroyed can still be in the list, so it is filtered out. The count must
    // equal the number of cases, because a rocket explodes whether or not its target dies.
    for (rt::GameObject* o : l.w.world().objects())
        if (o->name() == "SmallExplosion" && !o->destroyed()) explosions.push_back(o->position());
    ASSERT_EQ(explosions.size(), cases.size());
    for (const Case& c : cases) {
        bool found = std::any_of(explosions.begin(), explosions.end(), [&](const rt::Vec3& e) {
            // The tolerance absorbs rounding, as the rocket's position went through text with six
            // decimals.
            return std::abs(e.x - (c.rocket.x + 0.7f)) < 1e-4f && std::abs(e.y - (c.rocket.y + 0.3f)) < 1e-4f;
        });
        EXPECT_TRUE(found) << c.walker << ": no explosion 0.7 right of and 0.3 above the rocket";
    }
}

struct HopCase {
    const char* name;
    float start;
    int rifleShots;  // 0: stomped instead
    bool hops;
};

TEST(Walkers, ABeetleThatBeganWithTwentyHopsWhenShotDead) {
    // Rifle shots cost 10 each: 20 - 2 x 10 = 0 and 25 - 3 x 10 = -5, so both are shot dead, yet
    // only the first hops. The third began with 20 as well but dies without a shot, which shows
    // that the starting health is not enough.
    const HopCase cases[] = {
        {"began with 20", 20, 2, true}, {"began with 25", 25, 3, false}, {"stomped", 20, 0, false}};
    Level l;
    float x = -20;
    for (const HopCase& c : cases) {
        l.add(walker("Beetle", c.name, x, 0, R"("health": )" + std::to_string(c.start)));
        x += 10;
    }
    l.w.steps(5);
    for (const HopCase& c : cases) {
        float at = l.named(c.name).position().x;
        for (int i = 0; i < c.rifleShots; ++i)
            l.add(placed("RifleShot", std::string(c.name) + "/shot" + std::to_string(i), at, 0.3f));
        if (!c.rifleShots) l.health(c.name) = -200;  // what the player's stomp does
    }
    l.w.steps(1);  // the shots hit
    for (const HopCase& c : cases) ASSERT_LE(l.health(c.name), 0) << c.name;
    l.w.steps(1);  // a hop's force acts in this step
    for (const HopCase& c : cases) {
        rt::RigidBody& b = l.body(c.name);
        // The speed after one step from rest under an upward force of 320 and gravity: (320 / mass
        // - 9.81) x 0.02. Reading the mass from the body keeps the check valid if the template's
        // mass changes.
        float hop = (320 / b.mass() - 9.81f) * 0.02f;
        EXPECT_NEAR(b.velocity().y, c.hops ? hop : 0.0f, 0.02f) << c.name;
        EXPECT_EQ(l.w.the<Beetle>(c.name).animator->getBool("jumpdead"), c.hops) << c.name;
    }
    l.w.frames(2);
    for (const HopCase& c : cases)
        EXPECT_EQ(l.w.the<Beetle>(c.name).animator->stateName(0), c.hops ? "jumpdead" : "dead") << c.name;
    // Shots fired at the dead pass through them and sound nothing more.
    for (const HopCase& c : cases)
        l.add(placed("RifleShot", std::string(c.name) + "/late", l.named(c.name).position().x, 0.3f));
    l.w.steps(2);
    for (const HopCase& c : cases) EXPECT_TRUE(l.exists(std::string(c.name) + "/late")) << c.name;
    // One sound for three deaths and five shots that hit, so neither a hit nor a death is enough
    // to cause it.
    EXPECT_EQ(l.played("soso"), 1);
}

TEST(Walkers, ADeadWalkerGoesOnThe300thPhysicsStepAndNotWhileFrozen) {
    for (const char* prefab : kWalkers) {
        Level l;
        l.add(walker(prefab, "W", 0));
        l.w.steps(5);
        l.health("W") = 0;
        // 299 steps of 0.02 s are 5.98 s. Freezing one step short of the end is the strictest
        // place to test it, since a single step counted while frozen would already remove the
        // walker.
        l.w.steps(299);
        ASSERT_TRUE(l.exists("W")) << prefab;
        float timer = field<float>(l.script("W"), "deadTimer");
        l.w.world().setTimeScale(0);
        l.w.frames(100);
        ASSERT_TRUE(l.exists("W")) << prefab << " frozen";
        EXPECT_EQ(field<float>(l.script("W"), "deadTimer"), timer) << prefab;
        l.w.world().setTimeScale(1);
        l.w.steps(1);
        EXPECT_FALSE(l.exists("W")) << prefab;
    }
}

TEST(Walkers, OneThatFallsBelowMinusTenGoesAliveOrDead) {
    Level l;
    std::vector<std::string> names;
    for (const char* prefab : kWalkers)
        for (bool dead : {false, true}) {
            names.push_back(std::string(prefab) + (dead ? "/dead" : "/alive"));
            // Past the ground's end and one unit above the limit, so they drop freely and cross
            // -10 after roughly 0.45 s.
            l.add(walker(prefab, names.back(), 50.0f + 5.0f * static_cast<float>(names.size()), -9,
                         dead ? R"("health": 0)" : ""));
        }
    // They fall alike: step until they are below -10; the next step removes them.
    for (int i = 0; i < 100 && l.named(names[0]).position().y >= -10; ++i) l.w.steps(1);
    for (const std::string& n : names) {
        ASSERT_TRUE(l.exists(n)) << n;
        EXPECT_LT(l.named(n).position().y, -10) << n;
    }
    l.w.steps(1);
    for (const std::string& n : names) EXPECT_FALSE(l.exists(n)) << n;
}

TEST(Walkers, ABeetleWithoutItsBodyStandsStillAndStillFallsOutOfTheWorld) {
    Level l;
    l.add(walker("Beetle", "B", 0));
    l.w.steps(5);
    l.w.world().destroyComponent(l.body("B"));
    l.w.steps(5);
    // Without a body gravity no longer moves it, so the test puts it below -10 by hand.
    l.named("B").setPosition({0, -11, 0});
    l.w.steps(1);
    EXPECT_FALSE(l.exists("B")) << "Patrol did nothing, so the fall rule ran";
}

struct LandingCase {
    const char* prefab;
    bool dead;
    // Stands for both the body being present and the collider being enabled. The dead scorpion
    // loses the body altogether, while its collider stays on the object, switched off.
    bool keepsBody;
};

TEST(Walkers, ADeadScorpionThatLandsLiesStillWithoutBodyOrCollider) {
    const LandingCase cases[] = {{"Scorpion", true, false}, {"Scorpion", false, true}, {"Beetle", true, true}};
    auto nameOf = [](const LandingCase& c) { return std::string(c.prefab) + (c.dead ? " dead" : " alive"); };
    Level l;
    float x = -20;
    for (const LandingCase& c : cases) {
        l.add(walker(c.prefab, nameOf(c), x, 1.5f, c.dead ? R"("health": 0)" : ""));
        x += 10;
    }
    // 1.2 s covers the fall of 1.5, which takes about 0.55 s, and stays well short of the 300
    // steps after which the dead are removed.
    l.w.steps(60);
    for (const LandingCase& c : cases) {
        std::string name = nameOf(c);
        EXPECT_EQ(static_cast<bool>(l.named(name).getComponent<rt::RigidBody>()), c.keepsBody) << name;
        EXPECT_EQ(l.collider(name).enabled(), c.keepsBody) << name;
        // This holds for the scorpion too: with its collider off the ground no longer carries it,
        // but with its body gone it does not fall either.
        EXPECT_NEAR(l.named(name).position().y, 0, 0.05f) << name << " on the ground";
    }
}

// The real player without his script: every sound heard is the beetle's own (the
// player's stomp has its own sounds and tests).
void playerWithoutScript(Level& l, float x, float y) {
    l.add(R"({"prefab": "Player", "position": )" + vec(x, y) + "}");
    // Removed before any step is run, so the script never acts and needs no EndFlag, unlike in the
    // test below that keeps Hero.
    l.w.world().destroyComponent(*l.named("PlayerObject").getComponent<Hero>());
}

TEST(Walkers, APlayerLandingOnABeetleSinksThroughAndItsFirstTouchSounds) {
    Level l;
    // Speed 0 keeps the beetle under the falling player, so he comes down on top of it.
    l.add(walker("Beetle", "B", 0, 0, R"("movementSpeed": 0)"));
    playerWithoutScript(l, 0, 2.5f);
    l.w.steps(60);
    EXPECT_FALSE(l.collider("B").enabled()) << "landed on from more than 0.34 above";
    EXPECT_EQ(l.played("tb3ij"), 1);
    EXPECT_LT(l.named("PlayerObject").position().y, 0.1f) << "fell through to the ground";
}

TEST(Walkers, ABeetleSoundsOnlyAtItsFirstTouchOfThePlayer) {
    Level l;
    l.add(walker("Beetle", "B", 2));
    playerWithoutScript(l, 0, 0);
    l.w.steps(1);
    // It starts at 2 heading +x, away from the player at 0, so it has to be turned to reach him.
    l.turn("B");
    l.w.steps(80);  // walks into the standing player
    EXPECT_TRUE(l.collider("B").enabled()) << "a touch from the side";
    EXPECT_EQ(l.played("tb3ij"), 1);
    EXPECT_FALSE(l.w.the<Beetle>("B").sound);
    l.w.the<Beetle>("B").movementSpeed = 0;
    l.w.steps(10);
    // Moving him above the beetle ends the touch from the side and lets a new one begin from
    // above. This second touch must still switch the collider off, though the sound has been used
    // up.
    l.named("PlayerObject").setPosition({l.named("B").position().x, 2, 0});
    l.w.steps(60);
    EXPECT_FALSE(l.collider("B").enabled()) << "landed on";
    EXPECT_EQ(l.played("tb3ij"), 1) << "no second sound";
}

// A small box on the enemies' layer, carrying EnemyPassThrough or not, falling or fixed.
std::string box(const std::string& name, const std::string& tag, float x, float y, bool carrier, bool falls) {
    // The collider's offset puts the origin at the bottom of the box, so a y of 0 means standing
    // on the ground. Without a RigidBody the box stays where it is placed.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": "Enemy", "position": )" + vec(x, y) +
           R"(, "components": [)" + (falls ? R"({"class": "RigidBody", "fixedRotation": true}, )" : "") +
           R"({"class": "BoxCollider", "size": [0.5, 0.5], "offset": [0, 0.25]})" +
           (carrier ? R"(, {"class": "IgnoreColiders"})" : "") + "]}";
}

TEST(EnemyPassThrough, AnEnemyCarrierFallsThroughThePlayerAndAnyOtherLandsOnHim) {
    Level l;
    l.add(R"({"id": "flag", "name": "Goal Flag", "position": [30, 0]},
             {"prefab": "Player", "position": [0, 0], "set": {"PlayerScript": {"EndFlag": "flag"}}})");
    l.w.frames(10);
    // Both boxes carry the component and share a layer, so the tag is what separates them.
    // Starting one unit apart, they do not overlap.
    l.add(box("Enemy carrier", "Enemy", 0, 3, true, true) + "," + box("Plain carrier", "Untagged", 0, 4, true, true));
    l.w.frames(60);
    EXPECT_TRUE(l.ignored("Enemy carrier", "PlayerObject"));
    EXPECT_FALSE(l.ignored("Plain carrier", "PlayerObject"));
    EXPECT_LT(l.named("Enemy carrier").position().y, 0.05f) << "on the ground, through him";
    // The bound also rules out the other box as support: resting on that one, this box would be at
    // about 0.5.
    EXPECT_GT(l.named("Plain carrier").position().y, 1.5f) << "on his head";
}

TEST(EnemyPassThrough, EveryEnemyPassesThroughTheCarrierAlsoOneThatCameLater) {
    // No player here: only an "Enemy" carrier needs him.
    Level l;
    l.add(box("Carrier", "Untagged", 0, 0, true, false) + "," + box("Enemy", "Enemy", 5, 0, false, false) + "," +
          walker("Scorpion", "Scorpion", 10) + "," + walker("Beetle", "Beetle", 15) + "," +
          box("Bystander", "Untagged", 20, 0, false, false));
    l.w.frames(2);
    // The objects stand 5 apart and have had no time to meet, so the pairs are ignored without a
    // touch having come first.
    for (const char* enemy : {"Enemy", "Scorpion", "Beetle"}) EXPECT_TRUE(l.ignored(enemy, "Carrier")) << enemy;
    EXPECT_FALSE(l.ignored("Bystander", "Carrier"));
    l.add(walker("Beetle", "Late", -10));
    // One frame is enough for the newcomer, which is still about 10 away from the carrier.
    l.w.frames(1);
    EXPECT_TRUE(l.ignored("Late", "Carrier"));
}

}  // namespace

// The hazards with their shipped templates: the two animation-driven wall guns, the
// missile and its launcher, the walking bomb, the fire urn's frame-counted emitter and
// the vehicle barrier.
//
// Unless a test needs to walk or fall, the player floats (no gravity) where he is put, so
// the offsets between him and a hazard are exactly the ones written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/ArmouredVehicle.h"
#include "game/enemies/Beetle.h"
#include "game/enemies/PlayerFacingGun.h"
#include "game/enemies/Soldier.h"
#include "game/enemies/SoldierGun.h"
#include "game/enemies/WalkingBombFuse.h"
#include "game/player/Hero.h"
#include "game/projectiles/GunBullet.h"
#include "game/projectiles/Missile.h"
#include "game/projectiles/MissileLauncher.h"
#include "runtime/anim/Animator.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;

namespace {

// std::to_string writes plain fixed notation with six decimals, so 2.9f becomes 2.900000, which
// JSON reads as a number. An infinity or a NaN would not parse.
std::string num(float v) { return std::to_string(v); }
std::string vec(float x, float y, float z = 0) { return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]"; }

// A template placed at (x, y), with whatever else the instance says (members, comma first).
std::string placed(const std::string& prefab, const std::string& name, float x, float y,
                   const std::string& more = "") {
    // `more` is pasted right behind the position, inside the object's braces, so a non-empty value
    // has to begin with a comma and close whatever braces it opens itself.
    return R"({"prefab": ")" + prefab + R"(", "name": ")" + name + R"(", "position": )" + vec(x, y) + more + "}";
}

// The real player at (x, y, z); floating, or falling and walking on whatever ground there is.
std::string player(float x, float y, bool floats = true, float z = 0) {
    // This writes two objects: the flag, whose id the player's EndFlag refers to, and the player.
    // Because the id is fixed, use it once per scene. The floating variant closes "set" after
    // adding RigidBody, the other closes it straight away, and the last brace closes the player in
    // both.
    return std::string(R"({"id": "endflag", "name": "Goal Flag", "position": [500, 0]},
        {"prefab": "Player", "position": )") + vec(x, y, z) +
           R"(, "set": {"PlayerScript": {"EndFlag": "endflag"})" +
           (floats ? R"(, "RigidBody": {"gravityScale": 0}})" : "}") + "}";
}

// A box one unit high centred on y -0.5 has its top at y 0 and reaches from x -100 to 100. Walkers
// are therefore placed at y 0 or a touch above it.
const char* const kGround = R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
    "components": [{"class": "BoxCollider", "size": [200, 1]}]})";

class Scene {
public:
    // The banks are built before the test's own objects, in a separate call.
    explicit Scene(const std::string& objects = "") {
        add(testing_support::kBanks);
        add(objects);
    }
    // Takes a comma-separated list of objects without the brackets, so it must neither begin nor
    // end with a comma. It can be called again later to add objects to a running scene, as the
    // shot bomb's test does.
    void add(const std::string& objects) {
        if (!objects.empty()) w.build(R"({"objects": [)" + objects + "]}");
    }

    rt::GameObject& named(const std::string& name) { return w.named(name); }
    bool exists(const std::string& name) { return static_cast<bool>(w.world().findByName(name)); }
    Hero& hero() { return w.the<Hero>("PlayerObject"); }
    // Live objects of one name.
    std::vector<rt::GameObject*> all(const std::string& name) {
        // Destroyed objects are skipped because the world's list can still hold them. The pointers
        // are raw, so use them before the next step or frame rather than keeping them.
        std::vector<rt::GameObject*> out;
        for (rt::GameObject* o : w.world().objects())
            if (!o->destroyed() && o->name() == name) out.push_back(o);
        return out;
    }
    // Compares the whole logged string, so a suffix such as "@0.80" is part of the match.
    long played(const std::string& sound) {
        std::vector<std::string> s = w.sounds();
        return std::count(s.begin(), s.end(), sound);
    }

    GameWorld w;
};

// Objects of one name as they appear, whether or not they are still there later.
class Spawns {
public:
    // The first call's result is thrown away on purpose: objects that exist when the watcher is
    // made count as seen, and later calls report just what came after.
    Spawns(Scene& s, std::string name) : s_(s), name_(std::move(name)) { fresh(); }
    // An object is handed out once, on the first call that finds it. One that appears and is
    // destroyed between two calls is missed, so callers that count spawns ask after each frame.
    std::vector<rt::GameObject*> fresh() {
        std::vector<rt::GameObject*> out;
        for (rt::GameObject* o : s_.all(name_)) {
            if (std::find(seen_.begin(), seen_.end(), o->ref()) != seen_.end()) continue;
            // Remembers a reference instead of a pointer, since a seen object may be gone by the
            // next call.
            seen_.push_back(o->ref());
            out.push_back(o);
        }
        return out;
    }

private:
    // The watcher borrows the scene, which has to outlive it.
    Scene& s_;
    std::string name_;
    std::vector<rt::ObjectRef> seen_;
};

void expectNear(rt::Vec3 got, rt::Vec3 want, const std::string& what) {
    // Leaves room for float rounding in positions that come from adding an offset. Where a
    // position is copied unchanged, the tests compare exactly instead.
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// --- the wall guns ---

// Calls the gun's BulletFire by name, as its animation event does.
template <class Gun>
void fire(Scene& s, const std::string& gun, int arg) {
    rt::GameObject& o = s.named(gun);
    rt::Binding b;
    b.target = o.ref();
    // The class info comes from the gun's own component, so the method is looked up on the class
    // that will run it.
    b.cls = &o.getComponent<Gun>()->classInfo();
    b.method = b.cls->findMethod("BulletFire");
    // A failed ASSERT leaves just this helper; the calling test goes on, and then fails on the
    // missing bullet where it expects one.
    ASSERT_TRUE(b.method);
    b.arg = arg;
    s.w.world().invoke(b);
}

// One fresh bullet, spawned exactly at the muzzle, turned and handed the direction.
void expectBullet(Scene& s, Spawns& bullets, const std::string& gun, bool towardMinusX, const std::string& what) {
    // Taking the fresh bullets also marks them as seen, so a call judges the shot since the
    // previous call and must follow directly on the firing.
    std::vector<rt::GameObject*> made = bullets.fresh();
    ASSERT_EQ(made.size(), 1u) << what;
    rt::GameObject& b = *made[0];
    // The muzzle is the gun's first child. No step may run between the shot and this check, or the
    // bullet would have left it.
    EXPECT_EQ(b.position(), s.named(gun).children()[0]->position()) << what;
    EXPECT_EQ(b.rotation(), (rt::Vec3{0, 0, towardMinusX ? 180.0f : 0.0f})) << what;
    EXPECT_EQ(b.getComponent<GunBullet>()->direction, (rt::Vec2{towardMinusX ? -1.0f : 1.0f, 0})) << what;
}

TEST(GunEmitters, TheSoldierGunFiresAlongTheHeadingOfTheSoldierItFinds) {
    // No player: the soldier stands where he is and never turns by himself.
    Scene s(placed("Soldier", "Soldier", 10, 0, R"(, "set": {"RigidBody": {"gravityScale": 0}})") + "," +
            placed("SoldierTurret", "Gun", 0, 2));
    s.w.steps(1);
    Spawns bullets(s, "EnemyShot");
    struct Case {
        bool fRight;
        int arg;
        bool towardMinusX;
    };
    // Both headings are tried with argument 0 and with another value. The bullet goes the same way
    // for 0 and 7, and for 0 and -3, so the event's argument has no say.
    for (Case c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 7, true}, Case{false, -3, false}}) {
        // On the soldier, fRight true stands for heading -x, which is why it is paired with
        // towardMinusX true.
        s.w.the<Soldier>("Soldier").fRight = c.fRight;
        fire<SoldierGun>(s, "Gun", c.arg);
        expectBullet(s, bullets, "Gun", c.towardMinusX,
                     "fRight " + std::to_string(c.fRight) + ", argument " + std::to_string(c.arg));
    }
    // A bullet has its direction from the moment it is spawned, but its velocity is read after a
    // step has run.
    s.w.steps(1);
    for (rt::GameObject* b : s.all("EnemyShot")) {
        float vx = b->getComponent<rt::RigidBody>()->velocity().x;
        EXPECT_FLOAT_EQ(std::abs(vx), 9.0f) << "the bullet's own speed";
        // Ties flight to looks: a bullet moving towards -x must be the one turned by 180 degrees.
        EXPECT_EQ(vx < 0, b->rotation().z == 180.0f);
    }
}

TEST(GunEmitters, TheSoldierGunSpawnsNothingWithoutASoldierTaggedEnemy) {
    // The object strings begin with a comma because they are appended to the gun's own entry.
    const struct {
        const char* what;
        std::string objects;
    } cases[] = {
        {"nothing tagged Enemy", ""},
        {"an Enemy that is no soldier", R"(, {"name": "Crate", "tag": "Enemy", "position": [10, 0]})"},
        {"an inactive soldier", R"(, {"prefab": "Soldier", "active": false, "position": [10, 0]})"},
    };
    for (const auto& c : cases) {
        Scene s(placed("SoldierTurret", "Gun", 0, 2) + c.objects);
        s.w.steps(1);
        Spawns bullets(s, "EnemyShot");
        fire<SoldierGun>(s, "Gun", 0);
        EXPECT_TRUE(bullets.fresh().empty()) << c.what;
    }
}

TEST(GunEmitters, TheMirrorGunFiresTheWayThePlayerFacesWhereverItPoints) {
    // The player floats far from both guns, so his facing can be what decides, not his place. The
    // second gun is flipped by a scale of -1 in x.
    Scene s(player(-20, 30) + "," + placed("MirrorTurret", "Gun", 0, 2) + "," +
            placed("MirrorTurret", "Mirrored gun", 0, 5, R"(, "scale": [-1, 1])"));
    s.w.steps(1);
    Spawns bullets(s, "EnemyShot");
    for (const char* gun : {"Gun", "Mirrored gun"})
        for (bool facingRight : {false, true}) {
            // Set by hand right before the shot, with no step between, so nothing else can turn
            // him first.
            s.hero().movement.facingRight = facingRight;
            fire<PlayerFacingGun>(s, gun, facingRight ? 1 : 0);
            expectBullet(s, bullets, gun, !facingRight, std::string(gun) + (facingRight ? " facing right" : " facing left"));
        }
    // The gun is fired again without a step in between, so it must cope with a player destroyed a
    // moment ago.
    s.w.world().destroy(s.named("PlayerObject"));
    fire<PlayerFacingGun>(s, "Gun", 0);
    EXPECT_TRUE(bullets.fresh().empty()) << "no player";
}

TEST(GunEmitters, EachTurretsAnimationFiresItOnceACycle) {
    Scene s(player(-20, 30) + "," + placed("Soldier", "Soldier", 10, 0, R"(, "set": {"RigidBody": {"gravityScale": 0}})") +
            "," + placed("SoldierTurret", "Soldier gun", 0, 2) + "," + placed("MirrorTurret", "Mirror gun", 0, 5));
    // Made before the first frame, so no shot can slip in unseen.
    Spawns bullets(s, "EnemyShot");
    std::vector<int> at;  // frames with a shot of either gun
    for (int frame = 1; frame <= 180; ++frame) {  // 3 s at 60 frames a second
        s.w.frames(1, 1.0 / 60);
        // fresh() sits in the loop's initialiser because it may run just once per frame: a second
        // call would find nothing new. A frame with two bullets is entered twice.
        for (size_t i = 0, n = bullets.fresh().size(); i < n; ++i) at.push_back(frame);
    }
    // The kick comes 1 s into each 1.5 s cycle, for both guns (give or take the frame
    // that sums of 1/60 s land on).
    ASSERT_EQ(at.size(), 4u);
    // With shots at 1 s and 2.5 s the list should read about 60, 60, 150, 150. The next pair, at 4
    // s, lies beyond the 180 frames.
    EXPECT_EQ(at[0], at[1]);
    EXPECT_EQ(at[2], at[3]);
    EXPECT_NEAR(at[0], 60, 1);
    EXPECT_NEAR(at[2] - at[0], 90, 1);
}

// --- the missile ---

// The player floating at the origin and a standing missile at (x, 0.5), turned to fly -x
// as the launcher sends it. Its trigger is widened so that the two meet in the first
// physics step wherever it is put, with xdir exactly x.
struct MissileScene : Scene {
    // A trigger 6 wide reaches 3 to either side of the missile, more than the largest offset used,
    // 1.5. Speed 0 keeps the missile from moving before the two meet, so the offset is not
    // disturbed.
    explicit MissileScene(float x, bool invulnerable = false)
        : Scene(player(0, 0) + "," +
                placed("Missile", "Missile", x, 0.5f,
                       R"(, "rotation": 180, "set": {"MissileScripte": {"speed": 0}, "BoxCollider": {"size": [6, 0.45]}})")) {
        // Set before any step has run, so the first contact already finds him in this state.
        hero().health.invulnerable = invulnerable;
    }
    Missile& missile() { return w.the<Missile>("Missile"); }
};

TEST(Missile, BurstsOnAPlayerMetNoseFirstInsideTheWindowAndDropsOtherwise) {
    struct Case {
        float xdir;
        bool invulnerable;
        bool strikes;
    };
    // The pairs 0.97 and 0.98, and 1.49 and 1.5, pin both edges of the window: 0.98 and 1.49
    // strike, 0.97 and 1.5 do not. At -1.2 the missile has already passed the player, who is then
    // behind it.
    const Case cases[] = {{1.2f, false, true}, {1.2f, true, true},   {0.98f, false, true}, {1.49f, false, true},
                          {0.5f, false, false}, {0.97f, false, false}, {1.5f, false, false}, {-1.2f, false, false}};
    for (const Case& c : cases) {
        std::string what = "xdir " + num(c.xdir) + (c.invulnerable ? ", already invulnerable" : "");
        MissileScene s(c.xdir, c.invulnerable);
        s.w.steps(1);
        if (c.strikes) {
            EXPECT_FALSE(s.exists("Missile")) << what;
            // The strike costs 30 of 100 points, also in the case where he was invulnerable
            // beforehand.
            EXPECT_EQ(s.hero().health.points, 70) << what;
            EXPECT_TRUE(s.hero().health.invulnerable) << what;
            std::vector<rt::GameObject*> blasts = s.all("Explosion");
            ASSERT_EQ(blasts.size(), 1u) << what;
            // The burst sits 0.7 towards -x and 0.2 above the missile: from (1.2, 0.5) it comes
            // out at (0.5, 0.7).
            expectNear(blasts[0]->position(), {c.xdir - 0.7f, 0.7f, 0}, what);
            EXPECT_EQ(s.played("EnemySounds.missile@0.80"), 0) << what;
        } else {
            ASSERT_TRUE(s.exists("Missile")) << what;
            EXPECT_EQ(s.missile().xdir, c.xdir) << what;
            EXPECT_EQ(s.hero().health.points, 100) << what;
            EXPECT_FALSE(s.hero().health.invulnerable) << what;
            EXPECT_TRUE(s.all("Explosion").empty()) << what;
            // The scene started it at speed 0, so 5 can come only from the drop itself, as do the
            // lost flame and the heavy gravity.
            EXPECT_EQ(s.missile().speed, 5) << what;
            EXPECT_FALSE(s.exists("Flame")) << what;
            EXPECT_FLOAT_EQ(s.named("Missile").getComponent<rt::RigidBody>()->gravityScale(), 20.7f) << what;
            // The drop tips the missile by 20 degrees, from 180 to 200.
            EXPECT_FLOAT_EQ(s.named("Missile").rotation().z, 200) << what;
            EXPECT_EQ(s.played("EnemySounds.missile@0.80"), 1) << what;
        }
    }
}

TEST(Missile, TheTemplateFlownIntoThePlayerNoseFirstStrikesWhetherHeStandsOrRunsAtIt) {
    for (bool runs : {false, true}) {
        // Here the template keeps its own speed and trigger size, unlike in MissileScene, and the
        // player stands on real ground.
        Scene s(std::string(kGround) + "," + player(0, 0.05f, false) + "," +
                placed("Missile", "Missile", 8, 0.8f, R"(, "rotation": 180)"));
        // Lets the player come down from 0.05 before he is told to run.
        s.w.frames(5);
        if (runs) s.hero().BMovement(1);
        // The loop ends once the missile is gone; the bound of 200 frames turns a miss into a
        // failed check instead of an endless run.
        for (int i = 0; i < 200 && s.exists("Missile"); ++i) s.w.frames(1);
        EXPECT_FALSE(s.exists("Missile")) << (runs ? "running" : "standing");
        EXPECT_EQ(s.hero().health.points, 70) << (runs ? "running" : "standing");
        EXPECT_EQ(s.played("EnemySounds.missile@0.80"), 0) << (runs ? "running" : "standing") << ": no drop";
    }
}

TEST(Missile, ADroppedMissileFliesOnAtFiveSinkingOneStepsFallAStepAndCanDropAgain) {
    // 0.5 lies below the strike window, so the first step is sure to be a drop.
    MissileScene s(0.5f);
    s.w.steps(1);
    ASSERT_EQ(s.missile().speed, 5);
    s.w.steps(1);
    rt::Vec2 v = s.named("Missile").getComponent<rt::RigidBody>()->velocity();
    EXPECT_FLOAT_EQ(v.x, -5);
    // One step of 0.02 s at 20.7 times gravity gives 9.81 * 20.7 * 0.02, about 4.06 downwards.
    EXPECT_NEAR(v.y, -9.81f * 20.7f * 0.02f, 1e-3f) << "the fall starts from rest every step";
    // Away and back on top of it: a second drop, with the flame long gone.
    s.named("PlayerObject").setPosition({0, 40, 0});
    // A step with the player well away ends the contact, so that his return counts as a new
    // meeting.
    s.w.steps(1);
    rt::Vec3 m = s.named("Missile").position();
    // Restores the offsets of the first drop, with the missile 0.5 ahead in x and 0.5 above, so
    // this meeting is again outside the window.
    s.named("PlayerObject").setPosition({m.x - 0.5f, m.y - 0.5f, 0});
    s.w.steps(1);
    // A second drop adds another 20 degrees to the 200 of the first.
    EXPECT_FLOAT_EQ(s.named("Missile").rotation().z, 220);
    EXPECT_EQ(s.played("EnemySounds.missile@0.80"), 2);
    EXPECT_EQ(s.hero().health.points, 100);
}

TEST(Missile, OneShotOfThePlayersBringsItDownAtTheNextStepWithTheBurstAtItsNose) {
    struct Case {
        const char* shot;
        bool downs;
    };
    // The enemies' own bullet is the counter-example: it passes through, and both it and the
    // missile remain.
    for (Case c : {Case{"PistolShot", true}, Case{"RifleShot", true}, Case{"PlayerRocket", true},
                   Case{"EnemyShot", false}}) {
        // Flying, far from the player.
        Scene s(player(-30, 30) + "," + placed("Missile", "Missile", 10, 5, R"(, "rotation": 180)") + "," +
                placed(c.shot, "Shot", 10, 5));
        // Shot and missile start on the same spot, so they touch in this very step.
        s.w.steps(1);
        EXPECT_EQ(s.exists("Shot"), !c.downs) << c.shot;
        ASSERT_TRUE(s.exists("Missile")) << c.shot << ": still there in the step it was hit";
        EXPECT_TRUE(s.all("Explosion").empty()) << c.shot;
        // Read after the hit and before the step that bursts it. The blast is measured from here,
        // so the missile may not move on before it bursts.
        rt::Vec3 at = s.named("Missile").position();
        EXPECT_LT(at.x, 10) << c.shot << ": flew on";
        s.w.steps(1);
        EXPECT_EQ(s.exists("Missile"), !c.downs) << c.shot;
        std::vector<rt::GameObject*> blasts = s.all("Explosion");
        ASSERT_EQ(blasts.size(), c.downs ? 1u : 0u) << c.shot;
        if (c.downs) expectNear(blasts[0]->position(), at + rt::Vec3{-0.7f, 0.2f, 0}, c.shot);
    }
}

// --- the launcher ---

// The launcher at (0, 3, -10), "Flag_2" at x 100 and the player far above the missiles'
// path at x `playerX`; frames of 0.25 s, which add up exactly.
struct LauncherScene : Scene {
    // The Scene base is complete before `missiles` is built, which the watcher needs because it
    // searches the world in its constructor.
    explicit LauncherScene(float playerX)
        : Scene(player(playerX, 50) + R"(, {"name": "Flag_2", "position": [100, 0]},
                {"name": "Launcher", "position": [0, 3, -10], "components": [
                    {"class": "CameraMissile", "missilePrefab": "Missile"}]})"),
          missiles(*this, "Missile") {}
    MissileLauncher& launcher() { return w.the<MissileLauncher>("Launcher"); }
    // Runs one frame and tells how many missiles it launched. It uses up the fresh list, so a test
    // that wants the missile itself must run the frame and ask the watcher directly.
    size_t frame() {
        w.frames(1, 0.25);
        return missiles.fresh().size();
    }
    Spawns missiles;
};

TEST(MissileLauncher, FirstLaunchesAfterFiveSecondsThenEveryThreeToSevenSeconds) {
    LauncherScene s(0);
    // Twenty frames of 0.25 s make exactly 5 s, and the clock has to be greater than that, so the
    // launch falls on frame 21.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(s.frame(), 0u) << "frame " << i + 1 << ": 5 s is not past 5 s";
    s.w.frames(1, 0.25);
    std::vector<rt::GameObject*> first = s.missiles.fresh();
    ASSERT_EQ(first.size(), 1u) << "the first frame past 5 s";
    rt::Vec3 p = first[0]->position();
    // The launcher stands at (0, 3, -10) and the player at x 0. The missile comes in at x 15, at
    // most 3 above or below the launcher's height, and on z 0 instead of the launcher's depth.
    EXPECT_EQ(p.x, 15);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 6);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(first[0]->rotation(), (rt::Vec3{0, 0, 180}));

    // Frozen, its clock stands still.
    float time = s.launcher().time;
    s.w.world().setTimeScale(0);
    // Frames still run at time scale 0, but they add nothing to the clock.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s.frame(), 0u);
    EXPECT_EQ(s.launcher().time, time);
    s.w.world().setTimeScale(1);

    std::vector<float> intervals, heights{p.y};
    // Counts frames since the last launch. The frozen frames above are rightly left out, as they
    // did not move the clock.
    int since = 0;
    while (intervals.size() < 25) {
        // Read before the frame, because a launch draws a new value.
        float timing = s.launcher().timing;
        ASSERT_GE(timing, 3);
        ASSERT_LE(timing, 7);
        ++since;
        if (s.frame()) {
            intervals.push_back(0.25f * since);
            // Takes the last missile in the world's list as the newest one.
            heights.push_back(s.all("Missile").back()->position().y);
            since = 0;
        }
        // Forty frames are 10 s, well past the longest possible wait, so a launcher that has
        // stopped fails here instead of looping for ever.
        ASSERT_LT(since, 40) << "no launch for 10 s";
    }
    for (float i : intervals) {
        EXPECT_GT(i, 3) << "past the drawn interval";
        // With an interval of 7 drawn, frame 28 stands at exactly 7 s and is not past it, so frame
        // 29 launches, at 7.25 s.
        EXPECT_LE(i, 7.25f) << "on the first frame past it";
    }
    // A fixed interval would give a spread of 0. Twenty-five draws over a range of 4 s are enough
    // to expect more than 1.
    EXPECT_GT(*std::max_element(intervals.begin(), intervals.end()) - *std::min_element(intervals.begin(), intervals.end()), 1)
        << "drawn anew for each launch";
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()), 1)
        << "the height is drawn anew too";
}

TEST(MissileLauncher, LaunchesNothingWithinFourteenOfFlag2AndOnceClearAgainAtOnce) {
    // 86 is exactly 14 short of the flag and still blocked. 130 is 30 beyond it and blocked as
    // well, so what counts is being past x 86, not the distance to the flag.
    for (float x : {86.0f, 95.0f, 100.0f, 130.0f}) {
        LauncherScene s(x);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(s.frame(), 0u) << "player at " << x;
        // A hundred frames of 0.25 s, with no reset while launching is held back. That is why the
        // first clear frame launches at once, and only then does the clock return to 0.
        EXPECT_EQ(s.launcher().time, 25) << "the clock runs on";
        s.named("PlayerObject").setPosition({85.9f, 50, 0});
        EXPECT_EQ(s.frame(), 1u) << "back from " << x;
        EXPECT_EQ(s.launcher().time, 0);
    }
}

// --- the walking bomb ---

// Ground, and a standing bomb ("Bomb") at the origin that heads +x, or -x once turned.
struct BombScene : Scene {
    // Passing settings replaces the default as a whole, so a test that wants a standing bomb must
    // repeat the movementSpeed of 0.
    explicit BombScene(const std::string& playerObjects, const std::string& bombSettings = R"("movementSpeed": 0)")
        : Scene(std::string(kGround) + "," + playerObjects + "," +
                placed("WalkingBomb", "Bomb", 0, 0, R"(, "set": {"SosoScript": {)" + bombSettings + "}}")) {}
    Beetle& walker() { return w.the<Beetle>("Bomb"); }
    WalkingBombFuse& fuse() { return w.the<WalkingBombFuse>("Bomb"); }
    void headMinusX() {
        // fRight true means heading -x here too. ChangeDirection flips the heading, so calling it
        // on a bomb already heading -x would turn it away.
        if (!walker().fRight) walker().ChangeDirection();
    }
};

TEST(WalkingBomb, HopsAtAPlayerCloseAheadThenWaits) {
    struct Case {
        const char* what;
        bool headsMinusX;
        rt::Vec2 player;  // from the bomb
        bool hops;
    };
    // Ahead, the reach ends between 2.9 and 3 units. The height matters differently by heading:
    // towards -x it ends between 3.5 and 3.7 up, while towards +x a player 8 up still sets off a
    // hop.
    const Case cases[] = {
        {"-x, player 2 ahead and 1 up", true, {-2, 1}, true},
        {"-x, player 2.9 ahead and 3.5 up", true, {-2.9f, 3.5f}, true},
        {"-x, player 2 ahead and 3.7 up", true, {-2, 3.7f}, false},
        {"-x, player 3 ahead", true, {-3, 1}, false},
        {"+x, player 2 ahead and 1 up", false, {2, 1}, true},
        {"+x, player 2 ahead and 8 up", false, {2, 8}, true},
        {"-x, player 2 behind", true, {2, 1}, false},
        {"+x, player 2 behind", false, {-2, 1}, false},
    };
    for (const Case& c : cases) {
        // Starts the player far off, so no hop is spent while the bomb settles; he is moved into
        // place afterwards.
        BombScene s(player(-40, 40));
        s.w.steps(10);  // standing on the ground
        if (c.headsMinusX) s.headMinusX();
        s.named("PlayerObject").setPosition({c.player.x, c.player.y, 0});
        std::vector<int> hops;
        float vyAfterFirst = 0;
        for (int step = 0; step < 250; ++step) {
            float before = s.fuse().pause;
            s.w.steps(1);
            // A hop shows as the pause leaving 0 within one step. Exactly 0 is the ready state, so
            // the comparison needs no tolerance.
            if (before == 0 && s.fuse().pause != 0) {
                if (hops.empty()) vyAfterFirst = s.named("Bomb").getComponent<rt::RigidBody>()->velocity().y;
                hops.push_back(step);
            }
        }
        if (c.hops) {
            // The hops are 120 steps apart, or 2.4 s at 0.02 s a step, and 250 steps leave room
            // for three.
            EXPECT_EQ(hops, (std::vector<int>{0, 120, 240})) << c.what;
            rt::RigidBody& b = *s.named("Bomb").getComponent<rt::RigidBody>();
            // A push of 320 acting for one step, less gravity over the same step. The speed is
            // therefore taken in the very step of the hop, before later steps change it.
            EXPECT_NEAR(vyAfterFirst, (320 / b.mass() - 9.81f) * 0.02f, 0.02f) << c.what;
        } else {
            EXPECT_TRUE(hops.empty()) << c.what;
        }
    }
}

TEST(WalkingBomb, ASideTouchCostsFifteenEvenThroughInvulnerabilityAndBlowsItUpAtTheNextStep) {
    struct Case {
        const char* what;
        bool invulnerable;
        bool hopDue;  // turned to face him, with the cooldown over, as it is armed
        float cost;   // a walker's bump costs 5 more when he is not invulnerable
    };
    const Case cases[] = {{"invulnerable", true, false, 15},
                          {"vulnerable", false, false, 20},
                          {"a hop due as it goes off", true, true, 15}};
    for (const Case& c : cases) {
        // The bomb heads +x, away from the player, who walks into its back.
        BombScene s(player(-2, 0.05f, false));
        s.w.frames(20);
        s.hero().health.invulnerable = c.invulnerable;
        s.hero().BMovement(1);
        // Stops in the step of the touch, because the blast follows one step later and the armed
        // state must be seen in between.
        for (int i = 0; i < 100 && !s.fuse().touchedPlayer; ++i) s.w.steps(1);
        ASSERT_TRUE(s.fuse().touchedPlayer) << c.what << ": never touched";
        EXPECT_EQ(s.hero().health.points, 100 - c.cost) << c.what;
        // Once touched, the bomb is switched to its "kill" animation and loses its collider and
        // body, yet it stays in the world until the next step.
        EXPECT_TRUE(s.fuse().animator->getBool("kill")) << c.what;
        EXPECT_FALSE(s.named("Bomb").getComponent<rt::Collider>()->enabled()) << c.what;
        EXPECT_FALSE(s.named("Bomb").getComponent<rt::RigidBody>()) << c.what;
        EXPECT_TRUE(s.all("Explosion").empty()) << c.what;
        // Makes a hop fall due in the same step as the blast, after the RigidBody has gone. The
        // checks below must hold all the same.
        if (c.hopDue) {
            s.headMinusX();
            s.fuse().pause = 0;
        }
        rt::Vec3 at = s.named("Bomb").position();
        s.w.steps(1);
        EXPECT_FALSE(s.exists("Bomb")) << c.what;
        std::vector<rt::GameObject*> blasts = s.all("Explosion");
        ASSERT_EQ(blasts.size(), 1u) << c.what;
        EXPECT_EQ(blasts[0]->position(), at) << c.what;
        EXPECT_EQ(s.hero().health.points, 100 - c.cost) << c.what << ": the blast itself costs nothing";
    }
}

TEST(WalkingBomb, ShotDeadItBlowsUpAtTheNextStepButStompedItDiesAsAWalker) {
    struct Case {
        const char* what;
        float health;
        const char* shot;  // nullptr: the player's stomp
        bool blows;
    };
    // The rifle takes 10, the rocket 100 and the pistol 5. Exactly 0 and a value below it both set
    // the bomb off, while 5 left over does not.
    const Case cases[] = {{"rifle, 10 to 0", 10, "RifleShot", true},
                          {"rocket, 50 to -50", 50, "PlayerRocket", true},
                          {"pistol, 10 to 5", 10, "PistolShot", false},
                          {"stomped", 10, nullptr, false}};
    for (const Case& c : cases) {
        BombScene s(player(-40, 40), R"("movementSpeed": 0, "health": )" + num(c.health));
        s.w.steps(10);
        // Added after the bomb has settled and right on top of it, so the next step is the hit. A
        // stomp is imitated by the health of -200 that the landing test below finds.
        if (c.shot) s.add(placed(c.shot, "Shot", 0, 0.5f));
        else s.walker().health = -200;
        s.w.steps(1);
        ASSERT_TRUE(s.exists("Bomb")) << c.what;
        EXPECT_TRUE(s.all("Explosion").empty()) << c.what;
        rt::Vec3 at = s.named("Bomb").position();
        s.w.steps(1);
        EXPECT_EQ(s.exists("Bomb"), !c.blows) << c.what;
        std::vector<rt::GameObject*> blasts = s.all("Explosion");
        ASSERT_EQ(blasts.size(), c.blows ? 1u : 0u) << c.what;
        if (c.blows) {
            EXPECT_EQ(blasts[0]->position(), at) << c.what;
        }
    }
}

TEST(WalkingBomb, APlayerLandingOnItStompsItWithoutSettingItOff) {
    BombScene s(player(0, 3, false));
    // Sixty steps are 1.2 s, time for him to fall the 3 units onto the bomb.
    s.w.steps(60);
    EXPECT_EQ(s.walker().health, -200) << "stomped";
    EXPECT_FALSE(s.fuse().touchedPlayer);
    EXPECT_EQ(s.hero().health.points, 100);
    // Waits at most 300 steps, or 6 s, for the stomped walker to be removed; the absence of a
    // blast is checked after that.
    for (int i = 0; i < 300 && s.exists("Bomb"); ++i) s.w.steps(1);
    EXPECT_FALSE(s.exists("Bomb")) << "removed by the walker's countdown";
    EXPECT_TRUE(s.all("Explosion").empty());
}

// --- the fire urn ---

TEST(FireUrn, SpawnsAboveItselfEveryTenthOrSixthFrame) {
    struct Case {
        float waiting;
        float timeScale;
        int every;
    };
    // Each setting is run at full and at quarter speed with the same result expected, which shows
    // that the urn counts frames and not scaled time.
    for (Case c : {Case{1, 1, 10}, Case{0.5f, 1, 6}, Case{1, 0.25f, 10}, Case{0.5f, 0.25f, 6}}) {
        std::string what = "waiting " + num(c.waiting) + ", time scale " + num(c.timeScale);
        Scene s(placed("FireUrn", "Urn", 3, 2, R"(, "set": {"SewegeEnemie": {"waiting": )" + num(c.waiting) + "}}"));
        s.w.world().setTimeScale(c.timeScale);
        Spawns bursts(s, "FireBurst");
        std::vector<int> at, expected;
        for (int frame = 1; frame <= 60; ++frame) {
            s.w.frames(1);
            for (rt::GameObject* b : bursts.fresh()) {
                // Entered once per burst, so two bursts in one frame would make the list differ
                // from the expected one.
                at.push_back(frame);
                EXPECT_EQ(b->position(), (rt::Vec3{3, 3, 0})) << what;
            }
            // For 10 this lists 10, 20 up to 60, six entries; for 6 it lists 6, 12 up to 60, ten
            // entries.
            if (frame % c.every == 0) expected.push_back(frame);
        }
        EXPECT_EQ(at, expected) << what;
    }
}

TEST(FireUrn, WhileFrozenItKeepsToWhatItKeptAliveWithTimeRunning) {
    struct Case {
        const char* what;
        int runningFrames;  // before time stops
    };
    for (Case c : {Case{"frozen from the start", 0}, Case{"frozen after a while", 600}}) {
        Scene s(placed("FireUrn", "Urn", 3, 2, R"(, "set": {"SewegeEnemie": {"waiting": 1}})"));
        // The greatest number of bursts alive at once while time ran. It stays 0 when the urn is
        // frozen from the start.
        size_t most = 0;
        for (int frame = 0; frame < c.runningFrames; ++frame) {
            s.w.frames(1);
            most = std::max(most, s.all("FireBurst").size());
        }
        if (c.runningFrames > 0) {
            EXPECT_GT(most, 1u) << "bursts outlive the time between them";
        }
        s.w.world().setTimeScale(0);
        // Ten minutes at 60 frames a second: every burst of that time would still be there.
        size_t frozenMost = 0;
        // At one burst every ten frames, 36000 frames would pile up 3600 of them if none were held
        // back.
        for (int frame = 0; frame < 36000; ++frame) {
            s.w.frames(1, 1.0 / 60);
            frozenMost = std::max(frozenMost, s.all("FireBurst").size());
        }
        // A frozen urn may refill up to the earlier peak but not pass it. With no peak to go by,
        // it is allowed a single burst.
        EXPECT_EQ(frozenMost, std::max<size_t>(most, 1)) << c.what;

        // Still counted in frames while frozen: a burst that goes is replaced on the tenth frame.
        for (rt::GameObject* b : s.all("FireBurst")) s.w.world().destroy(*b);
        Spawns bursts(s, "FireBurst");
        std::vector<int> at;
        for (int frame = 1; frame <= 30; ++frame) {
            s.w.frames(1);
            if (!bursts.fresh().empty()) at.push_back(frame);
        }
        EXPECT_FALSE(at.empty()) << c.what;
        // The counter's position is unknown after so many frames, so the bursts are compared with
        // the first one: frames such as 4, 14 and 24 pass.
        for (int f : at) EXPECT_EQ(f % 10, at[0] % 10) << c.what;
        EXPECT_LE(s.all("FireBurst").size(), std::max<size_t>(most, 1)) << c.what;

        // Time runs again: one burst every tenth frame, as before.
        s.w.world().setTimeScale(1);
        std::vector<int> running;
        for (int frame = 1; frame <= 60; ++frame) {
            s.w.frames(1);
            if (!bursts.fresh().empty()) running.push_back(frame);
        }
        ASSERT_EQ(running.size(), 6u) << c.what;
        // Together with the count of six this rules out both a gap and a backlog let loose when
        // time starts again.
        for (size_t i = 1; i < running.size(); ++i) EXPECT_EQ(running[i] - running[i - 1], 10) << c.what;
    }
}

// --- the vehicle barrier ---

TEST(VehicleBarrier, HoldsAWalkingPlayerAtItsXWhileTheVehicleLives) {
    // Two ways for the vehicle to end: its health at 0 with the object still there, or the object
    // itself gone.
    for (const char* end : {"dead", "destroyed"}) {
        // The vehicle far out of the way; the player starts a little off z 0.
        Scene s(std::string(kGround) + "," + player(0, 0.05f, false, 0.5f) + "," +
                R"({"prefab": "Vehicle", "id": "bmp", "name": "Vehicle", "position": [-60, 40],
                    "set": {"RigidBody": {"gravityScale": 0}}},
                   {"name": "Barrier", "components": [{"class": "Bmp_Stops", "bmp": "bmp", "bmpPostion": 3}]})");
        // Lets the player land before he sets off.
        s.w.frames(10);
        s.hero().BMovement(1);
        s.w.frames(120);
        rt::Vec3 p = s.named("PlayerObject").position();
        // The barrier is given no collider, just a script with the position 3, so he is expected
        // at exactly 3 and moved from z 0.5 to exactly 0.
        EXPECT_EQ(p.x, 3) << end;
        EXPECT_EQ(p.z, 0) << end;
        if (std::string(end) == "dead") s.w.the<ArmouredVehicle>("Vehicle").health = 0;
        else s.w.world().destroy(s.named("Vehicle"));
        // He is not told to walk again: the earlier order still holds, so he moves on as soon as
        // the barrier lets go.
        s.w.frames(60);
        EXPECT_GT(s.named("PlayerObject").position().x, 6) << end << ": the way is open";
    }
}

}  // namespace

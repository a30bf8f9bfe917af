// What the three armed enemies (soldier, mummy, vehicle) share: they pace their
// platform in idle pauses and walks, turn at markers and when the player comes close
// behind, stand and fire while the player is in front of them within range, lose
// health to the player's shots by their tag, and die. The procedure is written once
// here; each member describes what it does differently in a Kind, with its own
// literals in its own file, and adds its own death.
//
// xDir and yDir are the enemy's offset from the player (enemy minus player), taken
// at the start of every physics step.
#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class ArmedEnemy : public rt::Component {
public:
    enum class Heading { PlusX, MinusX };

    // A range of xDir or yDir; each end is left out unless marked as included.
    struct Interval {
        float lo, hi;
        bool withLo = false, withHi = false;
        constexpr Interval includingLo() const { return {lo, hi, true, withHi}; }
        constexpr Interval includingHi() const { return {lo, hi, withLo, true}; }
        constexpr bool holds(float v) const { return (withLo ? v >= lo : v > lo) && (withHi ? v <= hi : v < hi); }
    };
    static constexpr Interval between(float lo, float hi) { return {lo, hi, false, false}; }
    static constexpr Interval anywhere() {
        return between(-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    }

    // One turning rule: with this heading and both offsets in range, turn around and
    // do what else it says.
    enum class Then { Turn, TurnAndStop, TurnStopAndRestartIdle };
    struct TurnRule {
        Heading heading;
        Interval x, y;
        Then then;
    };

    // Where a shot starts, from the muzzle, and how it is turned (Euler degrees).
    struct Shot {
        rt::Vec3 offset;
        rt::Vec3 rotation;
    };

    // Everything one member of the family does differently.
    struct Kind {
        Heading whenRight;         // the heading that `fRight` true means
        float yLift;               // subtracted from yDir before every test of it
        float reach;               // firing zone: horizontal distance in front, below this
        Interval zoneY;            // firing zone: yDir
        std::span<const TurnRule> turning;  // applied in order, each seeing the last's heading
        bool turnsAtCheckpoints;   // "edgeL" and "edgeR" turn it as well as "edge"
        float patrolDuration;      // seconds of one walk
        float weaponDuration;       // seconds of the weapon cycle's unit
        bool burst;                // burst cycle with "close"; otherwise one shot per clock
        Shot shotMinusX, shotPlusX;
        std::string_view shotSound;  // played after each shot; empty: silent
        bool facesRockets;         // a rocket hit turns it toward the rocket's side
        bool fallsOut;             // removed once below y = -10
    };

    void onBegin();
    void onPhysicsStep();
    void onSensorEnter(rt::Collider& other);

    // Called by the enemy's own step.
    void Idel();
    void Patrol();
    void ChangeDirection();
    rt::Vec2 GetDirection() const { return fRight ? rt::Vec2{1, 0} : rt::Vec2{-1, 0}; }
    void SeTarget();
    void fireRifle(int val);

    // The side it walks and fires toward, by `fRight` and the Kind's sense of it.
    Heading heading() const;

    // settings
    float movementSpeed = 0;  // times the physics step: units per second
    rt::Prefab explosionPrefab;
    rt::ObjectRef muzzlePoint;
    rt::Prefab shotPrefab;
    float health = 0;

    bool fRight = false;  // the heading flag; read by the sight area and the gun emitters

protected:
    explicit ArmedEnemy(const Kind& kind);

    // The dead enemy's part of every physics step.
    virtual void whileDead() = 0;
    // The foot enemies' death: "dead" every step, the death sound once.
    void fallDead(bool& deathSoundToPlay, std::string_view sound);

    // The fields in the order every member declares them: the gear, then (after the
    // vehicle's ableToDie) the patrol state; each class adds its own around them.
    template <class T>
    static void describeGear(rt::ClassInfo<T>& c);
    template <class T>
    static void describePatrol(rt::ClassInfo<T>& c);
    template <class T>
    static void describeHealth(rt::ClassInfo<T>& c) {
        c.setting("health", &ArmedEnemy::health).describe("hit points; dead at 0 or less");
    }

    rt::Ref<rt::RigidBody> rigidBody;
    rt::Ref<rt::Animator> animator;
    rt::ObjectRef player;
    float xDir = 0;
    float yDir = 0;
    float idleTimer = 0;
    float idleDuration = 5;
    float patrolTimer = 0;
    float patrolDuration;
    float weaponTimer = 0;
    float weaponDuration;

private:
    bool inFiringZone() const;
    void burstCycle();
    void shotCycle();
    void stop();
    void setHorizontalVelocity(float vx);
    float playerHealth() const;
    // A shot from the front side turns the enemy's back to it.
    void bulletTurn(const rt::GameObject& bullet);
    // A rocket turns the vehicle to face the side it came from.
    void rocketTurn(const rt::GameObject& rocket);

    const Kind& kind_;
};

// The soldier's and the mummy's turning rules: the player close behind turns them, and
// so does a player just above and just behind.
inline constexpr ArmedEnemy::TurnRule kFootTurnRules[] = {
    {ArmedEnemy::Heading::PlusX, ArmedEnemy::between(0, 3).includingLo(), ArmedEnemy::between(-0.9f, 0.9f),
     ArmedEnemy::Then::TurnAndStop},
    {ArmedEnemy::Heading::MinusX, ArmedEnemy::between(-3, 0), ArmedEnemy::between(-0.9f, 0.9f),
     ArmedEnemy::Then::TurnAndStop},
    {ArmedEnemy::Heading::PlusX, ArmedEnemy::between(0, 0.5f), ArmedEnemy::between(-4, -2), ArmedEnemy::Then::Turn},
    {ArmedEnemy::Heading::MinusX, ArmedEnemy::between(-0.5f, 0), ArmedEnemy::between(-4, -1),
     ArmedEnemy::Then::TurnStopAndRestartIdle},
};

template <class T>
void ArmedEnemy::describeGear(rt::ClassInfo<T>& c) {
    c.field("myRigidbody", &ArmedEnemy::rigidBody);
    c.field("myAnimator", &ArmedEnemy::animator);
    c.setting("movementSpeed", &ArmedEnemy::movementSpeed)
        .describe("walking speed; times the physics step it is units per second");
    c.field("player", &ArmedEnemy::player);
    c.setting("explPrefb", &ArmedEnemy::explosionPrefab).describe("explosion where a rocket hits");
    c.setting("Nozel", &ArmedEnemy::muzzlePoint).describe("the muzzle point: shots start at an offset from it");
    c.setting("BulletPrefab", &ArmedEnemy::shotPrefab).describe("the shot");
}

template <class T>
void ArmedEnemy::describePatrol(rt::ClassInfo<T>& c) {
    c.field("fRight", &ArmedEnemy::fRight);
    c.field("xDir", &ArmedEnemy::xDir);
    c.field("yDir", &ArmedEnemy::yDir);
    c.field("idleTimer", &ArmedEnemy::idleTimer);
    c.field("idleDuration", &ArmedEnemy::idleDuration);
    c.field("patrolTimer", &ArmedEnemy::patrolTimer);
    c.field("patrolDuration", &ArmedEnemy::patrolDuration);
    c.field("wepenTimer", &ArmedEnemy::weaponTimer);
    c.field("wepenDuration", &ArmedEnemy::weaponDuration);
}

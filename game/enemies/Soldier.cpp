/*
 * Gives the shared armed-enemy code the soldier's figures and adds a countdown to removal.
 * whileDead() hands the death and its sound to fallDead(), while onFrame() separately counts
 * frames after death, adds one to the stored tally and destroys the object.
 */
#include "game/enemies/Soldier.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

namespace {
using E = ArmedEnemy;

constexpr E::Kind kSoldier{
    .whenRight = E::Heading::MinusX,
    .yLift = 0,
    .reach = 9,
    .zoneY = E::between(-0.8f, 0.8f),
    .turning = kFootTurnRules,
    .turnsAtCheckpoints = true,
    .patrolDuration = 5,
    .weaponDuration = 0.2f,
    .burst = true,
    .shotMinusX = {{-1.65f, 0.125f, 0}, {0, 0, 180}},
    .shotPlusX = {{1.65f, 0.1f, 0}, {0, 0, 0}},
    .shotSound = sound::bullet,
    .facesRockets = false,
    .fallsOut = true,
};

constexpr float kDeadTick = 0.2f;   // per frame after death
constexpr float kDeadLimit = 60;    // passed on the 300th frame
}  // namespace

Soldier::Soldier() : ArmedEnemy(kSoldier) {}

void Soldier::describe(rt::ClassInfo<Soldier>& c) {
    describeGear(c);
    describePatrol(c);
    c.field("deadTimer", &Soldier::deadTimer);
    describeHealth(c);
    c.field("deathsound", &Soldier::deathSoundToPlay);
}

void Soldier::whileDead() { fallDead(deathSoundToPlay, sound::soldier); }

void Soldier::onFrame() {
    if (health <= 0) {
        // At 60 frames a second, 300 steps of 0.2 take about 5 seconds.
        deadTimer += kDeadTick;
        if (deadTimer > kDeadLimit) {
            // Reads the stored tally and writes it back one higher, so the count carries on from
            // earlier soldiers.
            store().setFloat(key::SolderDied, store().getFloat(key::SolderDied) + 1);
            destroy(object());
        }
    }
    // An idle pause lasts 3, 4 or 5 s: whatever was drawn last when the timer gets there.
    idleDuration = static_cast<float>(random().range(3, 6));
}

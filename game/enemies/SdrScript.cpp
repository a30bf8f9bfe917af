/*
 * The soldier's death runs on two clocks that both go by health: whileDead() shows the fall in the
 * physics step, while onFrame() counts frames and at last removes the body. onFrame() also draws a
 * new idleDuration every frame, dead or alive.
 */
#include "game/enemies/SdrScript.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

namespace {
using E = ArmedEnemy;

// With whenRight at MinusX, fRight true heads -x; EnemyAtak relies on this when it passes fRight
// straight to fire().
constexpr E::Kind kSoldier{
    .whenRight = E::Heading::MinusX,
    .yLift = 0,
    .reach = 9,
    .zoneY = E::between(-0.8f, 0.8f),
    .turning = kFootTurnRules,
    .turnsAtCheckpoints = true,
    .patrolDuration = 5,
    .wepenDuration = 0.2f,
    .burst = true,
    .shotMinusX = {{-1.65f, 0.125f, 0}, {0, 0, 180}},
    .shotPlusX = {{1.65f, 0.1f, 0}, {0, 0, 0}},
    .shotSound = sound::bullet,
    .facesRockets = false,
    .fallsOut = true,
};

constexpr float kDeadTick = 0.2f;   // per frame after death
// On paper 300 ticks of 0.2 make exactly 60, which is not above the limit, so the exact frame
// hangs on float rounding.
constexpr float kDeadLimit = 60;    // passed on the 300th frame
}  // namespace

SdrScript::SdrScript() : ArmedEnemy(kSoldier) {}

void SdrScript::describe(rt::ClassInfo<SdrScript>& c) {
    describeGear(c);
    describePatrol(c);
    c.field("deadTimer", &SdrScript::deadTimer);
    describeHealth(c);
    c.field("deathsound", &SdrScript::deathsound);
}

void SdrScript::whileDead() { fallDead(deathsound, sound::soldier); }

void SdrScript::onFrame() {
    if (health <= 0) {
        deadTimer += kDeadTick;
        if (deadTimer > kDeadLimit) {
            // Counted on removal, not at the moment of death; a soldier that leaves by the
            // fallsOut rule does not pass through here.
            store().setFloat(key::SolderDied, store().getFloat(key::SolderDied) + 1);
            destroy(object());
        }
    }
    // An idle pause lasts 3, 4 or 5 s: whatever was drawn last when the timer gets there.
    idleDuration = static_cast<float>(random().range(3, 6));
}

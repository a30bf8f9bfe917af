/*
 * Feeds the shared armed-enemy code with the mummy's figures and, through whileDead(), passes its
 * death sound to fallDead() with a flag that onBegin() sets again.
 */
#include "game/enemies/Mummy.h"

#include "game/frame/Vocabulary.h"

namespace {
using E = ArmedEnemy;

// The heading flag set means -x. The two shot offsets mirror in x but not quite in y: 2.82 toward
// -x, 2.86 toward +x.
constexpr E::Kind kMummy{
    .whenRight = E::Heading::MinusX,
    .yLift = 0,
    .reach = 9,
    .zoneY = E::between(-0.8f, 0.8f),
    .turning = kFootTurnRules,
    .turnsAtCheckpoints = true,
    .patrolDuration = 5,
    .weaponDuration = 0.2f,
    .burst = true,
    // The cloud leaves the mouth tilted a little downward.
    .shotMinusX = {{-3.9f, 2.82f, 0}, {180, 0, 170}},
    .shotPlusX = {{3.9f, 2.86f, 0}, {0, 0, -10}},
    .shotSound = {},
    .facesRockets = false,
    .fallsOut = true,
};
}  // namespace

Mummy::Mummy() : ArmedEnemy(kMummy) {}

void Mummy::describe(rt::ClassInfo<Mummy>& c) {
    describeGear(c);
    describePatrol(c);
    describeHealth(c);
    c.field("deathsound", &Mummy::deathSoundToPlay);
}

void Mummy::onBegin() {
    ArmedEnemy::onBegin();
    deathSoundToPlay = true;
}

void Mummy::whileDead() { fallDead(deathSoundToPlay, sound::mummy); }
